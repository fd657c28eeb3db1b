/*
 * Renders engine frames into memory and hands the result back as colours, raw words or a PNG. The
 * constructor stacks three layers, each built on the one before: surface, SDL renderer, Renderer.
 * Drawing goes down through them, while the readers go straight to the surface's memory, so they
 * see whatever the last draw left there.
 */
#include "platform/device/offscreen.h"

#include <SDL.h>

#include "platform/device/image_library.h"
#include "platform/engine/log.h"

namespace hr::device {

Offscreen::Offscreen(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        log::error(std::string("cannot make a drawing surface: ") + SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (sdl_ == nullptr) {
        log::error(std::string("cannot make the software renderer: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    // Lets the painter blend translucent spans straight into the pixels instead of through SDL.
    renderer_->painter().setSoftwareSurface(surface_);
}

Offscreen::~Offscreen() {
    // Torn down in reverse order of making, as each layer uses the one below it.
    renderer_.reset();
    if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void Offscreen::draw(const Engine& engine, const adsdk::Network* ads) {
    if (!ok()) return;
    renderer_->drawFrame(engine, ads);
    // Carries out SDL's queued commands, so the surface holds the whole frame before it is read.
    SDL_RenderPresent(sdl_);
}

Color Offscreen::pixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // The pitch counts bytes, so rows are stepped before the cast: with a pitch of 5120, (3, 2)
    // lies at byte 2 * 5120 + 3 * 4 = 10252.
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

std::vector<std::uint32_t> Offscreen::pixels() const {
    std::vector<std::uint32_t> out;
    if (surface_ == nullptr) return out;
    out.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        // Copies only the visible width, leaving out any padding at the row's end.
        out.insert(out.end(), row, row + width_);
    }
    return out;
}

bool Offscreen::savePng(const std::string& path) const {
    if (surface_ == nullptr) return false;
    if (writePng(surface_, path.c_str()) != 0) {
        log::error("cannot write the screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace hr::device
