#include "hud/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/route.h"
#include "platform/physics/collider.h"

namespace hr {

GameObject* shownTruck(Engine& engine) {
    return engine.findActiveTagged("Player");
}

namespace {
const Route* firstRouteUnder(const GameObject& parent) {
    for (const auto& child : parent.children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (const auto* route = child->getComponent<Route>()) return route;
        if (const Route* below = firstRouteUnder(*child)) return below;
    }
    return nullptr;
}

/// The road the driving screen found last on its engine, kept with the engine's tree revision
/// it was found at: the marks ask for it every frame, and it changes only with the tree.
class ShownRouteCache final : public EngineModule {
  public:
    explicit ShownRouteCache(Engine& /*engine*/) {}
    std::uint64_t foundAt = 0;
    const Route* found = nullptr;
};
}  // namespace

const Route* shownRoute(Engine& engine) {
    // The walk stops at the first road: the levels' roads come early in their branches.
    ShownRouteCache& cache = engine.module<ShownRouteCache>();
    if (engine.treeRevision() == cache.foundAt) return cache.found;
    const Scene* scene = engine.activeScene();
    cache.found = scene != nullptr ? firstRouteUnder(scene->root()) : nullptr;
    cache.foundAt = engine.treeRevision();
    return cache.found;
}

Camera* shownCamera(Engine& engine) {
    // The engine keeps its cameras listed: no walk of the scene.
    return activeCamera(engine);
}

Vec2 worldToCanvas(const Camera& camera, Vec2 world) {
    // The camera's view size is the world height on screen; world y is up, canvas y down.
    const float pixelsPerMetre = kCanvasHeight / (camera.viewSize > 0.0f ? camera.viewSize : 24.0f);
    const Vec2 c = camera.centre();
    return {kCanvasWidth * 0.5f + (world.x - c.x) * pixelsPerMetre,
            kCanvasHeight * 0.5f - (world.y - c.y) * pixelsPerMetre};
}

std::optional<Vec2> truckOnCanvas(Engine& engine) {
    const GameObject* truck = shownTruck(engine);
    const Camera* camera = shownCamera(engine);
    if (truck == nullptr || camera == nullptr) return std::nullopt;
    return worldToCanvas(*camera, truck->position());
}

namespace {
/// Which of a rect and a box collider the objects asked about last carry, kept with the
/// engine's tree revision they were looked up at: the objective and the minimap corner ask
/// for the truck's and the stop's boxes every frame, and the truck carries many components.
/// Components are only ever attached (which changes the revision), never taken off a living
/// object; an object freed changes the revision too, so a kept address is never a new object's.
class BoxPartsCache final : public EngineModule {
  public:
    explicit BoxPartsCache(Engine& /*engine*/) {}
    struct Parts {
        const GameObject* object = nullptr;
        const RectTransform* rect = nullptr;
        const BoxCollider* box = nullptr;
    };
    const Parts& of(const Engine& engine, const GameObject& object) {
        if (engine.treeRevision() != at_) {
            used_ = 0;
            at_ = engine.treeRevision();
        }
        for (std::size_t i = 0; i < used_; ++i)
            if (kept_[i].object == &object) return kept_[i];
        Parts& p = kept_[used_ < kept_.size() ? used_++ : (next_++ % kept_.size())];
        p = {&object, object.getComponent<RectTransform>(), object.getComponent<BoxCollider>()};
        return p;
    }

  private:
    std::uint64_t at_ = 0;
    std::array<Parts, 8> kept_{};
    std::size_t used_ = 0;
    std::size_t next_ = 0;
};
}  // namespace

std::optional<Rect> canvasBox(Engine& engine, const GameObject& object) {
    const BoxPartsCache::Parts& parts = engine.module<BoxPartsCache>().of(engine, object);
    if (const RectTransform* rect = parts.rect) return rect->canvasRect();
    const Camera* camera = shownCamera(engine);
    if (camera == nullptr) return std::nullopt;
    Vec2 half;
    Vec2 centre = object.position();
    if (const BoxCollider* box = parts.box) {
        const Vec2 size{box->size.x * std::abs(object.scale().x), box->size.y * std::abs(object.scale().y)};
        const float degrees = object.rotation();  // read once: it is worked out up the tree
        const float radians = degrees * kDegToRad;
        const float c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
        half = {(size.x * c + size.y * s) * 0.5f, (size.x * s + size.y * c) * 0.5f};
        centre = centre + box->offset.rotated(degrees);
    }
    const Vec2 lo = worldToCanvas(*camera, centre - half);
    const Vec2 hi = worldToCanvas(*camera, centre + half);
    return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace hr
