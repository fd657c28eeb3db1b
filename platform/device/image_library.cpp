/*
 * Finds two SDL_image functions at run time and forwards calls to them; both wrappers go through
 * library(), whose first call does the loading and whose outcome, pointers or error text, is kept
 * for later calls.
 */
#include "platform/device/image_library.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>
#include <string>

namespace hr::device {

namespace {

struct ImageLibrary {
    void* handle = nullptr;
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string error;  ///< why it could not be opened
};

/// The library and its two functions, opened once a process.
const ImageLibrary& library() {
    static ImageLibrary image;
    static std::once_flag opened;
    // Threads arriving during the first call wait here, so the fields are complete and no longer
    // change once anyone reads them.
    std::call_once(opened, [] {
        image.handle = SDL_LoadObject(HAULROAD_SDL_IMAGE_LIBRARY);
        if (image.handle != nullptr) {
            image.load = reinterpret_cast<decltype(&IMG_Load)>(SDL_LoadFunction(image.handle, "IMG_Load"));
            image.savePng =
                reinterpret_cast<decltype(&IMG_SavePNG)>(SDL_LoadFunction(image.handle, "IMG_SavePNG"));
        }
        // One missing function disables both, so a half-found library counts as not opened.
        if (image.load == nullptr || image.savePng == nullptr) {
            image.error =
                std::string("cannot open SDL_image (" HAULROAD_SDL_IMAGE_LIBRARY "): ") + SDL_GetError();
            image.load = nullptr;
            image.savePng = nullptr;
        }
    });
    return image;
}

}  // namespace

SDL_Surface* loadPicture(const char* path) {
    const ImageLibrary& image = library();
    if (image.load == nullptr) {
        // SDL keeps its error per thread and later calls overwrite it, so the stored text is set
        // again on each failure.
        SDL_SetError("%s", image.error.c_str());
        return nullptr;
    }
    return image.load(path);
}

int writePng(SDL_Surface* surface, const char* path) {
    const ImageLibrary& image = library();
    if (image.savePng == nullptr) return SDL_SetError("%s", image.error.c_str());
    return image.savePng(surface, path);
}

}  // namespace hr::device
