/*
 * Checks, without an engine or scene, how a control scheme and one snapshot of the controls become
 * throttle, steer and brake. Small builders each fill a fresh ControlsState, leaving other fields
 * at their defaults, and every table row passes through inputFor once. No state carries over
 * between rows.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_input.h"

namespace hr {
namespace {

struct InputCase {
    const char* name;
    // 0 steers by buttons, 1 by tilt, 2 by the on-screen wheel.
    int scheme;
    ControlsState controls;
    // Listed as throttle, steer, brake: the brake pedal gives throttle -1, while brake is the hand
    // brake; steer is negative to the left.
    VehicleInput expected;
};

ControlsState keys(bool up, bool down, bool left, bool right) {
    ControlsState c;
    c.keyUp = up;
    c.keyDown = down;
    c.keyLeft = left;
    c.keyRight = right;
    return c;
}

ControlsState buttons(bool accelerate, bool brake, bool left, bool right) {
    ControlsState c;
    c.accelerate = accelerate;
    c.brakePedal = brake;
    c.left = left;
    c.right = right;
    return c;
}

// Sets hasAccelerometer as well, since otherwise the keys or pointer may stand in for the tilt.
ControlsState tilt(float t) {
    ControlsState c;
    c.hasAccelerometer = true;
    c.tilt = t;
    return c;
}

// The steer expected is the offset from x = 640 over 640: 320 gives (320 - 640) / 640 = -0.5.
ControlsState pointerAt(float x) {
    ControlsState c;
    c.pointerHeld = true;
    c.pointerX = x;
    return c;
}

ControlsState wheel(float w, bool accelerate) {
    ControlsState c;
    c.wheel = w;
    c.accelerate = accelerate;
    return c;
}

ControlsState space() {
    ControlsState c;
    c.keySpace = true;
    return c;
}

class InputForTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputForTest, SchemeTurnsControlsIntoDriving) {
    const InputCase& c = GetParam();
    const VehicleInput got = inputFor(c.scheme, c.controls);
    EXPECT_FLOAT_EQ(got.throttle, c.expected.throttle);
    EXPECT_FLOAT_EQ(got.steer, c.expected.steer);
    EXPECT_FLOAT_EQ(got.brake, c.expected.brake);
}

// Opposite controls add up to zero. A tilt of 0.6 passes unscaled, 0.03 falls in the dead zone and
// -3 clamps to -1. Row names become test names, so they must be unique, with only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Schemes, InputForTest,
    ::testing::Values(
        InputCase{"nothing_held", 0, {}, {0, 0, 0}},
        InputCase{"buttons_accelerate_right", 0, buttons(true, false, false, true), {1, 1, 0}},
        InputCase{"buttons_brake_left", 0, buttons(false, true, true, false), {-1, -1, 0}},
        InputCase{"buttons_both_sides_cancel", 0, buttons(true, true, true, true), {0, 0, 0}},
        InputCase{"keys_up_left", 0, keys(true, false, true, false), {1, -1, 0}},
        InputCase{"space_is_the_hand_brake", 0, space(), {0, 0, 1}},
        InputCase{"buttons_steer_nothing_in_tilt", 1, buttons(true, false, false, true), {1, 0, 0}},
        InputCase{"tilt_right", 1, tilt(0.6f), {0, 0.6f, 0}},
        InputCase{"tilt_dead_zone", 1, tilt(0.03f), {0, 0, 0}},
        InputCase{"tilt_clamped", 1, tilt(-3.0f), {0, -1, 0}},
        InputCase{"tilt_keys_stand_in", 1, keys(false, false, false, true), {0, 1, 0}},
        InputCase{"tilt_pointer_stand_in_left", 1, pointerAt(320.0f), {0, -0.5f, 0}},
        InputCase{"tilt_pointer_centre", 1, pointerAt(640.0f), {0, 0, 0}},
        InputCase{"wheel_turned_right_with_pedal", 2, wheel(0.5f, true), {1, 0.5f, 0}},
        InputCase{"wheel_ignores_buttons_steer", 2, buttons(false, false, true, false), {0, 0, 0}},
        InputCase{"wheel_keys_still_steer", 2, keys(false, true, true, false), {-1, -1, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hr
