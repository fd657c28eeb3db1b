/*
 * Turns the object in its own plane by speed times the frame's seconds: at speed 2 a 0.5 s frame
 * gives 1 degree, however the time is split.
 */
#include "world/sky_rotate.h"

#include "platform/engine/registry.h"

namespace hr {

void SkyRotate::update() {
    const float frameSeconds = static_cast<float>(engine().deltaTime());
    gameObject().rotateLocal({0.0f, 0.0f, speed * frameSeconds});
}

HR_REGISTER_COMPONENT(SkyRotate) {
    registry.add<SkyRotate>("SkyRotate").field("speed", &SkyRotate::speed);
}

}  // namespace hr
