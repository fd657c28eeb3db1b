#pragma once
// A crane's jib swinging on its own: every frame the object turns about its own y axis by
// `speed` degrees per second of scaled game time (still while play is frozen). Seen from
// above the jib shortens and lengthens as it swings.

#include "platform/engine/behaviour.h"

namespace hr {

class CraneRotate : public Behaviour {
  public:
    /// Degrees per second about the local y axis.
    float speed = 0.0f;

    void update() override;
};

}  // namespace hr
