#pragma once
// The SDL_mixer sound back end: the only code that calls SDL_mixer, which it opens when the
// sound device is first opened (platform/device/mixer_library.h). Install it with
//   engine.module<AudioSystem>().setBackend(device::makeSdlAudioBackend());
// (it starts SDL's audio when it is not up yet; headless runs use SDL's dummy audio driver).
// The listener's volume becomes Mix_MasterVolume. Pitch is not played: SDL_mixer has no rate
// control, so the engine sound keeps its recorded pitch on this back end.

#include <memory>
#include <string>

#include "platform/engine/audio.h"

namespace hr::device {

/// Opens the mixer (22050 Hz, 16-bit mono, as the clips are made; SDL converts for the
/// device) through the system's SDL_mixer, starting SDL's audio first if it is not up;
/// nullptr with a log line when there is no device or it cannot be opened, and when SDL_mixer
/// cannot be opened (said once a process).
std::unique_ptr<AudioBackend> makeSdlAudioBackend();
/// The same through the SDL_mixer of the library file `mixerFile`.
std::unique_ptr<AudioBackend> makeSdlAudioBackend(const std::string& mixerFile);

}  // namespace hr::device
