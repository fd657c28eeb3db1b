#pragma once
// Small services of the device: web addresses, the folder of saved files and the screen's sleep.

#include <string>

namespace hr::device {

/// Opens `url` in the system's browser (SDL_OpenURL); false when it could not.
bool openUrl(const std::string& url);
/// The per-user folder of this game's saved files (SDL's preference folder for the build's
/// organisation and app names), ending in a separator; SDL creates it. Empty, with a warning
/// giving SDL's reason, when the system gives none.
std::string prefFolder();
/// Keeps the screen awake (true) or lets the system dim and lock it as set (false).
void keepScreenAwake(bool awake);

}  // namespace hr::device
