#pragma once
// Collision shapes of an object, in metres about the object's position, turned with it.
// A collider on an object without a Rigidbody belongs to the nearest ancestor's body, or
// gets a static body of its own when no ancestor has one. A trigger (isTrigger) is a
// sensor: it reports enter and exit contacts instead of blocking. Sensors only meet
// dynamic bodies (the truck, traffic), never static or kinematic ones.
//
// Scene fields: BoxCollider {size, offset, isTrigger}, CircleCollider {radius, offset, isTrigger}.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Collider : public Component {
  public:
    /// Centre of the shape in the object's own axes, metres.
    Vec2 offset;
    bool isTrigger = false;

    void awake() override;
    void onActiveInSceneChanged(bool active) override;
    void onDestroy() override;
};

class BoxCollider : public Collider {
  public:
    /// Full width (along the object's x axis) and height, metres.
    Vec2 size{1.0f, 1.0f};
    std::string validate() const override;
};

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;
    std::string validate() const override;
};

}  // namespace hr
