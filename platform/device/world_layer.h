#pragma once
// The world's picture kept from one frame to the next on a surface of its own: only the
// places where something drawn changed (an object moved, turned, was shown or hidden, a
// shape's look changed) are drawn again, everything there in z order from the ground up and
// clipped to the place, and the picture is copied onto the frame. When the view moves, it
// moves by whole pixels (WorldView::originOnCanvas): the picture, which wraps round at its
// edges, is looked at from a point moved with it (no pixel is moved) and what comes in at the
// edges is drawn. A zoom, another output size or letterbox, another scene
// draw it whole again. A pixel comes out the same whether it was drawn this frame or kept:
// every fill puts the same pixels wherever it is clipped, a shape moved by whole pixels
// fills the same pixels moved, and a place holds every pixel of what changed, before and
// after.
//
// What is looked at each frame is every shown shape's object (its pose, z, its shapes' fields:
// `lookOf`), so nothing has to tell the layer that something changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/letterbox.h"
#include "platform/device/painter.h"
#include "platform/device/text_cache.h"
#include "platform/device/world_view.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace hr {
class GameObject;
}

namespace hr::device {

/// A number that changes when anything changes about how the object's shapes are drawn: its
/// pose (position, turn, scale, a tip out of the ground plane), its z, and every field of
/// every shape on it.
std::uint64_t lookOf(const GameObject& object);

/// A rect of output pixels: [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool operator==(const PixelRect&) const = default;
};

/// One drawn object of the world as the layer saw it.
struct LayerItem {
    const GameObject* object = nullptr;
    std::uint64_t look = 0;
    PixelRect bounds;  ///< every output pixel its shapes may touch, on the canvas or off it
    /// Drawn otherwise when the view moves, not only moved (stripes across a turned shape
    /// are cut at the view's edges).
    bool followsView = false;
};

/// The places to draw again between two frames' items (both in drawing order), the world
/// moved by (dx, dy) whole pixels between them: the bounds, before (moved) and after, of
/// every object that changed its look, came or went, joined where they overlap (each place
/// is drawn from the ground up, so a pixel in two is drawn the same twice; joined, fewer
/// are drawn), and held to `within`. Empty with `reordered` set when objects that
/// are in both kept their looks but not their order (then everything is drawn again).
std::vector<PixelRect> changedPlaces(const std::vector<LayerItem>& before, const std::vector<LayerItem>& now,
                                     int dx, int dy, const PixelRect& within, bool& reordered);

/// Rects joined where they overlap: an overlapping pair becomes the rect around both, unless
/// that rect is half as large again as the two (a pixel in two places is drawn twice, the
/// same both times).
std::vector<PixelRect> joinOverlapping(std::vector<PixelRect> rects);

class WorldLayer {
  public:
    WorldLayer() = default;
    ~WorldLayer();
    WorldLayer(const WorldLayer&) = delete;
    WorldLayer& operator=(const WorldLayer&) = delete;

    /// A surface of `width` x `height` with its own software renderer; false when SDL cannot
    /// make one (the world is then drawn straight onto the frame).
    bool ready(int width, int height);
    SDL_Renderer* sdl() const { return sdl_; }
    SDL_Surface* surface() const { return surface_; }
    TextCache& text() { return *text_; }
    void endFrame() {
        if (text_ != nullptr) text_->endFrame();
    }

    /// How the kept picture was seen: all but where the view is, which may move by whole
    /// pixels (`origin`) between frames.
    struct Seen {
        float halfHeight = 0.0f;
        Rect target;
        Letterbox box;
        int width = 0, height = 0;
        Painter::Path path = Painter::Path::Fast;
        std::uint64_t sceneGeneration = 0;
        bool operator==(const Seen& o) const;
    };
    bool valid = false;
    Seen seen;
    Vec2 origin;  ///< the world's origin on the canvas (WorldView::originOnCanvas)
    std::vector<LayerItem> items;
    /// How the frame before was seen, kept or not: the layer is used once that holds for a
    /// frame (a view that zooms every frame would be drawn again every frame).
    bool hadLast = false;
    Seen last;

    /// The picture wraps round inside the canvas: the canvas's output pixel (x, y) is kept at
    /// (x0 + (x - x0 + shiftX) mod width, y0 + (y - y0 + shiftY) mod height) of the surface,
    /// for the canvas [x0, x0 + width) x [y0, y0 + height). When the view moves, the shift
    /// moves the other way and no pixel is moved.
    int shiftX = 0, shiftY = 0;
    /// The shift after the world moved by (dx, dy) on a canvas `width` x `height`.
    void follow(int dx, int dy, int width, int height);

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<TextCache> text_;
};

}  // namespace hr::device
