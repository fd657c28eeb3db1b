#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/math.h"
#include "platform/traffic/traffic_vehicle.h"
#include "tests/support/kits_fixture.h"

namespace hr::test {
namespace {

class TrafficTest : public KitsFixture {
  protected:
    GameObject& car() { return object("Traffic"); }
    TrafficVehicle& traffic() { return *car().getComponent<TrafficVehicle>(); }
};

TEST_F(TrafficTest, FollowsItsPathAtItsSpeed) {
    frames(60);
    EXPECT_NEAR(car().position().x, 5.0f, 0.2f);
    EXPECT_NEAR(car().position().y, -30.0f, 0.1f);
    frames(60 * 9);  // 40 m east, then turning south
    EXPECT_EQ(traffic().target(), 2u);
    EXPECT_LT(car().position().y, -31.0f);
}

TEST_F(TrafficTest, HaltsAtOnceAndGoesOnFromTheSamePoint) {
    frames(60);
    traffic().setMoving(false);
    const Vec2 stop = car().position();
    const std::size_t target = traffic().target();
    frames(1);
    EXPECT_EQ(car().position(), stop);
    frames(120);
    EXPECT_EQ(car().position(), stop);
    EXPECT_FALSE(traffic().isMoving());

    traffic().setMoving(true);
    frames(1);
    EXPECT_EQ(traffic().target(), target);
    EXPECT_NEAR((car().position() - stop).length(), 5.0f / 60.0f, 0.01f);
    frames(60);
    EXPECT_NEAR(car().position().x, stop.x + 5.0f, 0.3f);
}

TEST_F(TrafficTest, PathWithoutLoopStopsAtItsEnd) {
    traffic().loop = false;
    traffic().waypoints = {{0.0f, -30.0f}, {3.0f, -30.0f}};
    frames(120);
    EXPECT_NEAR(car().position().x, 3.0f, 0.5f);
    EXPECT_LT(car().getComponent<Rigidbody>()->speed(), 0.01f);
}

TEST_F(TrafficTest, RelativePathFollowsItsParentsPlacement) {
    // A crossing placed at (200, 100) and turned a quarter: its car's path, written in the
    // crossing's axes, runs along the world's y.
    GameObject& crossing = engine.createObject("Crossing");
    crossing.setLocalPosition({200.0f, 100.0f});
    crossing.setLocalEuler({0.0f, 0.0f, 90.0f});
    GameObject& car = crossing.addChild("Car");
    car.setLocalEuler({0.0f, 0.0f, 0.0f});
    TrafficVehicle& vehicle = car.addComponent<TrafficVehicle>();
    vehicle.relative = true;
    vehicle.loop = false;
    vehicle.speed = 6.0f;
    vehicle.waypoints = {{12.0f, 0.0f}};
    EXPECT_NEAR(vehicle.waypoint(0).x, 200.0f, 1e-4f);
    EXPECT_NEAR(vehicle.waypoint(0).y, 112.0f, 1e-4f);
    frames(180);
    EXPECT_NEAR(car.position().x, 200.0f, 0.3f);
    EXPECT_NEAR(car.position().y, 112.0f, 0.6f);
}

struct TurnCase {
    const char* name;
    float heading;  ///< degrees, counter-clockwise from east
    float toward;   ///< the bearing of the car's next waypoint, degrees
    float turn;     ///< the short way round: the signed change of heading to make
};

class TurnTest : public TrafficTest, public ::testing::WithParamInterface<TurnCase> {};

// A car turns toward its next waypoint the short way round, also where the two bearings lie
// either side of 180 degrees (the long way would swing it through a full circle).
TEST_P(TurnTest, ACarTurnsTheShortWayToItsWaypoint) {
    const TurnCase& c = GetParam();
    GameObject& car = engine.createObject("Turner");
    car.setPosition({500.0f, 500.0f});
    car.setRotation(c.heading);
    TrafficVehicle& vehicle = car.addComponent<TrafficVehicle>();
    vehicle.loop = false;
    vehicle.speed = 2.0f;
    vehicle.turnRate = 90.0f;
    vehicle.waypoints = {Vec2{500.0f, 500.0f} + Vec2{60.0f, 0.0f}.rotated(c.toward)};
    float previous = c.heading;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // Each frame a step of at most 90 degrees/s the short way, never past the bearing.
        const float step = signedDegrees(car.rotation() - previous);
        EXPECT_LE(std::abs(step), 90.0f / 60.0f + 1e-3f) << "frame " << i;
        EXPECT_GE(step * c.turn, -0.05f) << "frame " << i << ": turned the long way";
        previous = car.rotation();
    }
    EXPECT_NEAR(signedDegrees(car.rotation() - c.heading), c.turn, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Bearings, TurnTest,
                         ::testing::Values(TurnCase{"LeftAcrossTheBack", 170.0f, -170.0f, 20.0f},
                                           TurnCase{"RightAcrossTheBack", -170.0f, 170.0f, -20.0f},
                                           TurnCase{"FromOnePastAHalfTurn", 190.0f, 160.0f, -30.0f},
                                           TurnCase{"RightAcrossEast", 10.0f, -10.0f, -20.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hr::test
