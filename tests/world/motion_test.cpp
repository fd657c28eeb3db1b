// Scenery motion stepped by hand, one frame of 1/60 s at a time: the spinners, the looping
// mover and the turntable, with the time scale at 1 and at 0.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "world/crane_rotate.h"
#include "world/move.h"
#include "world/rotatcam.h"
#include "world/sky_rotate.h"
#include "world/wind_rotate.h"

namespace hr::test {
namespace {

constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

class MotionTest : public ::testing::Test {
  protected:
    void SetUp() override { app::installModules(engine); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }
    Engine engine;
};

/// The object's local turn is `degrees` about `axis` (whatever Euler angles report it).
void expectTurn(const GameObject& o, Vec3 axis, float degrees, float tolerance = 1e-3f) {
    const Quat want = Quat::axisAngle(axis, degrees);
    for (Vec3 v : {kX, kY, kZ}) {
        const Vec3 got = o.localTurn().rotate(v), expected = want.rotate(v);
        EXPECT_NEAR(got.x, expected.x, tolerance) << degrees;
        EXPECT_NEAR(got.y, expected.y, tolerance) << degrees;
        EXPECT_NEAR(got.z, expected.z, tolerance) << degrees;
    }
}

void expectVec(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// ---------------------------------------------------------------- spinners

struct SpinCase {
    std::string name;
    std::string kind;  ///< "crane", "sky", "wind"
    float speed = 0;
    double timeScale = 1;
    int frames = 0;
    Vec3 axis;
    float degrees = 0;
};

class SpinTest : public MotionTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinTest, TurnsAboutItsAxisBySpeedTimesScaledFrameTime) {
    const SpinCase& c = GetParam();
    GameObject& o = engine.createObject("Spinner");
    if (c.kind == "crane") o.addComponent<CraneRotate>().speed = c.speed;
    if (c.kind == "sky") o.addComponent<SkyRotate>().speed = c.speed;
    if (c.kind == "wind") o.addComponent<WindRotate>();
    engine.setTimeScale(c.timeScale);
    frames(c.frames);
    expectTurn(o, c.axis, c.degrees);
}

INSTANTIATE_TEST_SUITE_P(Frames, SpinTest,
                         ::testing::Values(SpinCase{"CraneAboutY", "crane", 30, 1, 60, kY, 30},
                                           SpinCase{"CraneBackwards", "crane", -90, 1, 30, kY, -45},
                                           SpinCase{"SkyAboutZ", "sky", 12, 1, 120, kZ, 24},
                                           SpinCase{"WindAboutXAt200", "wind", 0, 1, 15, kX, 50},
                                           SpinCase{"WindPastAHalfTurn", "wind", 0, 1, 60, kX, 200},
                                           SpinCase{"CraneFrozen", "crane", 30, 0, 60, kY, 0},
                                           SpinCase{"SkyFrozen", "sky", 12, 0, 60, kZ, 0},
                                           SpinCase{"WindFrozen", "wind", 0, 0, 60, kX, 0}),
                         [](const auto& p) { return p.param.name; });

TEST_F(MotionTest, RotorKeepsItsAxisThroughManyTurns) {
    // A turbine placed at a heading of 30 degrees spins about its own x axis for 10 s,
    // passing the Euler angles' poles about 11 times: its axis must not wander.
    GameObject& rotor = engine.createObject("Rotor");
    rotor.setLocalEuler({0, 0, 30});
    rotor.addComponent<WindRotate>();
    frames(600);
    const Vec3 axis = rotor.localTurn().rotate(kX);
    expectVec(axis, {std::cos(30 * kDegToRad), std::sin(30 * kDegToRad), 0}, 1e-3f);
    EXPECT_NEAR(rotor.rotation(), 30.0f, 0.05f);
    // 2000 degrees about that axis: 200 past five whole turns.
    const Quat want = Quat::axisAngle({0, 0, 1}, 30) * Quat::axisAngle(kX, 200);
    const Vec3 blade = rotor.localTurn().rotate(kY), wantBlade = want.rotate(kY);
    expectVec(blade, wantBlade, 2e-3f);
}

TEST_F(MotionTest, AnglesSetAfterASpinGiveTheTurnTheySay) {
    // The turn is read back after each kind of change, in both orders.
    GameObject& o = engine.createObject("Blade");
    o.rotateLocal({70, 0, 0});
    expectTurn(o, kX, 70);
    o.setLocalEuler({0, 0, 45});
    expectTurn(o, kZ, 45);
    o.setLocalEuler({0, 0, 10});
    o.rotateLocal({0, 0, 20});
    expectTurn(o, kZ, 30);
    EXPECT_NEAR(o.localEuler().z, 30.0f, 1e-3f);
}

// ---------------------------------------------------------------- Move

/// The scene fields of a Move.
struct MoveFields {
    float TrahsHold = 0;
    bool isMoving = false;
    Vec3 targetPosition;
    float speed = 0;
    bool isRotating = false;
    Vec3 targetRotation;
    float speedRotation = 0;
};

struct MoveCase {
    std::string name;
    MoveFields fields;
    Vec3 start;  ///< world position at scene start (z: drawing order)
    Vec3 startEuler;
    double timeScale = 1;
    /// Put there after the first frame, as something else would move the object.
    std::optional<Vec3> shiftTo;
    std::vector<std::pair<int, Vec3>> positions;  ///< frame number -> position after it
    std::vector<std::pair<int, Vec3>> eulers;     ///< frame number -> Euler angles after it
};

MoveFields moveFields(float tolerance, bool moving, Vec3 target, float speed, bool rotating = false,
                      Vec3 targetRotation = {}, float speedRotation = 0) {
    return {tolerance, moving, target, speed, rotating, targetRotation, speedRotation};
}

class MoveTest : public MotionTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, StepsAndLoops) {
    const MoveCase& c = GetParam();
    GameObject& o = engine.createObject("Mover");
    o.setPosition3(c.start);
    o.setLocalEuler(c.startEuler);
    Move& m = o.addComponent<Move>();
    m.TrahsHold = c.fields.TrahsHold;
    m.isMoving = c.fields.isMoving;
    m.targetPosition = c.fields.targetPosition;
    m.speed = c.fields.speed;
    m.isRotating = c.fields.isRotating;
    m.targetRotation = c.fields.targetRotation;
    m.speedRotation = c.fields.speedRotation;
    engine.setTimeScale(c.timeScale);
    int frame = 0;
    auto runTo = [&](int n) {
        while (frame < n) {
            frames(1);
            ++frame;
            if (frame == 1 && c.shiftTo) o.setPosition3(*c.shiftTo);
        }
    };
    for (const auto& [n, p] : c.positions) {
        runTo(n);
        SCOPED_TRACE("position after frame " + std::to_string(n));
        expectVec(o.position3(), p);
    }
    for (const auto& [n, e] : c.eulers) {
        runTo(n);
        SCOPED_TRACE("angles after frame " + std::to_string(n));
        expectVec(o.localEuler(), e);
    }
    expectVec(m.startPosition, c.start);
    expectVec(m.startRotation, c.startEuler);
    EXPECT_GE(m.TrahsHold, 0.15f);  // no Move is ever closer than 0.15 m (or units of angle)
}

const float kTenth = std::sin(0.1f), kTenthCos = std::cos(0.1f);

INSTANTIATE_TEST_SUITE_P(
    Frames, MoveTest,
    ::testing::Values(
        // 1 m a frame toward x = 3: it lands on the target in frame 3 and is put back then.
        MoveCase{"LandsOnTheTargetAndJumpsBackInThatFrame",
                 moveFields(0.15f, true, {3, 0, 0}, 60),
                 {0, 0, 0},
                 {},
                 1,
                 {},
                 {{1, {1, 0, 0}}, {2, {2, 0, 0}}, {3, {0, 0, 0}}, {4, {1, 0, 0}}}},
        MoveCase{"ReachedInOneStep",
                 moveFields(0.15f, true, {1, 2, 0}, 600),
                 {0, 0, 0},
                 {},
                 1,
                 {},
                 {{1, {0, 0, 0}}}},
        MoveCase{"StraightLineTowardTheTarget",
                 moveFields(0.15f, true, {30, 40, 2}, 30),
                 {0, 0, 2},
                 {},
                 1,
                 {},
                 {{1, {0.3f, 0.4f, 2}}, {10, {3.0f, 4.0f, 2}}}},
        // A tolerance of 0 counts as 0.15: 0.1 m a frame, put back at 0.9 m (0.1 short).
        MoveCase{"ToleranceBelowTheFloorIsRaised",
                 moveFields(0.0f, true, {1, 0, 0}, 6),
                 {0, 0, 0},
                 {},
                 1,
                 {},
                 {{8, {0.8f, 0, 0}}, {9, {0, 0, 0}}}},
        MoveCase{"FrozenPositionStaysStill",
                 moveFields(0.15f, true, {3, 0, 0}, 60),
                 {1, 1, 0},
                 {},
                 0,
                 {},
                 {{30, {1, 1, 0}}}},
        // Speed 0: it stays where something put it, unless that lies within the tolerance
        // of the target on every axis (each strictly), when it is put at its start.
        MoveCase{"StillOutsideTheTolerance",
                 moveFields(0.25f, true, {1, 1, 0}, 0),
                 {0, 0, 0},
                 {},
                 1,
                 Vec3{0.5f, 0.5f, 0},
                 {{3, {0.5f, 0.5f, 0}}}},
        MoveCase{"ExactlyAtTheToleranceIsOutside",
                 moveFields(0.25f, true, {1, 1, 0}, 0),
                 {0, 0, 0},
                 {},
                 1,
                 Vec3{0.75f, 1, 0},
                 {{3, {0.75f, 1, 0}}}},
        MoveCase{"WithinOnEachAxisIsPutAtTheStart",
                 moveFields(0.25f, true, {1, 1, 0}, 0),
                 {0, 0, 0},
                 {},
                 1,
                 Vec3{0.8f, 0.8f, 0},  // 0.28 m away, but 0.2 on each axis
                 {{2, {0, 0, 0}}}},
        MoveCase{"TheDrawingOrderAxisCountsToo",
                 moveFields(0.25f, true, {1, 1, 0}, 0),
                 {0, 0, 0},
                 {},
                 1,
                 Vec3{1, 1, 3},
                 {{3, {1, 1, 3}}}},
        // Angles (0, 0, 1) toward (0, 0, 6): the same direction, the length 1 a frame.
        MoveCase{"AnglesLengthStepsOneAFrame",
                 moveFields(0.15f, false, {}, 0, true, {0, 0, 6}, 1),
                 {},
                 {0, 0, 1},
                 1,
                 {},
                 {},
                 {{1, {0, 0, 2}}, {4, {0, 0, 5}}, {5, {0, 0, 1}}}},
        MoveCase{"AnglesLengthStepsWhileFrozen",
                 moveFields(0.15f, false, {}, 0, true, {0, 0, 6}, 1),
                 {},
                 {0, 0, 1},
                 0,
                 {},
                 {},
                 {{2, {0, 0, 3}}}},
        // Direction (10, 0, 0) toward (0, 10, 0) at 6 rad/s: 0.1 rad a frame, length kept.
        MoveCase{"AnglesDirectionTurnsBySpeedTimesFrameTime",
                 moveFields(0.15f, false, {}, 0, true, {0, 10, 0}, 6),
                 {},
                 {10, 0, 0},
                 1,
                 {},
                 {},
                 {{1, {10 * kTenthCos, 10 * kTenth, 0}}}},
        MoveCase{"AnglesDirectionStaysWhileFrozen",
                 moveFields(0.15f, false, {}, 0, true, {0, 10, 0}, 6),
                 {},
                 {10, 0, 0},
                 0,
                 {},
                 {},
                 {{5, {10, 0, 0}}}},
        // Both loops: the position jumps back in frame 3, the angles in frame 5.
        MoveCase{"BothLoopsJumpBackEachOnItsOwn",
                 moveFields(0.15f, true, {3, 0, 0}, 60, true, {0, 0, 6}, 1),
                 {0, 0, 0},
                 {0, 0, 1},
                 1,
                 {},
                 {{3, {0, 0, 0}}, {5, {2, 0, 0}}},
                 {{5, {0, 0, 1}}}}),
    [](const auto& p) { return p.param.name; });

TEST(RotateTowards, LandsOnTheTargetDirectionAndTurnsAboutTheirPlane) {
    // Within the step it lands on the direction exactly; the length moves by at most 1.
    expectVec(rotateTowards({5, 0, 0}, {0, 0, 9}, 2.0f, 1.0f), {0, 0, 6});
    expectVec(rotateTowards({5, 0, 0}, {0, 0, 5.5f}, 2.0f, 1.0f), {0, 0, 5.5f});
    // Opposite directions still turn (about some axis at right angles).
    const Vec3 half = rotateTowards({1, 0, 0}, {-1, 0, 0}, kPi / 2, 0.0f);
    EXPECT_NEAR(half.x, 0.0f, 1e-5f);
    EXPECT_NEAR(half.length(), 1.0f, 1e-5f);
    // From no length it moves straight toward the target.
    expectVec(rotateTowards({0, 0, 0}, {0, 3, 0}, 1.0f, 1.0f), {0, 1, 0});
}

// ---------------------------------------------------------------- Rotatcam

struct DragCase {
    std::string name;
    float sensitivity = 0;
    double timeScale = 1;
    /// Canvas positions (y down) frame by frame while held; empty: the pointer is not held.
    std::vector<Vec2> held;
    int idleFrames = 0;
    float degrees = 0;  ///< total turn about the local y axis
};

class RotatcamTest : public MotionTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(RotatcamTest, TurnsAboutItsYAxis) {
    const DragCase& c = GetParam();
    GameObject& stand = engine.createObject("Turntable");
    Rotatcam& turner = stand.addComponent<Rotatcam>();
    turner.sensitivity = c.sensitivity;
    turner.rotation = {5, 5, 5};  // reset at scene start
    engine.setTimeScale(c.timeScale);
    for (std::size_t i = 0; i < c.held.size(); ++i) {
        InputEvent e;
        e.type = i == 0 ? InputEvent::Type::PointerDown : InputEvent::Type::PointerMove;
        e.position = c.held[i];
        engine.input().queue(e);
        frames(1);
    }
    if (!c.held.empty()) {
        InputEvent up;
        up.type = InputEvent::Type::PointerUp;
        up.position = c.held.back();
        engine.input().queue(up);
    }
    frames(c.idleFrames);
    expectTurn(stand, kY, c.degrees);
    EXPECT_EQ(turner.rotation.x, 0.0f);
    EXPECT_EQ(turner.rotation.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RotatcamTest,
    ::testing::Values(
        // The frame the pointer goes down turns nothing; then 10 right and 10 down cancel.
        DragCase{"RightAndDownCancel", 0.5f, 1, {{600, 300}, {610, 310}}, 0, 0},
        DragCase{"RightAndUpTurnNegative", 0.5f, 1, {{600, 300}, {610, 290}}, 0, -10},
        DragCase{"LeftTurnsPositive", 0.25f, 1, {{600, 300}, {580, 300}, {560, 300}}, 0, 10},
        DragCase{"DownTurnsPositive", 1.0f, 1, {{100, 100}, {100, 104}}, 0, 4},
        DragCase{"DragsWhileFrozen", 0.5f, 0, {{600, 300}, {610, 290}}, 0, -10},
        DragCase{"IdlesSensitivityAFrame", 0.5f, 1, {}, 12, 6},
        DragCase{"IdlesWhileFrozen", 0.5f, 0, {}, 12, 6},
        // After a release it idles on from where the drag left it.
        DragCase{"IdlesAfterADrag", 1.0f, 1, {{600, 300}, {620, 300}}, 3, -17}),
    [](const auto& p) { return p.param.name; });

TEST_F(MotionTest, EachDragStartsFromWhereThePointerWentDown) {
    GameObject& stand = engine.createObject("Turntable");
    stand.addComponent<Rotatcam>().sensitivity = 1.0f;
    auto pointer = [&](InputEvent::Type type, Vec2 at) {
        InputEvent e;
        e.type = type;
        e.position = at;
        engine.input().queue(e);
        frames(1);
    };
    pointer(InputEvent::Type::PointerDown, {100, 100});
    pointer(InputEvent::Type::PointerMove, {110, 100});  // -10
    pointer(InputEvent::Type::PointerUp, {110, 100});    // idle +1
    // Far away: the new press is the reference, not where the last drag ended.
    pointer(InputEvent::Type::PointerDown, {900, 600});
    pointer(InputEvent::Type::PointerMove, {895, 600});  // +5
    expectTurn(stand, kY, -4);
}

}  // namespace
}  // namespace hr::test
