/*
 * Wraps SDL and the standard file system behind free functions that keep no state of their own.
 * Saved files go through the preference folder, looked up after a bad XDG_DATA_HOME is removed
 * from the environment. Game files are looked for in a list of candidate folders that is rebuilt
 * on each search. Folder strings end in a slash, so callers can append a relative name directly.
 */
#include "platform/device/system.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/log.h"

namespace hr::device {

namespace {

// An XDG_DATA_HOME that is set but empty, or relative, is to be ignored: SDL would take it as
// it is and put the save at the root of the file system or under the working folder.
void dropInvalidDataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty value has the terminator as its first character, so this one comparison catches
    // both the empty and the relative case. The variable is removed for the whole process.
    if (dataHome != nullptr && dataHome[0] != '/') unsetenv("XDG_DATA_HOME");
}

std::string withSeparator(std::string folder) {
    // An empty folder stays empty; adding a slash would turn "unknown" into the root of the file
    // system.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// True when `inner` is `outer` or lies below it.
bool within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    const std::filesystem::path a = std::filesystem::weakly_canonical(inner, ec);
    const std::filesystem::path b = std::filesystem::weakly_canonical(outer, ec);
    if (ec) return false;
    // Compares whole path components, not characters: /src/build/bin lies within /src/build, but
    // /src/build2 does not. Reaching the end of `b` means that all of `outer` was matched.
    auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

}  // namespace

bool openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string prefFolder() {
    dropInvalidDataHome();
    char* folder = SDL_GetPrefPath(HAULROAD_PREF_ORG, HAULROAD_PREF_APP);
    if (folder == nullptr) {
        log::warning(std::string("no folder for the saved progress: ") + SDL_GetError());
        return {};
    }
    std::string path(folder);
    // SDL allocated the string, so it is copied first and then given back with SDL_free.
    SDL_free(folder);
    return path;
}

std::string prefFolderHint() {
    dropInvalidDataHome();
    std::string base;
    // After the call above, a value found here is absolute. Otherwise a HOME of /home/u gives
    // /home/u/.local/share, and a relative HOME leaves the base empty.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"))
        base = dataHome;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        base = std::string(home) + "/.local/share";
    if (base.empty()) return {};
    return withSeparator(base) + HAULROAD_PREF_ORG + "/" + HAULROAD_PREF_APP + "/";
}

std::vector<std::string> dataFolders() {
    std::vector<std::string> folders;
    char* basePath = SDL_GetBasePath();
    // Without a base path the list stays empty, and findData then finds nothing.
    if (basePath != nullptr) {
        const std::string base = withSeparator(basePath);
        SDL_free(basePath);
        folders.push_back(base);
        folders.push_back(withSeparator(
            (std::filesystem::path(base) / HAULROAD_DATA_FROM_BINARY).lexically_normal().string()));
        if (within(base, HAULROAD_BUILD_DIR)) folders.push_back(withSeparator(HAULROAD_SOURCE_DIR));
    }
    return folders;
}

std::string findData(const std::string& relative) {
    for (const std::string& folder : dataFolders()) {
        std::error_code ec;
        // The error_code overload makes a folder that cannot be examined count as not holding the
        // file, instead of throwing.
        if (std::filesystem::exists(folder + relative, ec)) return folder + relative;
    }
    return {};
}

void keepScreenAwake(bool awake) {
    // A disabled screen saver means the screen is already kept awake, so a call that changes
    // nothing returns here.
    if (awake == (SDL_IsScreenSaverEnabled() == SDL_FALSE)) return;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace hr::device
