/*
 * Swings the object by its speed times the frame's seconds, which keeps the rate independent of
 * the frame rate: at speed 30 a 0.02 s frame turns it 0.6 degrees.
 */
#include "world/crane_rotate.h"

#include "platform/engine/registry.h"

namespace hr {

void CraneRotate::update() {
    const float frameSeconds = static_cast<float>(engine().deltaTime());
    gameObject().rotateLocal({0.0f, speed * frameSeconds, 0.0f});
}

HR_REGISTER_COMPONENT(CraneRotate) {
    registry.add<CraneRotate>("CraneRotate").field("speed", &CraneRotate::speed);
}

}  // namespace hr
