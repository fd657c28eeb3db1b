#include "hud/minimap_corner.h"

#include <algorithm>
#include <cmath>

#include "hud/screen.h"
#include "platform/engine/camera.h"
#include "platform/engine/registry.h"
#include "platform/engine/route.h"

namespace hr {

namespace {

/// True when `route`, as `camera` shows it, crosses `rect` (canvas pixels).
bool roadUnder(const Route& route, const Camera& camera, const Rect& rect) {
    // The road is as wide as the route says: grow the rect by half of it.
    const float pixelsPerMetre = kCanvasHeight / std::max(0.1f, camera.viewSize);
    const float half = route.width * 0.5f * pixelsPerMetre;
    const Rect grown{rect.x - half, rect.y - half, rect.w + 2 * half, rect.h + 2 * half};
    for (std::size_t i = 0; i + 1 < route.points.size(); ++i) {
        const Vec2 a = worldToCanvas(camera, route.points[i]);
        const Vec2 d = worldToCanvas(camera, route.points[i + 1]) - a;
        // Clip the stretch a + t d (t in 0..1) to the rect, one pair of sides at a time.
        float t0 = 0.0f, t1 = 1.0f;
        bool misses = false;
        auto clip = [&](float p, float q) {
            if (std::abs(p) < 1e-6f) {
                misses = misses || q < 0.0f;
                return;
            }
            const float t = q / p;
            if (p < 0.0f)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        };
        clip(-d.x, a.x - grown.x);
        clip(d.x, grown.x + grown.w - a.x);
        clip(-d.y, a.y - grown.y);
        clip(d.y, grown.y + grown.h - a.y);
        if (!misses && t0 <= t1) return true;
    }
    return false;
}

}  // namespace

void MinimapCorner::update() {
    if (spare == nullptr) return warnMissing("spare");
    auto* own = gameObject().getComponent<RectTransform>();
    auto* other = spare->getComponent<RectTransform>();
    if (own == nullptr || other == nullptr) return warnMissing("a rect on the minimap and its spare spot");
    if (engine().gameTime() - movedAt_ < holdSeconds) return;
    const Rect home = [&] {
        Rect r = own->canvasRect();
        const Vec2 slide = gameObject().localPosition();
        return Rect{r.x - slide.x, r.y - slide.y, r.w, r.h};
    }();
    const Rect away = other->canvasRect();
    const Rect& here = atSpare_ ? away : home;
    const Rect& there = atSpare_ ? home : away;
    const Camera* camera = shownCamera(engine());
    const Route* route = shownRoute(engine());
    if (camera == nullptr || route == nullptr || route->points.size() < 2) return;
    if (!roadUnder(*route, *camera, here) || roadUnder(*route, *camera, there)) return;
    atSpare_ = !atSpare_;
    movedAt_ = engine().gameTime();
    gameObject().setLocalPosition(atSpare_ ? Vec2{away.x - home.x, away.y - home.y} : Vec2{});
}

std::string MinimapCorner::validate() const {
    return holdSeconds < 0.0f ? "a MinimapCorner needs holdSeconds of 0 or more" : std::string();
}

HR_REGISTER_COMPONENT(MinimapCorner) {
    registry.add<MinimapCorner>("MinimapCorner")
        .field("spare", &MinimapCorner::spare)
        .field("holdSeconds", &MinimapCorner::holdSeconds);
}

}  // namespace hr
