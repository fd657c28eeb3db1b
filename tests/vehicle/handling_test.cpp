// How each garage truck answers its driver on each road surface, as the mission scenes set it
// up: the bounds of a truck that feels right, written as the table's limits. A truck that
// answers late, coasts on for ever, stops too long or turns too tight or too wide to aim
// falls outside them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "garage/garage.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"

namespace hr::test {
namespace {

constexpr int kTrucks = 5;
constexpr float kWalk = 1.5f;  ///< m/s, a walking pace
constexpr float kTwenty = 20.0f / 3.6f;

/// What one truck did on one surface.
struct Response {
    float firstMove = 0.0f;     ///< m/s after five frames of full throttle from a standstill
    float toTwenty = 0.0f;      ///< seconds from a standstill to 20 km/h
    float stopping = 0.0f;      ///< metres from cruising speed on full brake
    float coastToWalk = 0.0f;   ///< seconds from cruising speed to a walking pace, no pedal
    float walkRadius = 0.0f;    ///< metres, full lock at a walking pace
    float cruiseRadius = 0.0f;  ///< metres, full lock at cruising speed
    float tapTurn = 0.0f;       ///< degrees the heading turns after a 0.15 s tap at cruising speed
};

/// The limits of one surface.
struct Surface {
    const char* scene;
    float firstMoveAtLeast;
    float toTwentyAtMost;
    float stoppingAtMost;
    float coastAtMost;
    float walkRadius[2];
    float cruiseRadius[2];
    float tapTurn[2];
};

// Snow and rain lower the grip and the brakes (their scenes set grip and brakeDeceleration),
// so they may take longer to get going and to stop; a tap still aims on every surface.
const Surface kSurfaces[] = {
    {"DayMode", 0.5f, 0.9f, 8.0f, 5.0f, {1.5f, 8.0f}, {10.0f, 28.0f}, {3.0f, 15.0f}},
    {"RainyMode", 0.45f, 1.1f, 13.0f, 5.0f, {1.5f, 8.0f}, {10.0f, 30.0f}, {3.0f, 15.0f}},
    {"SnowMode", 0.4f, 1.3f, 24.0f, 5.0f, {1.5f, 8.0f}, {10.0f, 34.0f}, {3.0f, 15.0f}},
};

class Handling {
  public:
    explicit Handling(const char* scene, int vehicle) : vehicle_(vehicle) {
        app::installModules(engine_);
        std::string error;
        EXPECT_TRUE(engine_.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/../scenes", error)) << error;
        Garage::_index = vehicle;
        EXPECT_TRUE(engine_.loadScene(scene));
        engine_.runFrame(Engine::kFixedStep);
        truck_ = engine_.activeScene()->find("Trucks/Truck" + std::to_string(vehicle));
        if (truck_ != nullptr) {
            body_ = truck_->getComponent<Rigidbody>();
            controller_ = truck_->getComponent<VehicleController>();
        }
    }
    ~Handling() { Garage::_index = 0; }
    bool ready() const { return body_ != nullptr && controller_ != nullptr; }
    float cruise() const { return controller_->topSpeed * 0.7f; }

    Response measure() {
        Response r;
        place(0.0f);
        controller_->drive({1.0f, 0.0f, 0.0f});
        steps(5);
        r.firstMove = controller_->forwardSpeed();
        r.toTwenty = 5.0f / 60.0f;
        for (int i = 0; i < 600 && controller_->forwardSpeed() < kTwenty; ++i, r.toTwenty += 1.0f / 60.0f)
            steps(1);

        place(cruise());
        controller_->drive({-1.0f, 0.0f, 0.0f});
        for (int i = 0; i < 900 && controller_->forwardSpeed() > 0.05f; ++i) steps(1);
        r.stopping = truck_->position().x;

        place(cruise());
        controller_->drive({0.0f, 0.0f, 0.0f});
        for (int i = 0; i < 1800 && controller_->forwardSpeed() > kWalk; ++i, r.coastToWalk += 1.0f / 60.0f)
            steps(1);

        r.walkRadius = radiusAt(kWalk);
        r.cruiseRadius = radiusAt(cruise());

        place(cruise());
        controller_->drive({0.0f, 1.0f, 0.0f});
        steps(9);
        controller_->drive({0.0f, 0.0f, 0.0f});
        steps(60);
        r.tapTurn = -truck_->rotation();
        controller_->release();
        return r;
    }

  private:
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine_.runFrame(Engine::kFixedStep);
    }
    /// Far from the level, facing east at `speed`.
    void place(float speed) {
        truck_->setPosition({0.0f, -3000.0f});
        truck_->setRotation(0.0f);
        body_->setLinearDrag(0.0f);
        body_->setAngularVelocity(0.0f);
        body_->setVelocity({speed, 0.0f});
        steps(1);
    }
    /// Full lock right at `speed` (the throttle keeping it), measured over a settled second:
    /// the way the truck goes turns by `turned` while it covers `path`.
    float radiusAt(float speed) {
        place(speed);
        float path = 0.0f;
        float turned = 0.0f;
        float lastGoing = 0.0f;
        for (int i = 0; i < 180; ++i) {
            const float along = controller_->forwardSpeed();
            const float throttle = std::clamp((speed - along) * 2.0f, -0.3f, 1.0f);
            controller_->drive({throttle, 1.0f, 0.0f});
            const Vec2 before = truck_->position();
            steps(1);
            const Vec2 v = body_->velocity();
            const float going = std::atan2(v.y, v.x);
            if (i >= 120) {
                path += (truck_->position() - before).length();
                float d = going - lastGoing;
                while (d > 3.14159265f) d -= 6.2831853f;
                while (d < -3.14159265f) d += 6.2831853f;
                turned += std::abs(d);
            }
            lastGoing = going;
        }
        return turned > 0.0f ? path / turned : 1e9f;
    }

