#pragma once
// A traffic vehicle that follows a path of waypoints (world metres) at a steady speed,
// turning toward the next waypoint, only while its movement is on. Switched off it halts
// where it is at once; switched on it goes on from there toward the same waypoint.
// With a dynamic Rigidbody on its object it moves by setting the body's velocity (so that
// zones see it); without one it moves its object directly. Forward is the local x axis.
//
// Scene fields: waypoints ([[x, y], ...]), speed (m/s), loop (back to the first waypoint
// after the last; else it stops at the last), moving (whether it starts moving),
// turnRate (degrees/s), relative (the waypoints are in the axes of the vehicle's parent
// object, so that a crossing made once can be placed anywhere with its traffic).
// Operations: halt, go (buttons and scripts).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_world.h"

namespace hr {

class Rigidbody;

class TrafficVehicle : public Component, public PhysicsStepper {
  public:
    std::vector<Vec2> waypoints;
    float speed = 5.0f;
    bool loop = true;
    bool moving_ = true;
    float turnRate = 180.0f;
    bool relative = false;

    bool isMoving() const { return moving_; }
    /// Off: halts where it is, now. On: goes on along the path from where it stands.
    void setMoving(bool moving);
    void halt() { setMoving(false); }
    void go() { setMoving(true); }
    /// The waypoint it is heading for; waypoints.size() once a path without loop is done.
    std::size_t target() const { return next_; }
    /// Waypoint `index` in world metres.
    Vec2 waypoint(std::size_t index) const;

    void awake() override;
    void onDestroy() override;
    std::string validate() const override;
    void physicsStep(double seconds) override;

  private:
    void stand(Rigidbody* rb);
    std::size_t next_ = 0;
    Rigidbody* body_ = nullptr;
};

}  // namespace hr
