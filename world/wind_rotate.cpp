/*
 * Turns the object by a constant rate times the frame's seconds, so a 0.02 s frame gives 4
 * degrees.
 */
#include "world/wind_rotate.h"

#include "platform/engine/registry.h"

namespace hr {

void WindRotate::update() {
    const float frameSeconds = static_cast<float>(engine().deltaTime());
    gameObject().rotateLocal({kDegreesPerSecond * frameSeconds, 0.0f, 0.0f});
}

HR_REGISTER_COMPONENT(WindRotate) {
    registry.add<WindRotate>("WindRotate");
}

}  // namespace hr
