#include "hud/screen.h"

#include <cstdint>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/route.h"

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

}  // namespace hr
