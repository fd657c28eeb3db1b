#pragma once
// Small services of the device: web addresses and the screen's sleep.

#include <string>

namespace hr::device {

/// Opens `url` in the system's browser (SDL_OpenURL); false when it could not.
bool openUrl(const std::string& url);
/// Keeps the screen awake (true) or lets the system dim and lock it as set (false).
void keepScreenAwake(bool awake);

}  // namespace hr::device
