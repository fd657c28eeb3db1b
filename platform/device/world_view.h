#pragma once
// The part of the world on screen: a centre and a height in metres, mapped onto the canvas
// (world y up, canvas y down).

#include <cmath>

#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace hr {
class Engine;
}

namespace hr::device {

struct WorldView {
    /// World point at the middle of the target rect, metres.
    Vec2 centre;
    /// Half the height of the view, metres (a camera's view size).
    float halfHeight = 12.0f;
    /// The canvas rect the view fills (the whole canvas, or a minimap).
    Rect target{0.0f, 0.0f, 1280.0f, 720.0f};

    float pixelsPerMetre() const { return target.h * 0.5f / halfHeight; }
    /// Where the world's origin lies on the canvas, held to whole pixels: the view moves in
    /// steps of a pixel, so a picture of the world kept from one frame is the next frame's
    /// moved by whole pixels (world_layer.h).
    Vec2 originOnCanvas() const {
        const double k = pixelsPerMetre();
        const Vec2 mid = target.centre();
        return {static_cast<float>(onGrid(mid.x - centre.x * k, 1.0)),
                static_cast<float>(onGrid(mid.y + centre.y * k, 1.0))};
    }
    /// A world point on the canvas, on a grid of 1/256 pixel: the same point of the world lands
    /// the same within its pixel wherever the view is (the origin moves in whole pixels, and
    /// every canvas position up to 32768 pixels out is exact on that grid).
    Vec2 toCanvas(Vec2 world) const {
        const double k = pixelsPerMetre();
        const Vec2 o = originOnCanvas();
        return {o.x + static_cast<float>(onGrid(world.x * k, 256.0)),
                o.y - static_cast<float>(onGrid(world.y * k, 256.0))};
    }
    /// `v` rounded to the nearest multiple of 1 / `steps` (ties to even), for |v| < 2^40.
    static double onGrid(double v, double steps) {
        // Adding 1.5 * 2^52 leaves no bits below the units: the sum is rounded there.
        constexpr double kRound = 6755399441055744.0;
        const double scaled = v * steps;
        if (!(std::abs(scaled) < 1e12)) return v;  // far off (or not a number): as it is
        return ((scaled + kRound) - kRound) / steps;
    }
    /// True when a circle of `radius` metres at `world` may touch the target rect.
    bool mayShow(Vec2 world, float radius) const {
        const float k = pixelsPerMetre();
        const Vec2 c = toCanvas(world);
        const float r = radius * k;
        return c.x + r >= target.x && c.x - r <= target.x + target.w && c.y + r >= target.y &&
               c.y - r <= target.y + target.h;
    }
};

/// The view of the active camera (the deepest enabled camera on an active object), or a
/// view centred on the origin when the scene has none.
WorldView activeView(const Engine& engine);

}  // namespace hr::device
