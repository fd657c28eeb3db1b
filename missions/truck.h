#pragma once
// What the missions and the loading bay do to the truck of the selected vehicle.

#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"

namespace hr {

/// Sets the truck's linear drag (10 or 20 hold it, 0 hands it back). False when there is a
/// truck but it has no Rigidbody; nothing happens without a truck (already warned about).
inline bool setTruckDrag(GameObject* truck, float drag) {
    if (truck == nullptr) return true;
    auto* body = truck->getComponent<Rigidbody>();
    if (body == nullptr) return false;
    body->setLinearDrag(drag);
    return true;
}

}  // namespace hr
