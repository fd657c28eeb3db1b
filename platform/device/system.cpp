#include "platform/device/system.h"

#include <SDL.h>

#include "platform/engine/log.h"

namespace hr::device {

bool openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void keepScreenAwake(bool awake) {
    if (awake == (SDL_IsScreenSaverEnabled() == SDL_FALSE)) return;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace hr::device
