#pragma once
// A sky or cloud layer turning slowly: every frame the object turns about its own z axis (a
// turn on screen) by `speed` degrees per second of scaled game time.

#include "platform/engine/behaviour.h"

namespace hr {

class SkyRotate : public Behaviour {
  public:
    /// Degrees per second about the local z axis.
    float speed = 0.0f;

    void update() override;
};

}  // namespace hr
