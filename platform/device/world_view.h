#pragma once
// The part of the world on screen: a centre and a height in metres, mapped onto the canvas
// (world y up, canvas y down).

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
    Vec2 toCanvas(Vec2 world) const {
        const float k = pixelsPerMetre();
        const Vec2 mid = target.centre();
        return {mid.x + (world.x - centre.x) * k, mid.y - (world.y - centre.y) * k};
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