    Engine engine_;
    int vehicle_;
    GameObject* truck_ = nullptr;
    Rigidbody* body_ = nullptr;
    VehicleController* controller_ = nullptr;
};

class HandlingTest : public ::testing::TestWithParam<Surface> {};

TEST_P(HandlingTest, EveryTruckAnswersWithinTheLimits) {
    const Surface& s = GetParam();
    float lastCruiseRadius = 0.0f;
    for (int vehicle = 0; vehicle < kTrucks; ++vehicle) {
        Handling h(s.scene, vehicle);
        ASSERT_TRUE(h.ready()) << s.scene << " truck " << vehicle;
        const Response r = h.measure();
        const std::string who = std::string(s.scene) + " truck " + std::to_string(vehicle);
        std::printf(
            "%s: first move %.2f m/s, 20 km/h in %.2f s, stop %.1f m, coast %.1f s, radius %.1f m walking "
            "and %.1f m at %.1f m/s, tap %.1f deg\n",
            who.c_str(), r.firstMove, r.toTwenty, r.stopping, r.coastToWalk, r.walkRadius, r.cruiseRadius,
            h.cruise(), r.tapTurn);
        EXPECT_GE(r.firstMove, s.firstMoveAtLeast) << who << ": the throttle answers late";
        EXPECT_LE(r.toTwenty, s.toTwentyAtMost) << who << ": slow to 20 km/h";
        EXPECT_LE(r.stopping, s.stoppingAtMost) << who << ": long to stop from " << h.cruise() << " m/s";
        EXPECT_GT(r.stopping, 1.0f) << who << ": stops at once";
        EXPECT_LE(r.coastToWalk, s.coastAtMost) << who << ": coasts on";
        EXPECT_GE(r.coastToWalk, 1.5f) << who << ": stops dead without the brake";
        EXPECT_GE(r.walkRadius, s.walkRadius[0]) << who;
        EXPECT_LE(r.walkRadius, s.walkRadius[1]) << who;
        EXPECT_GE(r.cruiseRadius, s.cruiseRadius[0]) << who << ": twitchy at cruising speed";
        EXPECT_LE(r.cruiseRadius, s.cruiseRadius[1]) << who << ": cannot make a bend";
        EXPECT_GE(r.tapTurn, s.tapTurn[0]) << who << ": a tap hardly turns";
        EXPECT_LE(r.tapTurn, s.tapTurn[1]) << who << ": a tap turns too far";
        // A heavier truck is no quicker to turn than the lighter one before it.
        EXPECT_GE(r.cruiseRadius, lastCruiseRadius * 0.98f) << who;
        lastCruiseRadius = r.cruiseRadius;
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, HandlingTest, ::testing::ValuesIn(kSurfaces),
                         [](const auto& row) { return std::string(row.param.scene); });

/// The garage's figure in row `row` of truck `vehicle`'s panel ("90 km/h" gives 90).
float garageFigure(Engine& engine, int vehicle, int row) {
    const std::string path =
        "Canvas/Specs" + std::to_string(vehicle) + "/Row" + std::to_string(row) + "Value";
    GameObject* o = engine.activeScene()->find(path);
    const Text* text = o != nullptr ? o->getComponent<Text>() : nullptr;
    EXPECT_NE(text, nullptr) << path;
    return text != nullptr ? std::stof(text->text()) : 0.0f;
}

TEST(GarageFiguresTest, EachTruckDrivesAsItsFiguresSay) {
    Engine garage;
    app::installModules(garage);
    std::string error;
    ASSERT_TRUE(garage.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/../scenes", error)) << error;
    ASSERT_TRUE(garage.loadScene("Garage"));
    float lastTop = 0.0f;
    float lastTurn = 1e9f;
    float lastPush = 1e9f;
    for (int vehicle = 0; vehicle < kTrucks; ++vehicle) {
        const float speedFigure = garageFigure(garage, vehicle, 1);
        const float power = garageFigure(garage, vehicle, 2);
        const float weight = garageFigure(garage, vehicle, 3);
        Engine day;
        app::installModules(day);
        ASSERT_TRUE(day.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/../scenes", error)) << error;
        ASSERT_TRUE(day.loadScene("DayMode"));
        GameObject* truck = day.activeScene()->find("Trucks/Truck" + std::to_string(vehicle));
        ASSERT_NE(truck, nullptr);
        const auto* c = truck->getComponent<VehicleController>();
        ASSERT_NE(c, nullptr);
        // The speed figure is the same scale of the top speed for every truck (within 5 %).
        const float scale = speedFigure / c->topSpeed;
        EXPECT_NEAR(scale, 5.5f, 5.5f * 0.05f)
            << "truck " << vehicle << ": " << speedFigure << " for " << c->topSpeed;
        EXPECT_GT(c->topSpeed, lastTop) << "truck " << vehicle << " is no faster than the one before";
        // Heavier is slower to turn; less power for its weight is slower off the line.
        EXPECT_LT(c->turnRateAt(c->topSpeed * 0.7f), lastTurn)
            << "truck " << vehicle << " (" << weight << " t)";
        EXPECT_LE(c->pushAt(0.0f), lastPush) << "truck " << vehicle << " (" << power / weight << " hp/t)";
        lastTop = c->topSpeed;
        lastTurn = c->turnRateAt(c->topSpeed * 0.7f);
        lastPush = c->pushAt(0.0f);
    }
}

}  // namespace
}  // namespace hr::test
