#include "platform/device/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "platform/device/mixer_library.h"
#include "platform/engine/log.h"

namespace hr::device {

namespace {

int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

class SdlAudioBackend final : public AudioBackend {
  public:
    explicit SdlAudioBackend(const MixerLibrary& mix) : mix_(mix) {}
    ~SdlAudioBackend() override {
        mix_.haltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk != nullptr) mix_.freeChunk(chunk);
        mix_.closeAudio();
    }
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int play(const AudioClip& clip, bool loop, float volume, float /*pitch*/) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (chunk == nullptr) return -1;
        int channel = mix_.groupAvailable(-1);
        if (channel < 0) {
            // Every channel busy: make room rather than stay silent.
            channel = mix_.allocateChannels(-1);
            mix_.allocateChannels(channel * 2);
        }
        // The volume is set while the channel is free, so that no part of the sound is mixed
        // at the volume of the channel's last one. Only this thread starts sounds: the channel
        // stays free until it plays.
        mix_.volume(channel, mixVolume(volume));
        return mix_.playChannelTimed(channel, chunk, loop ? -1 : 0, -1);
    }
    void stop(int voice) override {
        if (voice >= 0) mix_.haltChannel(voice);
    }
    void setVolume(int voice, float volume) override {
        if (voice >= 0) mix_.volume(voice, mixVolume(volume));
    }
    void setPitch(int, float) override {}
    void setMasterVolume(float volume) override { mix_.masterVolume(mixVolume(volume)); }

  private:
    Mix_Chunk* chunkFor(const AudioClip& clip) {
        auto it = chunks_.find(clip.name);
        if (it != chunks_.end()) return it->second;
        // The clip's samples outlive the chunk: built-in clips live for the process.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip.samples.data()));
        Mix_Chunk* chunk =
            mix_.quickLoadRaw(bytes, static_cast<Uint32>(clip.samples.size() * sizeof(std::int16_t)));
        if (chunk == nullptr)
            log::warning("sound: cannot load the clip " + clip.name + ": " + SDL_GetError());
        chunks_[clip.name] = chunk;
        return chunk;
    }

    const MixerLibrary& mix_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudioBackend() {
    return makeSdlAudioBackend(systemMixerLibrary());
}

std::unique_ptr<AudioBackend> makeSdlAudioBackend(const std::string& mixerFile) {
    // Opened here, the first time: a window opens its sound on a thread of its own while the
    // window is made, so that SDL_mixer and its libraries load beside that.
    const MixerLibrary& mixer = mixerLibrary(mixerFile);
    if (!mixer.usable()) return nullptr;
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
    if (mixer.openAudioDevice(22050, AUDIO_S16SYS, 1, chunk, nullptr, 0) != 0) {
        log::warning(std::string("sound: cannot open the mixer (") + SDL_GetError() + "); playing nothing");
        return nullptr;
    }
    mixer.allocateChannels(16);
    return std::make_unique<SdlAudioBackend>(mixer);
}

}  // namespace hr::device
