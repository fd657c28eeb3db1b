#pragma once
// A wind turbine's rotor: every frame the object turns about its own x axis at a fixed 200
// degrees per second of scaled game time. Seen from above the blades shorten and lengthen.

#include "platform/engine/behaviour.h"

namespace hr {

class WindRotate : public Behaviour {
  public:
    /// The rotor's turn rate, degrees per second about the local x axis.
    static constexpr float kDegreesPerSecond = 200.0f;

    void update() override;
};

}  // namespace hr
