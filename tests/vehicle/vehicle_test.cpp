#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/control_selector.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/kits_fixture.h"

namespace hr::test {
namespace {

class VehicleTest : public KitsFixture {
  protected:
    VehicleController& controller() { return *truck().getComponent<VehicleController>(); }
    AudioSource& engineSound() { return *truck().getComponent<AudioSource>(); }
    ControlSelector& selector() { return *object("Controls").getComponent<ControlSelector>(); }
    void hold(const std::string& key, int n) {
        engine.input().queue({InputEvent::Type::KeyDown, {}, 0, key});
        frames(n);
        engine.input().queue({InputEvent::Type::KeyUp, {}, 0, key});
    }
    Vec2 centreOf(const std::string& path) {
        return object(path).getComponent<RectTransform>()->canvasRect().centre();
    }
    void touch(int id, Vec2 at) { engine.input().queue({InputEvent::Type::PointerDown, at, id, {}}); }
    void move(int id, Vec2 at) { engine.input().queue({InputEvent::Type::PointerMove, at, id, {}}); }
};

TEST_F(VehicleTest, HoldingUpReachesTopSpeedWithinThreeSeconds) {
    hold("up", 180);
    frames(1);
    EXPECT_NEAR(controller().forwardSpeed(), controller().topSpeed, 0.6f);
    EXPECT_GT(truck().position().x, 30.0f);  // forward is east
}

TEST_F(VehicleTest, BrakingStopsQuicklyAndDoesNotReverse) {
    truckBody().setVelocity({20.0f, 0.0f});
    hold("down", 60);
    EXPECT_LT(controller().forwardSpeed(), 0.0f);  // stopped within 1 s, then reverses
    EXPECT_GT(controller().forwardSpeed(), -controller().reverseSpeed - 0.01f);
    truckBody().setVelocity({20.0f, 0.0f});
    hold("space", 60);
    EXPECT_NEAR(controller().forwardSpeed(), 0.0f, 0.01f);
}

TEST_F(VehicleTest, HandBrakeWithCoastingHoldsTheTruckStill) {
    // Coasting and the hand brake together once pushed the truck back past zero every step,
    // so that it shook on the spot with the brake on.
    for (const float coast : {0.5f, 4.0f}) {
        controller().coastDeceleration = coast;
        truckBody().setVelocity({5.0f, 0.0f});
        engine.input().queue({InputEvent::Type::KeyDown, {}, 0, "space"});
        frames(40);
        for (int i = 0; i < 10; ++i) {
            frames(1);
            EXPECT_NEAR(controller().forwardSpeed(), 0.0f, 1e-4f) << "coast " << coast << ", frame " << i;
        }
        engine.input().queue({InputEvent::Type::KeyUp, {}, 0, "space"});
        frames(1);
    }
}

TEST_F(VehicleTest, SteeringRightTurnsClockwiseWhileMovingOnly) {
    hold("right", 30);
    EXPECT_NEAR(truck().rotation(), 0.0f, 0.01f);  // a parked truck does not turn
    truckBody().setVelocity({10.0f, 0.0f});
    hold("right", 30);
    EXPECT_LT(truck().rotation(), -20.0f);
    // Grip: the velocity follows the heading instead of sliding on.
    const Vec2 heading = Vec2{1.0f, 0.0f}.rotated(truck().rotation());
    EXPECT_GT(truckBody().velocity().dot(heading) / truckBody().speed(), 0.95f);
}

struct SteerCase {
    const char* name;
    float speed;     ///< metres per second along the heading; below 0 the truck is backing
    float steer;     ///< -1 full left .. 1 full right
    float turnSign;  ///< the sign of the change of heading (degrees, counter-clockwise positive)
};

class SteerTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

// Steering right turns the truck clockwise going forward; backing, the same wheel swings the
// nose the other way, as a car's does, so that the tail goes right.
TEST_P(SteerTest, TheWheelTurnsTheTruckTheWayACarTurns) {
    const SteerCase& c = GetParam();
    truck().setRotation(30.0f);
    truckBody().setVelocity(Vec2{1.0f, 0.0f}.rotated(30.0f) * c.speed);
    controller().drive({c.speed < 0.0f ? -1.0f : 1.0f, c.steer, 0.0f});
    frames(30);
    controller().release();
    EXPECT_GT((truck().rotation() - 30.0f) * c.turnSign, 10.0f) << truck().rotation();
    // Still going the same way along the heading.
    EXPECT_GT(controller().forwardSpeed() * c.speed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Wheel, SteerTest,
                         ::testing::Values(SteerCase{"ForwardRight", 8.0f, 1.0f, -1.0f},
                                           SteerCase{"ForwardLeft", 8.0f, -1.0f, 1.0f},
                                           SteerCase{"BackingRight", -5.0f, 1.0f, 1.0f},
                                           SteerCase{"BackingLeft", -5.0f, -1.0f, -1.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(VehicleTest, EngineVolumeZeroSilencesAndOneRestores) {
    frames(1);
    ASSERT_TRUE(engineSound().isPlaying());
    controller().setMaxEngineVolume(0.0f);
    frames(1);
    EXPECT_EQ(engineSound().volume, 0.0f);
    hold("up", 10);
    EXPECT_EQ(engineSound().volume, 0.0f);
    controller().setMaxEngineVolume(1.0f);
    frames(1);
    EXPECT_GT(engineSound().volume, 0.4f);
    EXPECT_TRUE(engineSound().isPlaying());
}

TEST_F(VehicleTest, EnginePitchFollowsSpeed) {
    frames(1);
    const float idle = engineSound().pitch;
    truckBody().setVelocity({20.0f, 0.0f});
    frames(1);
    EXPECT_GT(engineSound().pitch, idle + 0.5f);
}

TEST_F(VehicleTest, SchemeShowsOnlyItsControlsAndLastsAcrossLoads) {
    const char* groups[] = {"Controls/Buttons", "Controls/Tilt", "Controls/Wheel"};
    for (int scheme : {2, 1, 0}) {
        selector().setScheme(scheme);
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(object(groups[g]).activeSelf(), g == scheme) << scheme << groups[g];
    }
    selector().setScheme(2);
    ASSERT_TRUE(engine.loadScene("Yard"));
    EXPECT_EQ(ControlSelector::scheme(), 2);
    EXPECT_TRUE(object("Controls/Wheel").activeSelf());
    EXPECT_FALSE(object("Controls/Buttons").activeSelf());
}

TEST_F(VehicleTest, OutOfRangeSchemeIsRefusedWithAWarning) {
    std::vector<std::string> warnings;
    const int id = log::addListener([&](log::Level level, std::string_view text) {
        if (level == log::Level::Warning) warnings.emplace_back(text);
    });
    selector().setScheme(1);
    selector().setScheme(3);
    selector().setScheme(-1);
    log::removeListener(id);
    EXPECT_EQ(ControlSelector::scheme(), 1);
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(VehicleTest, TwoThumbsOnButtonsAccelerateAndSteer) {
    touch(0, centreOf("Controls/Buttons/Accelerate"));
    touch(1, centreOf("Controls/Buttons/Left"));
    frames(2);
    EXPECT_EQ(controller().lastInput(), (VehicleInput{1.0f, -1.0f, 0.0f}));
    // The hidden tilt scheme's pedal at the same spot counts for nothing.
    EXPECT_FALSE(object("Controls/Tilt/Accelerate").getComponent<DriveButton>()->pressed());
}

TEST_F(VehicleTest, WheelDraggedClockwiseSteersRight) {
    selector().setScheme(2);
    const Vec2 c = centreOf("Controls/Wheel/SteeringWheel");
    touch(0, c + Vec2{0.0f, -100.0f});  // top of the wheel
    frames(1);
    move(0, c + Vec2{100.0f, 0.0f});  // a quarter turn clockwise
    frames(2);
    auto& wheel = *object("Controls/Wheel/SteeringWheel").getComponent<SteeringWheel>();
    EXPECT_NEAR(wheel.angle(), 90.0f, 0.5f);
    EXPECT_NEAR(controller().lastInput().steer, 90.0f / 135.0f, 0.01f);
    engine.input().queue({InputEvent::Type::PointerUp, c, 0, {}});
    frames(30);
    EXPECT_EQ(wheel.angle(), 0.0f);  // it springs back
}

TEST_F(VehicleTest, TiltStandsInWithThePointerAwayFromTheControls) {
    selector().setScheme(1);
    touch(0, {1280.0f, 100.0f});  // right edge, clear of the pedals
    frames(2);
    EXPECT_NEAR(controller().lastInput().steer, 1.0f, 1e-4f);
    engine.input().setHasAccelerometer(true);
    engine.input().setTilt(-0.5f);
    frames(1);
    EXPECT_NEAR(controller().lastInput().steer, -0.5f, 1e-4f);
}

/// A mission hides its controls while a phase holds the truck; the keys must not drive then.
struct HiddenControlsCase {
    const char* key;
    int scheme;
};

class KeysWithHiddenControlsTest : public VehicleTest,
                                   public ::testing::WithParamInterface<HiddenControlsCase> {};

TEST_P(KeysWithHiddenControlsTest, KeysDoNothingWhileTheControlsAreHiddenAndDriveOnceShown) {
    selector().setScheme(GetParam().scheme);
    truckBody().setVelocity({5.0f, 0.0f});
    object("Controls").setActive(false);
    engine.input().queue({InputEvent::Type::KeyDown, {}, 0, GetParam().key});
    frames(30);
    EXPECT_EQ(controller().lastInput(), VehicleInput{}) << "the controls are hidden";
    // Still held when the controls come back: it drives, like a finger left on a pedal.
    object("Controls").setActive(true);
    frames(2);
    EXPECT_NE(controller().lastInput(), VehicleInput{});
    engine.input().queue({InputEvent::Type::KeyUp, {}, 0, GetParam().key});
    frames(2);
    EXPECT_EQ(controller().lastInput(), VehicleInput{});
}

INSTANTIATE_TEST_SUITE_P(EveryKeyAndScheme, KeysWithHiddenControlsTest,
                         ::testing::Values(HiddenControlsCase{"up", 0}, HiddenControlsCase{"w", 1},
                                           HiddenControlsCase{"down", 2}, HiddenControlsCase{"s", 0},
                                           HiddenControlsCase{"left", 0}, HiddenControlsCase{"d", 1},
                                           HiddenControlsCase{"right", 2}, HiddenControlsCase{"space", 0}));

TEST_F(VehicleTest, HiddenControlsStopTheKeysBeforeTheTruckMoves) {
    // The opening of a mission: three seconds of "up" with the controls hidden.
    object("Controls").setActive(false);
    hold("up", 180);
    frames(1);
    EXPECT_NEAR(truck().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(truckBody().speed(), 0.0f, 1e-3f);
}

/// What the fingers press is kept between the steps of a frame: every change that can come
/// between two reads must still be seen by the next one.
TEST_F(VehicleTest, TheKeptPressOfTheFingersFollowsEveryChange) {
    auto& controls = engine.module<DrivingControls>();
    const Vec2 accelerate = centreOf("Controls/Buttons/Accelerate");
    touch(0, accelerate);
    frames(1);
    ASSERT_TRUE(controls.state().accelerate);

    // Hidden and shown again within one frame, between two reads.
    object("Controls/Buttons").setActive(false);
    EXPECT_FALSE(controls.state().accelerate) << "a hidden button is pressed by nobody";
    EXPECT_TRUE(controls.state().pointerHeld) << "the finger now lies on no control";
    object("Controls/Buttons").setActive(true);
    EXPECT_TRUE(controls.state().accelerate);

    // The finger slides onto another button: the next frame reads it there.
    move(0, centreOf("Controls/Buttons/Left"));
    frames(1);
    EXPECT_FALSE(controls.state().accelerate);
    EXPECT_TRUE(controls.state().left);
    EXPECT_EQ(controller().lastInput().steer, -1.0f);

    // The input taken again without a frame (a tool's own loop): the fingers are compared.
    move(0, accelerate);
    engine.input().beginFrame();
    EXPECT_TRUE(controls.state().accelerate);
    EXPECT_FALSE(controls.state().left);

    // The button moves away from under a still finger: the next frame finds it gone.
    move(0, accelerate);
    frames(1);
    ASSERT_TRUE(controls.state().accelerate);
    object("Controls/Buttons/Accelerate").getComponent<RectTransform>()->x += 400.0f;
    frames(1);
    EXPECT_FALSE(controls.state().accelerate);
    EXPECT_EQ(controller().lastInput().throttle, 0.0f);

    // Every finger lifted between two reads of one frame.
    object("Controls/Buttons/Accelerate").getComponent<RectTransform>()->x -= 400.0f;
    frames(1);
    ASSERT_TRUE(controls.state().accelerate);
    engine.input().releaseAll();
    EXPECT_EQ(controls.state().accelerate, false);
    EXPECT_FALSE(controls.state().pointerHeld);
}

/// Two steps in one frame (a slow frame): a control hidden by the first step's work no longer
/// drives in the second.
TEST_F(VehicleTest, AControlHiddenBetweenTheStepsOfOneFrameStopsDriving) {
    touch(0, centreOf("Controls/Buttons/Accelerate"));
    frames(1);
    ASSERT_EQ(controller().lastInput().throttle, 1.0f);
    struct Hider final : PhysicsStepper {
        GameObject* buttons = nullptr;
        int steps = 0;
        void physicsStep(double) override {
            if (++steps == 1) buttons->setActive(false);
        }
    } hider;
    hider.buttons = &object("Controls/Buttons");
    // Steppers run in the order they were added: the hider's first step comes after the
    // truck's, so it hides the buttons before the truck's second step of the frame.
    engine.module<PhysicsWorld>().addStepper(*truck().getComponent<VehicleController>(), hider);
    engine.runFrame(Engine::kFixedStep * 2.0);
    engine.module<PhysicsWorld>().removeStepper(hider);
    EXPECT_EQ(hider.steps, 2);
    EXPECT_EQ(controller().lastInput().throttle, 0.0f) << "the second step saw the buttons hidden";
}

}  // namespace
}  // namespace hr::test
