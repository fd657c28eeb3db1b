#pragma once
// The SDL_mixer sound back end: the only code that includes SDL_mixer. Install it with
//   engine.module<AudioSystem>().setBackend(device::makeSdlAudioBackend());
// after SDL's audio is up (headless runs use SDL's dummy audio driver). The listener's
// volume becomes Mix_MasterVolume. Pitch is not played: SDL_mixer has no rate control, so
// the engine sound keeps its recorded pitch on this back end.

#include <memory>

#include "platform/engine/audio.h"

namespace hr::device {

/// Opens the mixer (22050 Hz, 16-bit mono, as the clips are made); nullptr with a log line
/// when it cannot be opened.
std::unique_ptr<AudioBackend> makeSdlAudioBackend();

}  // namespace hr::device
