/*
 * Turns an object by the pointer's movement while it is held and by a fixed step per frame
 * otherwise. Each held frame measures from the reference the previous one left.
 */
#include "world/rotatcam.h"

#include "platform/engine/input.h"
#include "platform/engine/registry.h"

namespace hr {

void Rotatcam::start() {
    rotation = {0.0f, 0.0f, 0.0f};
}

void Rotatcam::update() {
    const Input& input = engine().input();
    // The canvas counts y downward; the turn is reckoned with y upward.
    const Vec2 canvas = input.pointerPosition();
    const Vec3 pointer{canvas.x, kCanvasHeight - canvas.y, 0.0f};
    // Without this a new drag would be measured from where the last one ended, and the object
    // would jump.
    if (input.pointerWentDown()) mouseReference = pointer;
    if (input.pointerHeld()) {
        mouseOffset = pointer - mouseReference;
        // At sensitivity 0.5, a move of 10 pixels right and 4 up turns it by -7 degrees.
        rotation.y = -(mouseOffset.x + mouseOffset.y) * sensitivity;
        gameObject().rotateLocal(rotation);
        mouseReference = pointer;
    } else {
        gameObject().rotateLocal({0.0f, sensitivity, 0.0f});
    }
}

HR_REGISTER_COMPONENT(Rotatcam) {
    registry.add<Rotatcam>("Rotatcam")
        .field("sensitivity", &Rotatcam::sensitivity)
        .field("mouseReference", &Rotatcam::mouseReference)
        .field("mouseOffset", &Rotatcam::mouseOffset)
        .field("rotation", &Rotatcam::rotation);
}

}  // namespace hr
