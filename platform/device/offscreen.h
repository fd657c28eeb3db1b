#pragma once
// A frame drawn without a window: SDL's software renderer on a 32-bit surface. Headless
// screenshots, the tests and the benchmarks draw here with the same Renderer as the window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/renderer.h"

struct SDL_Surface;

namespace hr::device {

class Offscreen {
  public:
    /// A target of `width` x `height` pixels (the canvas size by default).
    explicit Offscreen(int width = 1280, int height = 720);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    /// False when SDL could not make the surface or the renderer.
    bool ok() const { return renderer_ != nullptr; }
    Renderer& renderer() { return *renderer_; }

    /// Draws one frame of `engine` (with the ad overlays of `ads`, if given).
    void draw(const Engine& engine, const adsdk::Network* ads);
    /// The colour of the output pixel at (x, y), after the last draw.
    Color pixel(int x, int y) const;
    /// Every output pixel of the last frame, row by row, as 0xAARRGGBB.
    std::vector<std::uint32_t> pixels() const;
    /// Writes the last frame as a PNG; false with a log line on failure.
    bool savePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace hr::device
