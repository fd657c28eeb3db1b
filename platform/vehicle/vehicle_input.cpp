/*
 * Maps a snapshot of the controls to throttle, steering and hand brake without keeping any state;
 * throttle and brake are the same in every scheme, and only steering depends on it.
 */
#include "platform/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input.h"

namespace hr {

namespace {
constexpr float kTiltDeadZone = 0.05f;

// Opposite controls held together cancel to 0.
float axis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}
}  // namespace

VehicleInput inputFor(int scheme, const ControlsState& c) {
    VehicleInput in;
    in.throttle = std::clamp(axis(c.keyDown || c.brakePedal, c.keyUp || c.accelerate), -1.0f, 1.0f);
    in.brake = c.keySpace ? 1.0f : 0.0f;
    switch (scheme) {
        case kSchemeTilt: {
            float tilt = 0.0f;
            // The first source present wins, even when it reads 0. With the 1280 wide canvas, a
            // pointer at x 960 gives 0.5.
            if (c.hasAccelerometer)
                tilt = c.tilt;
            else if (c.keyLeft || c.keyRight)
                tilt = axis(c.keyLeft, c.keyRight);
            else if (c.pointerHeld)
                tilt = (c.pointerX - kCanvasWidth * 0.5f) / (kCanvasWidth * 0.5f);
            tilt = std::clamp(tilt, -1.0f, 1.0f);
            in.steer = std::abs(tilt) < kTiltDeadZone ? 0.0f : tilt;
            break;
        }
        case kSchemeWheel:
            // Wheel and keys add up, so 0.6 plus the right key needs the clamp to 1.
            in.steer = std::clamp(c.wheel + axis(c.keyLeft, c.keyRight), -1.0f, 1.0f);
            break;
        case kSchemeButtons:
        default:
            in.steer = axis(c.keyLeft || c.left, c.keyRight || c.right);
            break;
    }
    return in;
}

}  // namespace hr
