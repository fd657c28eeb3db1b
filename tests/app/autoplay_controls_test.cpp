// The bot's hands: one wish of steering and throttle held on the controls of its scheme, and
// only on those, with every kind of control shown at once (tests/fixtures/bot_controls).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/app.h"
#include "app/autoplay_controls.h"
#include "app/autoplay_screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"
#include "platform/vehicle/driving_controls.h"

namespace hr::test {
namespace {

// Loads the scene with every control and runs one frame before a test starts. Tests state a wish
// through drive() and read the result back from the controls themselves through pressed() and
// wheel().
class ControlActuatorTest : public testing::Test {
  protected:
    void SetUp() override {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/fixtures/bot_controls", error))
            << error;
        engine.setStore(Store::open(":memory:", error));
        ASSERT_TRUE(engine.loadScene("Controls"));
        engine.runFrame(Engine::kFixedStep);
    }

    /// The controls pressed now, by object name.
    std::set<std::string> pressed() {
        // A set makes the comparison independent of the order in which the engine visits objects.
        std::set<std::string> names;
        engine.forEachActiveObject([&](GameObject& o) {
            if (auto* b = o.getComponent<DriveButton>(); b != nullptr && b->pressed()) names.insert(o.name());
            if (auto* w = o.getComponent<SteeringWheel>(); w != nullptr && w->pressed())
                names.insert(o.name());
        });
        return names;
    }
    // The first active wheel wins, as the null check keeps later objects from replacing it. The
    // scene must hold one, since the pointer is dereferenced unconditionally.
    SteeringWheel& wheel() {
        SteeringWheel* found = nullptr;
        engine.forEachActiveObject([&](GameObject& o) {
            if (found == nullptr) found = o.getComponent<SteeringWheel>();
        });
        return *found;
    }
    /// `frames` frames of the same wish.
    void drive(app::ControlActuator& hands, float steer, float throttle, int frames = 1) {
        // The wish is renewed before each frame, so the frame count is also the number of steps
        // the hands get to move.
        for (int i = 0; i < frames; ++i) {
            hands.apply(steer, throttle);
            engine.runFrame(Engine::kFixedStep);
        }
    }

