#include "hud/minimap_corner.h"

#include <algorithm>
#include <cmath>

#include "hud/screen.h"
#include "platform/engine/camera.h"
#include "platform/engine/registry.h"
#include "platform/engine/route.h"

namespace hr {

bool MinimapCorner::roadUnder(const Rect& rect) const {
    const Camera* camera = activeCamera(engine());
    if (camera == nullptr) return false;
    const Route* route = nullptr;
    engine().forEachObject([&](GameObject& o) {
        if (route == nullptr && o.activeInScene()) route = o.getComponent<Route>();
    });
    if (route == nullptr || route->points.size() < 2) return false;
    // The road is as wide as the route says: grow the rect by half of it.
    const float pixelsPerMetre = kCanvasHeight / std::max(0.1f, camera->viewSize);
    const float half = route->width * 0.5f * pixelsPerMetre;
    const Rect grown{rect.x - half, rect.y - half, rect.w + 2 * half, rect.h + 2 * half};
    for (std::size_t i = 0; i + 1 < route->points.size(); ++i) {
        const Vec2 a = worldToCanvas(*camera, route->points[i]);
        const Vec2 b = worldToCanvas(*camera, route->points[i + 1]);
        // Steps of at most 8 px along the stretch: finer than the smallest rect it is tested on.
        const int steps = std::max(1, static_cast<int>(std::ceil((b - a).length() / 8.0f)));
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            if (grown.contains(a + (b - a) * t)) return true;
        }
    }
    return false;
}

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
    if (!roadUnder(here) || roadUnder(there)) return;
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
