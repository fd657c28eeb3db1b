#pragma once
// What the driver asks of the truck, and how each control scheme turns the controls into it.
// Kept free of objects so that the mapping of every scheme can be tested on its own.

namespace hr {

/// The control schemes of the on-screen driving controls.
enum ControlSchemeId : int { kSchemeButtons = 0, kSchemeTilt = 1, kSchemeWheel = 2, kSchemeCount = 3 };

struct VehicleInput {
    float throttle = 0.0f;  ///< -1 (brake, then reverse) .. 1 (full ahead)
    float steer = 0.0f;     ///< -1 (full left) .. 1 (full right), relative to the truck's heading
    float brake = 0.0f;     ///< 0 .. 1, the hand brake
    bool operator==(const VehicleInput&) const = default;
};

/// The state of every control this frame, whatever the scheme.
struct ControlsState {
    // keyboard: arrows or WASD, space; held while some on-screen control is shown
    bool keyUp = false;
    bool keyDown = false;
    bool keyLeft = false;
    bool keyRight = false;
    bool keySpace = false;
    // on-screen buttons and pedals that are shown (only the current scheme's are)
    bool accelerate = false;
    bool brakePedal = false;
    bool left = false;
    bool right = false;
    /// The shown steering wheel, -1 .. 1 (its angle over its full turn).
    float wheel = 0.0f;
    /// The device's tilt, -1 .. 1, when it has an accelerometer.
    bool hasAccelerometer = false;
    float tilt = 0.0f;
    /// Tilt stand-in without an accelerometer: the primary pointer, held away from any
    /// on-screen control, at canvas x (0 .. 1280).
    bool pointerHeld = false;
    float pointerX = 0.0f;
};

/// Turns the controls into driving input under `scheme` (0 buttons, 1 tilt, 2 wheel).
/// The keyboard drives in every scheme: up/down (W/S) throttle, space the hand brake;
/// left/right (A/D) steer in schemes 0 and 2 and stand in for the tilt in scheme 1 on a
/// machine without an accelerometer.
VehicleInput inputFor(int scheme, const ControlsState& controls);

}  // namespace hr
