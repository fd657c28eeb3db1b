#pragma once
// Where world things stand on the screen, for the driving screen's marks: the truck (the
// shown object tagged "Player") and points seen through the camera the player looks through.

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace hr {

class Camera;

/// The shown object tagged "Player", or nullptr.
GameObject* shownTruck(Engine& engine);
/// `world` (metres) on the 1280x720 canvas as `camera` shows it.
Vec2 worldToCanvas(const Camera& camera, Vec2 world);
/// The truck on the canvas through the active camera; nothing without a truck or a camera.
std::optional<Vec2> truckOnCanvas(Engine& engine);

}  // namespace hr
