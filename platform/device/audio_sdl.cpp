#include "platform/device/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/engine/log.h"

namespace hr::device {

int mixingVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * VoiceMixer::kFullVolume + 0.5f);
}

// ---------------------------------------------------------------- VoiceMixer

VoiceMixer::VoiceMixer(int voices) : voices_(static_cast<std::size_t>(std::max(voices, 1))) {}

int VoiceMixer::play(const std::int16_t* samples, std::size_t count, bool loop, int volume) {
    if (samples == nullptr || count == 0) return -1;
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.playing; });
    if (free == voices_.end()) {
        // Every voice busy: make room rather than stay silent.
        const std::size_t busy = voices_.size();
        voices_.resize(busy * 2);
        free = voices_.begin() + static_cast<std::ptrdiff_t>(busy);
    }
    *free = Voice{samples, count, 0, loop, true, std::clamp(volume, 0, kFullVolume)};
    return static_cast<int>(free - voices_.begin());
}

void VoiceMixer::stop(int voice) {
    if (voice >= 0 && voice < voices()) voices_[static_cast<std::size_t>(voice)].playing = false;
}

void VoiceMixer::setVolume(int voice, int volume) {
    if (voice >= 0 && voice < voices())
        voices_[static_cast<std::size_t>(voice)].volume = std::clamp(volume, 0, kFullVolume);
}

void VoiceMixer::setMasterVolume(int volume) {
    masterVolume_ = std::clamp(volume, 0, kFullVolume);
}

bool VoiceMixer::playing(int voice) const {
    return voice >= 0 && voice < voices() && voices_[static_cast<std::size_t>(voice)].playing;
}

void VoiceMixer::mix(std::int16_t* out, std::size_t count) {
    std::fill(out, out + count, std::int16_t{0});
    auto* bytes = reinterpret_cast<Uint8*>(out);
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const int volume = v.volume * masterVolume_ / kFullVolume;
        std::size_t done = 0;
        while (done < count) {
            const std::size_t n = std::min(v.count - v.next, count - done);
            // A voice at no volume goes on all the same, silent.
            if (volume > 0)
                SDL_MixAudioFormat(bytes + done * sizeof(std::int16_t),
                                   reinterpret_cast<const Uint8*>(v.samples + v.next), AUDIO_S16SYS,
                                   static_cast<Uint32>(n * sizeof(std::int16_t)), volume);
            v.next += n;
            done += n;
            if (v.next < v.count) continue;
            if (!v.loop) {
                v.playing = false;
                break;
            }
            v.next = 0;
        }
    }
}

// ---------------------------------------------------------------- the device

namespace {

/// SDL's description of the sound a device is opened for, as SDL_OpenAudioDevice takes it
/// (its third argument).
template <typename Open>
struct OpenArguments;
template <typename Result, typename... Arguments>
struct OpenArguments<Result (*)(Arguments...)> {
    using Wanted = std::remove_cv_t<std::remove_pointer_t<std::tuple_element_t<2, std::tuple<Arguments...>>>>;
};
using WantedSound = OpenArguments<decltype(&SDL_OpenAudioDevice)>::Wanted;

class SdlAudioBackend final : public AudioBackend {
  public:
    ~SdlAudioBackend() override {
        // Closing waits for SDL's audio thread, which stops calling fill().
        if (device_ != 0) SDL_CloseAudioDevice(device_);
    }

    /// Opens the device with this back end as its mixer; false, with SDL's error set, when
    /// it cannot.
    bool open(int chunk) {
        WantedSound want{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = static_cast<Uint16>(chunk);
        want.callback = &SdlAudioBackend::fill;
        want.userdata = this;
        // No format changes allowed: SDL converts for the device, the clips stay as made.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    int play(const AudioClip& clip, bool loop, float volume, float /*pitch*/) override {
        Locked locked(device_);
        return mixer_.play(clip.samples.data(), clip.samples.size(), loop, mixingVolume(volume));
    }
    void stop(int voice) override {
        Locked locked(device_);
        mixer_.stop(voice);
    }
    void setVolume(int voice, float volume) override {
        Locked locked(device_);
        mixer_.setVolume(voice, mixingVolume(volume));
    }
    void setPitch(int, float) override {}
    void setMasterVolume(float volume) override {
        Locked locked(device_);
        mixer_.setMasterVolume(mixingVolume(volume));
    }

  private:
    /// SDL's audio lock of the device, held while the voices change.
    struct Locked {
        explicit Locked(SDL_AudioDeviceID id) : device(id) { SDL_LockAudioDevice(device); }
        ~Locked() { SDL_UnlockAudioDevice(device); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;
        SDL_AudioDeviceID device;
    };

    /// SDL's audio thread asking for the next `length` bytes.
    static void SDLCALL fill(void* self, Uint8* stream, int length) {
        static_cast<SdlAudioBackend*>(self)->mixer_.mix(
            reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / sizeof(std::int16_t));
    }

    VoiceMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudioBackend() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("sound: no audio device (") + SDL_GetError() + "); playing nothing");
        return nullptr;
    }
    // SDL's audio thread waits out two buffers' worth of sound when the device closes, to let
    // a real device play what it holds. The dummy driver (headless runs) plays nothing, so it
    // gets a buffer of 3 ms instead of 46: the process then exits a few milliseconds after
    // its last frame instead of a tenth of a second.
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool silent = driver != nullptr && std::string_view(driver) == "dummy";
    auto backend = std::make_unique<SdlAudioBackend>();
    if (!backend->open(silent ? 64 : 1024)) {
        log::warning(std::string("sound: cannot open the audio device (") + SDL_GetError() +
                     "); playing nothing");
        return nullptr;
    }
    return backend;
}

}  // namespace hr::device
