#pragma once
// Where world things stand on the screen, for the driving screen's marks: the truck (the
// shown object tagged "Player") and points seen through the camera the player looks through.

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace hr {

class Camera;
class Route;

/// Calls `fn` for every object of the scene that is shown (active with all its parents), in
/// scene order, without going into hidden branches: the hidden levels of a mission are most
/// of its objects, so the driving screen's per-frame looks skip them whole.
template <class Fn>
void forEachShown(const GameObject& parent, Fn&& fn) {
    for (const auto& child : parent.children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        fn(*child);
        forEachShown(*child, fn);
    }
}
template <class Fn>
void forEachShown(Engine& engine, Fn&& fn) {
    if (Scene* scene = engine.activeScene()) forEachShown(scene->root(), fn);
}

/// The first shown object of the scene with a Route (the road being driven), or nullptr.
const Route* shownRoute(Engine& engine);
/// The shown object tagged "Player", or nullptr.
GameObject* shownTruck(Engine& engine);
/// The camera the player looks through: the deepest enabled camera on a shown object (the
/// later in scene order on a tie), as the renderer picks it; nullptr when there is none.
Camera* shownCamera(Engine& engine);
/// `world` (metres) on the 1280x720 canvas as `camera` shows it.
Vec2 worldToCanvas(const Camera& camera, Vec2 world);
/// The truck on the canvas through the active camera; nothing without a truck or a camera.
std::optional<Vec2> truckOnCanvas(Engine& engine);
/// What `object` covers on the canvas: a UI object's rect; a world object's box collider
/// (its bounds, turned as the object is) through the active camera, or its place alone
/// without a collider; nothing for a world object while no camera shows the world.
std::optional<Rect> canvasBox(Engine& engine, const GameObject& object);
/// True when two canvas rects overlap (touching edges do not).
bool overlaps(const Rect& a, const Rect& b);

}  // namespace hr
