// How an object turned in 3D is seen from above: the ground point of each of its own points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace hr::test {
namespace {

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

struct ProjectionCase {
    std::string name;
    Vec3 euler;
    Vec2 local;
    Vec2 seen;
};

class ProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionTest, PointOfATurnedShapeSeenFromAbove) {
    const ProjectionCase& c = GetParam();
    expectPoint(projectFromAbove(Quat::fromEuler(c.euler), c.local), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, ProjectionTest,
    ::testing::Values(ProjectionCase{"Flat", {0, 0, 0}, {1, 2}, {1, 2}},
                      ProjectionCase{"AboutZIsATurnOnScreen", {0, 0, 90}, {1, 2}, {-2, 1}},
                      ProjectionCase{"NinetyAboutXFlattensAlongY", {90, 0, 0}, {1, 2}, {1, 0}},
                      ProjectionCase{"SixtyAboutXHalvesY", {60, 0, 0}, {1, 2}, {1, 1}},
                      ProjectionCase{"NinetyAboutYFlattensAlongX", {0, 90, 0}, {1, 2}, {0, 2}},
                      ProjectionCase{"HalfTurnAboutYMirrorsX", {0, 180, 0}, {1, 2}, {-1, 2}},
                      // z first: the shape's x axis turns to the screen's y, which x then tips.
                      ProjectionCase{"AboutZThenX", {90, 0, 90}, {1, 0}, {0, 0}},
                      ProjectionCase{"AboutZThenY", {0, 90, 90}, {1, 0}, {0, 1}}),
    [](const auto& p) { return p.param.name; });

class TurnedObjectTest : public ::testing::Test {
  protected:
    void SetUp() override { app::installModules(engine); }
    Engine engine;
};

TEST_F(TurnedObjectTest, ChildrenFollowTheirParentsTip) {
    // A crane at (10, 0) heading 90 degrees (its jib along the screen's y), swung 60
    // degrees about its own y axis: the jib, along its x, is seen at half its length.
    GameObject& crane = engine.createObject("Crane");
    crane.setLocalPosition({10, 0});
    crane.setLocalEuler({0, 0, 90});
    crane.rotateLocal({0, 60, 0});
    GameObject& hook = crane.addChild("Hook");
    hook.setLocalPosition({8, 0});
    expectPoint(hook.position(), {10, 4});
    expectPoint(crane.toWorld({8, 0}), {10, 4});
    // Across the jib (its y) nothing shortens.
    expectPoint(crane.toWorld({0, 3}), {7, 0});
    EXPECT_NEAR(crane.rotation(), 90.0f, 1e-3f);
    // A grandchild follows the tip too.
    GameObject& block = hook.addChild("Block");
    block.setLocalPosition({2, 0});
    expectPoint(block.position(), {10, 5});
    // Setting a world position under a tipped parent lands there.
    hook.setPosition({10, 2});
    expectPoint(hook.position(), {10, 2});
    EXPECT_NEAR(hook.localPosition().x, 4.0f, 1e-4f);
}

TEST_F(TurnedObjectTest, FlatObjectsKeepTheirPlainTurnsAndPositions) {
    GameObject& base = engine.createObject("Base");
    base.setLocalPosition({3, 4});
    base.setLocalEuler({0, 0, 370});
    GameObject& child = base.addChild("Child");
    child.setLocalPosition({1, 0});
    child.setLocalEuler({0, 0, -20});
    EXPECT_FALSE(child.turnedOutOfPlane());
    EXPECT_EQ(child.rotation(), 350.0f);
    expectPoint(child.position(), Vec2{3, 4} + Vec2{1, 0}.rotated(370));
}

TEST_F(TurnedObjectTest, EulerAnglesReportTheTurnsMade) {
    GameObject& o = engine.createObject("Spinner");
    o.rotateLocal({0, 30, 0});
    o.rotateLocal({0, 15, 0});
    EXPECT_NEAR(o.localEuler().y, 45.0f, 1e-3f);
    o.rotateLocal({0, -90, 0});
    EXPECT_NEAR(o.localEuler().y, 315.0f, 1e-3f);
    // Euler angles set and read back, then a turn about x on top: x 10 + 20.
    o.setLocalEuler({10, 0, 0});
    o.rotateLocal({20, 0, 0});
    EXPECT_NEAR(o.localEuler().x, 30.0f, 1e-3f);
    EXPECT_NEAR(o.localEuler().y, 0.0f, 1e-3f);
    EXPECT_NEAR(o.localEuler().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace hr::test
