#include "platform/device/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/log.h"

namespace hr::device {

namespace {

int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

class SdlAudioBackend final : public AudioBackend {
  public:
    ~SdlAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }

    int play(const AudioClip& clip, bool loop, float volume, float /*pitch*/) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (chunk == nullptr) return -1;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel busy: make room rather than stay silent.
            Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
            return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        Mix_Volume(channel, mixVolume(volume));
        return channel;
    }
    void stop(int voice) override {
        if (voice >= 0) Mix_HaltChannel(voice);
    }
    void setVolume(int voice, float volume) override {
        if (voice >= 0) Mix_Volume(voice, mixVolume(volume));
    }
    void setPitch(int, float) override {}
    void setMasterVolume(float volume) override { Mix_MasterVolume(mixVolume(volume)); }

  private:
    Mix_Chunk* chunkFor(const AudioClip& clip) {
        auto it = chunks_.find(clip.name);
        if (it != chunks_.end()) return it->second;
        // The clip's samples outlive the chunk: built-in clips live for the process.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip.samples.data()));
        Mix_Chunk* chunk =
            Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip.samples.size() * sizeof(std::int16_t)));
        if (chunk == nullptr)
            log::warning("sound: cannot load the clip " + clip.name + ": " + Mix_GetError());
        chunks_[clip.name] = chunk;
        return chunk;
    }
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudioBackend() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("sound: no audio device (") + SDL_GetError() + "); playing nothing");
        return nullptr;
    }
    // SDL's audio thread waits out two buffers' worth of sound when the mixer closes, to let
    // a real device play what it holds. The dummy driver (headless runs) plays nothing, so it
    // gets a buffer of 3 ms instead of 46: the process then exits a few milliseconds after
    // its last frame instead of a tenth of a second.
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool silent = driver != nullptr && std::string_view(driver) == "dummy";
    const int chunk = silent ? 64 : 1024;
    // No format changes allowed: SDL converts for the device, the clips stay as made.
    if (Mix_OpenAudioDevice(22050, AUDIO_S16SYS, 1, chunk, nullptr, 0) != 0) {
        log::warning(std::string("sound: cannot open the mixer (") + Mix_GetError() + "); playing nothing");
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::make_unique<SdlAudioBackend>();
}

}  // namespace hr::device
