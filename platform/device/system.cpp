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

std::string prefFolder() {
    char* folder = SDL_GetPrefPath(HAULROAD_PREF_ORG, HAULROAD_PREF_APP);
    if (folder == nullptr) {
        log::warning(std::string("no folder for the saved progress: ") + SDL_GetError());
        return {};
    }
    std::string path(folder);
    SDL_free(folder);
    return path;
}

void keepScreenAwake(bool awake) {
    if (awake == (SDL_IsScreenSaverEnabled() == SDL_FALSE)) return;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace hr::device
