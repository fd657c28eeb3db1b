#include "hud/screen.h"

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
}  // namespace

const Route* shownRoute(Engine& engine) {
    // The walk stops at the first road: the levels' roads come early in their branches.
    const Scene* scene = engine.activeScene();
    return scene != nullptr ? firstRouteUnder(scene->root()) : nullptr;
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
