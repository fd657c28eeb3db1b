#include "hud/minimap_corner.h"

#include <algorithm>
#include <cmath>

#include "hud/screen.h"
#include "platform/engine/camera.h"
#include "platform/engine/registry.h"
#include "platform/engine/route.h"
#include "platform/engine/same_text.h"
#include "platform/physics/collider.h"

namespace hr {

namespace {

/// A canvas rect as world metres (left, right, bottom, top), a little larger: whatever lies
/// wholly outside it, as the camera shows it, misses the rect, rounding included.
struct WorldBounds {
    float left, right, bottom, top;
    bool misses(Vec2 lo, Vec2 hi) const { return hi.x < left || lo.x > right || hi.y < bottom || lo.y > top; }
};

WorldBounds worldBounds(const Camera& camera, const Rect& rect) {
    const Vec2 c = camera.centre();
    const float metresPerPixel = (camera.viewSize > 0.0f ? camera.viewSize : 24.0f) / kCanvasHeight;
    const float slack =
        0.01f +
        1e-4f * (std::abs(c.x) + std::abs(c.y) +
                 (std::abs(rect.x) + std::abs(rect.w) + std::abs(rect.y) + std::abs(rect.h) + kCanvasWidth) *
                     metresPerPixel);
    return {c.x + (rect.x - kCanvasWidth * 0.5f) * metresPerPixel - slack,
            c.x + (rect.x + rect.w - kCanvasWidth * 0.5f) * metresPerPixel + slack,
            c.y - (rect.y + rect.h - kCanvasHeight * 0.5f) * metresPerPixel - slack,
            c.y - (rect.y - kCanvasHeight * 0.5f) * metresPerPixel + slack};
}

/// True when `route`, as `camera` shows it, crosses `rect` (canvas pixels).
bool roadUnder(const Route& route, const Camera& camera, const Rect& rect) {
    // The road is as wide as the route says: grow the rect by half of it.
    const float pixelsPerMetre = kCanvasHeight / std::max(0.1f, camera.viewSize);
    const float half = route.width * 0.5f * pixelsPerMetre;
    const Rect grown{rect.x - half, rect.y - half, rect.w + 2 * half, rect.h + 2 * half};
    // A stretch whose box lies wholly outside the grown rect cannot cross it, and is passed
    // over without being projected.
    const WorldBounds bounds = worldBounds(camera, grown);
    for (std::size_t i = 0; i + 1 < route.points.size(); ++i) {
        const Vec2 from = route.points[i], to = route.points[i + 1];
        if (bounds.misses({std::min(from.x, to.x), std::min(from.y, to.y)},
                          {std::max(from.x, to.x), std::max(from.y, to.y)}))
            continue;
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

/// True when `o`'s box (canvasBox: a place without a rect, its box collider's bounds at any
/// turn) lies wholly outside `bounds`, found without turning or projecting it.
bool clearOf(const GameObject& o, const BoxCollider* box, const WorldBounds& bounds) {
    float reach = 0.0f;
    if (box != nullptr)
        reach = box->offset.length() +
                0.5f * (std::abs(box->size.x * o.scale().x) + std::abs(box->size.y * o.scale().y));
    reach = reach * 1.001f + 1e-3f;
    const Vec2 p = o.position();
    return bounds.misses({p.x - reach, p.y - reach}, {p.x + reach, p.y + reach});
}

}  // namespace

bool MinimapCorner::blocked(const Route& route, const Camera& camera, const Rect& rect) const {
    if (roadUnder(route, camera, rect)) return true;
    // A kept-clear place (the loading bay, a booth) under the spot, or within a margin of it:
    // any of its box, not only its middle (a bay's middle can lie well outside the map while
    // its near end runs under it).
    constexpr float kMargin = 40.0f;
    const Rect grown{rect.x - kMargin, rect.y - kMargin, rect.w + 2 * kMargin, rect.h + 2 * kMargin};
    const WorldBounds bounds = worldBounds(camera, grown);
    for (const Place& place : keptClearPlaces())
        if (place.hasRect || !clearOf(*place.object, place.box, bounds))
            if (const auto box = canvasBox(engine(), *place.object); box && overlaps(grown, *box))
                return true;
    return false;
}

const std::vector<MinimapCorner::Place>& MinimapCorner::keptClearPlaces() const {
    const std::uint64_t tree = engine().treeRevision();
    if (tree == placesAt_ && sameTexts(keepClear, placesFor_)) return places_;
    places_.clear();
    for (const std::string& tag : keepClear)
        for (const GameObject* o : engine().taggedObjects(tag))
            if (o->activeInScene())
                places_.push_back(
                    {o, o->getComponent<BoxCollider>(), o->getComponent<RectTransform>() != nullptr});
    placesAt_ = tree;
    placesFor_ = keepClear;
    return places_;
}

void MinimapCorner::update() {
    if (spare == nullptr) return warnMissingField(&spare);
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
    if (!blocked(*route, *camera, here) || blocked(*route, *camera, there)) return;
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
        .field("holdSeconds", &MinimapCorner::holdSeconds)
        .field("keepClear", &MinimapCorner::keepClear);
}

}  // namespace hr
