#include "hud/screen.h"

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"

namespace hr {

GameObject* shownTruck(Engine& engine) {
    return engine.findActiveTagged("Player");
}

Camera* shownCamera(Engine& engine) {
    Camera* best = nullptr;
    forEachShown(engine, [&](const GameObject& o) {
        for (const auto& c : o.components())
            if (auto* camera = dynamic_cast<Camera*>(c.get()); camera != nullptr && camera->enabled())
                if (best == nullptr || camera->depth >= best->depth) best = camera;
    });
    return best;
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
