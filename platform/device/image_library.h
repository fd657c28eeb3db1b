#pragma once
// SDL_image, opened when first needed instead of at the process's start: only the window's
// icon (an SVG) and the PNG screenshots use it, and its libraries (PNG, JPEG, TIFF, WebP and
// theirs) took a share of every start before the first frame. The package still depends on
// it; without it the icon is missing and screenshots fail with a message.

struct SDL_Surface;

namespace hr::device {

/// SDL_image's loader of a picture file (IMG_Load); null, with SDL's error set, when the
/// library cannot be opened. Safe from any thread.
SDL_Surface* loadPicture(const char* path);
/// SDL_image's PNG writer (IMG_SavePNG): 0 when written, else -1 with SDL's error set (also
/// when the library cannot be opened). Safe from any thread.
int writePng(SDL_Surface* surface, const char* path);

}  // namespace hr::device
