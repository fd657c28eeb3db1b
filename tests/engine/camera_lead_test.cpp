// The following camera's look-ahead: none at rest, ahead of the truck the way it goes and
// further with speed (up to its cap), eased in and out instead of at once, and no swing
// when the truck is put somewhere else (a retry) or the game is paused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/route.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/kits_fixture.h"

namespace hr::test {
namespace {

class CameraLeadTest : public KitsFixture {
  protected:
    void SetUp() override {
        KitsFixture::SetUp();
        camera().lead = 1.0f;
        camera().maxLead = 10.0f;
        camera().leadEase = 0.3f;
        truckBody().setLinearDrag(0.0f);
    }
    Camera& camera() { return *object("MainCamera").getComponent<Camera>(); }
    /// The look-ahead: where the camera looks less where the truck is.
    Vec2 lead() { return object("MainCamera").position() - truck().position(); }
    /// Drives the truck at `velocity` for `n` frames; the largest change of the look-ahead
    /// from one frame to the next.
    float roll(Vec2 velocity, int n) {
        float step = 0.0f;
        Vec2 last = lead();
        for (int i = 0; i < n; ++i) {
            truckBody().setVelocity(velocity);
            frames(1);
            step = std::max(step, (lead() - last).length());
            last = lead();
        }
        return step;
    }
};

TEST_F(CameraLeadTest, AtRestTheCameraLooksAtTheTruck) {
    frames(60);
    EXPECT_NEAR(lead().length(), 0.0f, 1e-3f);
}

TEST_F(CameraLeadTest, LeadsTheWayTheTruckGoesFurtherWithSpeed) {
    struct Case {
        Vec2 velocity;
        float ahead;  ///< metres, once settled
    };
    const Case cases[] = {
        {{4.0f, 0.0f}, 4.0f},     // east, slowly
        {{0.0f, 8.0f}, 8.0f},     // north, faster
        {{-6.0f, -6.0f}, 8.49f},  // south-west
        {{20.0f, 0.0f}, 10.0f},   // fast: no further than the cap
    };
    for (const Case& c : cases) {
        // Facing the way it goes (the tyres would take a sideways push away).
        truck().setRotation(std::atan2(c.velocity.y, c.velocity.x) * kRadToDeg);
        roll(c.velocity, 150);
        const Vec2 way = c.velocity * (1.0f / c.velocity.length());
        const Vec2 l = lead();
        EXPECT_NEAR(l.dot(way), c.ahead, 0.6f) << c.velocity.x << "," << c.velocity.y;
        EXPECT_NEAR(l.dot(Vec2{-way.y, way.x}), 0.0f, 0.3f) << "sideways";
    }
}

TEST_F(CameraLeadTest, EasesInAndOutWithoutAJump) {
    frames(10);
    // Setting off at 10 m/s: the view swings ahead over frames, not in one.
    float step = roll({10.0f, 0.0f}, 6);
    EXPECT_LT(lead().x, 5.0f) << "at once";
    EXPECT_GT(lead().x, 0.5f) << "not at all";
    step = std::max(step, roll({10.0f, 0.0f}, 120));
    EXPECT_NEAR(lead().x, 10.0f, 0.6f);
    // Stopping: the view comes back over frames too.
    step = std::max(step, roll({0.0f, 0.0f}, 6));
    EXPECT_GT(lead().x, 3.0f) << "snapped back";
    step = std::max(step, roll({0.0f, 0.0f}, 120));
    EXPECT_NEAR(lead().length(), 0.0f, 0.3f);
    // No frame moves the look-ahead by more than a small part of the way.
    EXPECT_LT(step, 2.0f);
}

TEST_F(CameraLeadTest, APutTruckOrAPauseDoesNotSwingTheView) {
    roll({10.0f, 0.0f}, 120);
    const Vec2 before = lead();
    // Paused: the truck stands, the view stays where it was.
    engine.setTimeScale(0.0);
    frames(30);
    EXPECT_NEAR((lead() - before).length(), 0.0f, 1e-3f);
    engine.setTimeScale(1.0);
    // Put back at the start of the level, standing: no look-ahead towards the jump.
    truckBody().setVelocity({0.0f, 0.0f});
    truck().setPosition({-400.0f, 300.0f});
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_LT(lead().length(), before.length() + 0.5f) << "frame " << i;
        EXPECT_LE(lead().dot(Vec2{-1.0f, 0.0f}), 0.5f) << "leads towards the jump, frame " << i;
    }
}

TEST_F(CameraLeadTest, AlongARoadTheViewLeansTowardsItsNextTurn) {
    // A road east for 60 m, then north: the truck drives east on it, far from the yard.
    const Vec2 start{0.0f, -3000.0f};
    GameObject& road = engine.createObject("Road");
    road.addComponent<Route>().points = {start, start + Vec2{60.0f, 0.0f}, start + Vec2{60.0f, 60.0f}};
    struct Case {
        bool onRoad;
        Vec2 velocity;
        float upAtLeast, upAtMost;  ///< metres of the look-ahead to the north
        float eastAtLeast;          ///< and to the east (negative: west)
    };
    const Case cases[] = {
        {true, {10.0f, 0.0f}, 2.0f, 8.0f, 4.0f},      // the turn is 20 m on: the view leans north
        {false, {10.0f, 0.0f}, -0.3f, 0.3f, 9.4f},    // without the road: straight ahead
        {true, {-10.0f, 0.0f}, -0.3f, 0.3f, -10.6f},  // going back along it: the way it goes
    };
    for (const Case& c : cases) {
        camera().roads.clear();
        if (c.onRoad) camera().roads.push_back(&road);
        const Vec2 way = c.velocity * (1.0f / c.velocity.length());
        // Settle 40 m along the road, 20 m before its turn, going the case's way.
        truck().setRotation(std::atan2(way.y, way.x) * kRadToDeg);
        truck().setPosition(start + Vec2{40.0f, 0.0f} - way * 20.0f);
        roll(c.velocity, 120);
        const Vec2 l = lead();
        EXPECT_GE(l.y, c.upAtLeast) << "on road " << c.onRoad << ", going " << c.velocity.x;
        EXPECT_LE(l.y, c.upAtMost) << "on road " << c.onRoad << ", going " << c.velocity.x;
        if (c.eastAtLeast >= 0.0f)
            EXPECT_GE(l.x, c.eastAtLeast) << "on road " << c.onRoad;
        else
            EXPECT_LE(l.x, c.eastAtLeast + 1.2f) << "on road " << c.onRoad;
        EXPECT_LE(l.length(), camera().maxLead + 0.01f);
    }
}

TEST_F(CameraLeadTest, WithoutALeadTheCameraSitsOnItsObject) {
    camera().lead = 0.0f;
    roll({12.0f, 0.0f}, 60);
    EXPECT_NEAR(lead().length(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace hr::test
