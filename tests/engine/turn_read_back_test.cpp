// A turn made by rotateLocal is read back into Euler angles only when they are next asked
// for. These tests run the same turns and writes on an object while a plain model keeps
// both forms at every step, with reads in some places and none in others, and require the
// object to show the model's angles, its rotation and its tip to the last bit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// One thing done to the object: a turn, a write of the angles or of the world rotation,
/// or a look at it (which the model ignores).
struct Op {
    enum Kind { Turn, SetEuler, SetRotation, Look } kind;
    Vec3 value{};
};

/// Both forms kept at every step, the way the object made them before the read-back waited.
struct Model {
    Vec3 euler;
    Quat turn;
    void apply(const Op& op) {
        switch (op.kind) {
            case Op::Turn:
                turn = (turn * Quat::fromEuler(op.value)).normalized();
                euler = turn.toEuler();
                break;
            case Op::SetEuler:
                euler = op.value;
                turn = euler.x == 0.0f && euler.y == 0.0f ? Quat::axisAngle({0, 0, 1}, euler.z)
                                                          : Quat::fromEuler(euler);
                break;
            case Op::SetRotation:  // under an untipped root parent: the local z is the world's
                apply({Op::SetEuler, {euler.x, euler.y, op.value.x}});
                break;
            case Op::Look:
                break;
        }
    }
};

struct Case {
    const char* name;
    Vec3 start;
    std::vector<Op> ops;
};

class TurnReadBackTest : public EngineFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(TurnReadBackTest, AnglesRotationAndTipFollowEveryTurnAndWrite) {
    const Case& c = GetParam();
    GameObject& object = engine.createObject("Spinner");
    GameObject& child = object.addChild("Blade");
    child.setLocalPosition({2.0f, 0.0f});
    object.setLocalEuler(c.start);
    Model model{c.start, {}};
    model.apply({Op::SetEuler, c.start});
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
        const Op& op = c.ops[i];
        switch (op.kind) {
            case Op::Turn:
                object.rotateLocal(op.value);
                break;
            case Op::SetEuler:
                object.setLocalEuler(op.value);
                break;
            case Op::SetRotation:
                object.setRotation(op.value.x);
                break;
            case Op::Look:
                (void)object.localEuler();
                (void)child.position();
                break;
        }
        model.apply(op);
    }
    const Vec3 got = object.localEuler();
    EXPECT_EQ(got.x, model.euler.x);
    EXPECT_EQ(got.y, model.euler.y);
    EXPECT_EQ(got.z, model.euler.z);
    const Quat& turn = object.localTurn();
    EXPECT_EQ(turn.w, model.turn.w);
    EXPECT_EQ(turn.x, model.turn.x);
    EXPECT_EQ(turn.y, model.turn.y);
    EXPECT_EQ(turn.z, model.turn.z);
    const bool tipped = model.euler.x != 0.0f || model.euler.y != 0.0f;
    EXPECT_EQ(child.turnedOutOfPlane(), tipped);
    if (!tipped) {
        EXPECT_EQ(object.rotation(), model.euler.z);
    }
}

const Op look{Op::Look};
Op turn(float x, float y, float z) {
    return {Op::Turn, {x, y, z}};
}
Op setEuler(float x, float y, float z) {
    return {Op::SetEuler, {x, y, z}};
}
Op setRotation(float degrees) {
    return {Op::SetRotation, {degrees, 0.0f, 0.0f}};
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TurnReadBackTest,
    ::testing::Values(
        Case{"OneTurnReadAtOnce", {}, {turn(0, 0, 12.5f), look}},
        Case{"ManyTurnsReadOnlyAtTheEnd", {}, {turn(0, 0, 7), turn(0, 0, 7), turn(0, 0, 7), turn(0, 0, 7)}},
        Case{"TurnsReadBetween", {}, {turn(0, 0, 7), look, turn(0, 0, 7), look, turn(0, 0, 7)}},
        // A spin about x passes its poles: the rotation, not the angles, carries it on.
        Case{"SpinAboutXPastThePoles", {}, std::vector<Op>(40, turn(5, 0, 0))},
        Case{"SpinAboutYUnderATurn", {0, 0, 30}, {turn(0, 4, 0), turn(0, 4, 0), look, turn(0, 4, 0)}},
        // A write after a turn not yet read: the written angles, not a late read-back of the turn.
        Case{"WriteAfterAnUnreadTurn", {}, {turn(0, 9, 0), setEuler(0, 0, 45)}},
        Case{"TurnAfterAWrite", {}, {setEuler(20, 0, 10), turn(0, 0, 5)}},
        Case{"TurnWriteTurnUnread", {}, {turn(3, 0, 0), setEuler(0, 0, -60), turn(0, 0, 2), turn(0, 0, 2)}},
        // setRotation keeps the tip that the unread turn gave.
        Case{"WorldRotationAfterAnUnreadTip", {}, {turn(15, 0, 0), setRotation(90)}},
        Case{
            "WorldRotationAfterAnUnreadSpin", {0, 0, 10}, {turn(0, 0, 33), setRotation(-20), turn(0, 0, 1)}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hr::test
