#pragma once
// A physics body on an object: the truck and traffic are dynamic, zones and scenery static.
// The body follows the object's world pose: moving the object with setPosition teleports
// the body (keeping its velocity); after each fixed step a dynamic body moves its object.
//
// Scene fields: bodyType (dynamic | static | kinematic; "type" names the component class),
// linearDrag, angularDrag, mass.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

struct PhysicsBody;

class Rigidbody : public Component {
  public:
    enum class Type { Dynamic, Static, Kinematic };

    /// "dynamic", "static" or "kinematic"; read when the body is made.
    std::string type_ = "dynamic";
    /// Velocity damping per second (Box2D's linear damping): each step multiplies the
    /// velocity by 1 / (1 + step * drag). Drag 10 holds the truck; 0 lets it roll.
    float linearDrag_ = 0.0f;
    /// Turn damping per second, the same formula on the turn rate.
    float angularDrag_ = 0.05f;
    /// Kilograms; the body's mass whatever its colliders' sizes.
    float mass_ = 1.0f;

    Type bodyType() const;

    float linearDrag() const { return linearDrag_; }
    /// Sets the damping at once (traced as "drag"); a negative value is refused with a warning.
    void setLinearDrag(float drag);

    /// World velocity, metres per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 metresPerSecond);
    float speed() const { return velocity().length(); }
    /// Turn rate, degrees per second counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Pushes the body at its centre for the next step (newtons, world axes).
    void addForce(Vec2 newtons);
    float mass() const;

    void awake() override;
    void onActiveInSceneChanged(bool active) override;
    void onDestroy() override;
    std::string validate() const override;

  private:
    friend class PhysicsWorld;
    PhysicsBody* body_ = nullptr;  ///< set by the world while the body exists
    Vec2 velocity_;                ///< kept while there is no body
    float angularVelocity_ = 0.0f;
};

}  // namespace hr
