#pragma once
// The SDL sound back end: the clips' voices mixed by our own mixer on SDL's audio device, the
// only code that opens it. Install it with
//   engine.module<AudioSystem>().setBackend(device::makeSdlAudioBackend());
// (it starts SDL's audio when it is not up yet; headless runs use SDL's dummy audio driver).
// The listener's volume is the mixer's master volume. Pitch is not played: the voices have no
// rate control, so the engine sound keeps its recorded pitch on this back end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio.h"

namespace hr::device {

/// The voices of the SDL back end and their mix, apart from the device: 16-bit mono samples
/// at the device's rate, each voice at a volume of 0..kFullVolume, all of them under a master
/// volume. Voices are numbered from 0; a voice whose clip ends (unless it loops) or that is
/// stopped is free again. Not locked: the back end holds SDL's audio lock around each call.
class VoiceMixer {
  public:
    static constexpr int kFullVolume = 128;  ///< SDL's full mixing volume

    explicit VoiceMixer(int voices = 16);

    /// Starts `count` samples at `samples` (which outlive the voice) on the lowest free
    /// voice, at `volume`; when every voice is busy their number doubles first. Returns the
    /// voice, or -1 for a clip of no samples.
    int play(const std::int16_t* samples, std::size_t count, bool loop, int volume);
    /// Stops `voice` (nothing for a voice that is not playing or does not exist).
    void stop(int voice);
    void setVolume(int voice, int volume);
    void setMasterVolume(int volume);
    /// Writes the next `count` samples of the mix at `out`: every playing voice added at its
    /// volume times the master volume over kFullVolume (SDL_MixAudioFormat, clipped to 16
    /// bits), silence where none plays. A looping clip starts again at once, within one call.
    void mix(std::int16_t* out, std::size_t count);

    int voices() const { return static_cast<int>(voices_.size()); }
    bool playing(int voice) const;

  private:
    struct Voice {
        const std::int16_t* samples = nullptr;
        std::size_t count = 0;
        std::size_t next = 0;
        bool loop = false;
        bool playing = false;
        int volume = kFullVolume;
    };
    std::vector<Voice> voices_;
    int masterVolume_ = kFullVolume;
};

/// A listener or voice volume of 0..1 as a mixing volume of 0..VoiceMixer::kFullVolume.
int mixingVolume(float volume);

/// Opens the sound device (22050 Hz, 16-bit mono, as the clips are made; SDL converts for the
/// device), starting SDL's audio first if it is not up; nullptr with a log line when there is
/// no device or it cannot be opened.
std::unique_ptr<AudioBackend> makeSdlAudioBackend();

}  // namespace hr::device