    Engine engine;
    // Declared after engine, which it is built from; members are made in this order and destroyed
    // in reverse.
    app::BotScreen screen{engine};
};

// The set names exactly what is held. Tilt rows list pedals only, because steering there goes
// through the device or a pointer, while the wheel is held even at steer 0.
struct Wish {
    const char* name;
    int scheme;
    float steer;
    float throttle;
    std::set<std::string> pressed;
};

class ControlWishTest : public ControlActuatorTest, public testing::WithParamInterface<Wish> {};

TEST_P(ControlWishTest, HoldsTheControlsOfItsSchemeOnly) {
    app::ControlActuator hands(screen, GetParam().scheme);
    EXPECT_TRUE(hands.controlsOnScreen());
    drive(hands, GetParam().steer, GetParam().throttle);
    // Compared as a whole set, so a pressed control of another scheme fails the row just as a
    // missing one does.
    EXPECT_EQ(pressed(), GetParam().pressed);
    hands.release();
    engine.runFrame(Engine::kFixedStep);
    EXPECT_EQ(pressed(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Schemes, ControlWishTest,
                         testing::Values(Wish{"ButtonsLeftAhead", 0, -1.0f, 1.0f, {"Left", "Accelerate"}},
                                         Wish{"ButtonsRightBraking", 0, 0.6f, -1.0f, {"Right", "Brake"}},
                                         // A fifth of a turn either way is straight on.
                                         Wish{"ButtonsStraightCoasting", 0, 0.15f, 0.0f, {}},
                                         Wish{"ButtonsJustPastStraight", 0, -0.25f, 0.0f, {"Left"}},
                                         Wish{"TiltAhead", 1, -0.5f, 1.0f, {"PedalAccelerate"}},
                                         Wish{"TiltBraking", 1, 0.5f, -1.0f, {"PedalBrake"}},
                                         Wish{"WheelAhead", 2, 0.0f, 1.0f, {"Wheel", "PedalAccelerate"}}),
                         [](const testing::TestParamInfo<Wish>& row) { return std::string(row.param.name); });

TEST_F(ControlActuatorTest, TheWheelIsTurnedRoundToFullLockAndBack) {
    app::ControlActuator hands(screen, 2);
    // One straight frame puts the wheel in hand, so the frames counted below are all spent
    // turning.
    drive(hands, 0.0f, 0.0f);
    EXPECT_NEAR(wheel().angle(), 0.0f, 0.5f);
    // At most 40 degrees a frame: full lock of 135 takes four frames.
    drive(hands, 1.0f, 0.0f, 2);
    EXPECT_NEAR(wheel().angle(), 80.0f, 1.0f);
    // From 80 the steps go to 120, then 135, and the third frame shows that the wheel stops at
    // full lock.
    drive(hands, 1.0f, 0.0f, 3);
    EXPECT_NEAR(wheel().angle(), 135.0f, 1.0f);
    // Lock to lock is 270 degrees, which at 40 a frame takes seven frames; the eighth is spare.
    drive(hands, -1.0f, 0.0f, 8);
    EXPECT_NEAR(wheel().angle(), -135.0f, 1.0f);
    // Half a wish is half the lock, 67.5 degrees back from -135: two frames, with one spare.
    drive(hands, -0.5f, 0.0f, 3);
    EXPECT_NEAR(wheel().angle(), -67.5f, 1.0f);
}

// One tilt wish and where it must show up. Only the column matching the sensor flag is compared;
// the other holds a filler 0.
struct Lean {
    const char* name;
    bool sensor;
    float steer;
    float tilt;      ///< of the device, with a sensor
    float pointerX;  ///< of the pointer held instead, without one (canvas pixels)
};

class TiltTest : public ControlActuatorTest, public testing::WithParamInterface<Lean> {};

TEST_P(TiltTest, LeansTheDeviceOrHoldsAPointerAcrossTheScreen) {
    engine.input().setHasAccelerometer(GetParam().sensor);
    app::ControlActuator hands(screen, 1);
    drive(hands, GetParam().steer, 0.0f);
    const ControlsState state = engine.module<DrivingControls>().state();
    if (GetParam().sensor) {
        EXPECT_FLOAT_EQ(engine.input().tilt(), GetParam().tilt);
        EXPECT_FALSE(state.pointerHeld);
    } else {
        // Without a sensor the device must not appear to lean; the wish shows only in the held
        // pointer.
        EXPECT_FLOAT_EQ(engine.input().tilt(), 0.0f);
        EXPECT_TRUE(state.pointerHeld);
        // Both pointer rows fit x = 640 + 608 * steer: 0.5 gives 944, and -3 limited to -1 gives
        // 32.
        EXPECT_NEAR(state.pointerX, GetParam().pointerX, 0.5f);
    }
    hands.release();
    engine.runFrame(Engine::kFixedStep);
    // Both ways of leaning are checked after release whatever the row used, so neither a tilt nor
    // a held pointer may linger.
    EXPECT_FLOAT_EQ(engine.input().tilt(), 0.0f);
    EXPECT_FALSE(engine.module<DrivingControls>().state().pointerHeld);
}

INSTANTIATE_TEST_SUITE_P(Leans, TiltTest,
                         testing::Values(Lean{"SensorLeft", true, -0.5f, -0.5f, 0.0f},
                                         Lean{"SensorPastFullIsFull", true, 2.0f, 1.0f, 0.0f},
                                         Lean{"PointerRight", false, 0.5f, 0.0f, 944.0f},
                                         Lean{"PointerFullLeft", false, -3.0f, 0.0f, 32.0f}),
                         [](const testing::TestParamInfo<Lean>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace hr::test
