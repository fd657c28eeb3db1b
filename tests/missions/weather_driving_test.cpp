// The same garage truck on the three delivery roads, as their scenes set it up: on the wet
// road it slides more and stops later than on a dry day, on snow more and later still.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/app.h"
#include "garage/garage.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace hr::test {
namespace {

struct Road {
    const char* scene;
    float stoppingDistance = 0.0f;  ///< metres from 15 m/s on full brake
    float slip = 0.0f;              ///< degrees between the heading and the way it goes, in a turn
};

class WeatherDrivingTest : public ::testing::TestWithParam<int> {
  protected:
    /// Drives truck `vehicle` of `scene` far from the level: a stop from 15 m/s, then a
    /// half-second full turn at 14 m/s.
    Road drive(const char* scene, int vehicle) {
        Road road{scene};
        Engine engine;
        app::installModules(engine);
        std::string error;
        EXPECT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/../scenes", error)) << error;
        Garage::_index = vehicle;
        EXPECT_TRUE(engine.loadScene(scene));
        engine.runFrame(Engine::kFixedStep);
        GameObject* truck = engine.activeScene()->find("Trucks/Truck" + std::to_string(vehicle));
        EXPECT_NE(truck, nullptr);
        if (truck == nullptr) return road;
        EXPECT_TRUE(truck->activeInScene()) << scene;
        auto* body = truck->getComponent<Rigidbody>();
        auto* controller = truck->getComponent<VehicleController>();
        auto place = [&](float speed) {
            truck->setPosition({0.0f, -3000.0f});
            truck->setRotation(0.0f);
            body->setLinearDrag(0.0f);
            body->setAngularVelocity(0.0f);
            body->setVelocity({speed, 0.0f});
        };
        place(15.0f);
        controller->drive({-1.0f, 0.0f, 0.0f});
        for (int i = 0; i < 600 && controller->forwardSpeed() > 0.3f; ++i)
            engine.runFrame(Engine::kFixedStep);
        road.stoppingDistance = truck->position().x;
        place(14.0f);
        controller->drive({0.6f, 1.0f, 0.0f});
        for (int i = 0; i < 30; ++i) engine.runFrame(Engine::kFixedStep);
        const Vec2 v = body->velocity();
        const float going = std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
        float slip = going - truck->rotation();
        while (slip > 180.0f) slip -= 360.0f;
        while (slip < -180.0f) slip += 360.0f;
        road.slip = std::abs(slip);
        controller->release();
        Garage::_index = 0;
        return road;
    }
};

TEST_P(WeatherDrivingTest, SnowSlidesAndStopsLaterThanRainAndRainThanADryDay) {
    const int vehicle = GetParam();
    const Road day = drive("DayMode", vehicle);
    const Road rain = drive("RainyMode", vehicle);
    const Road snow = drive("SnowMode", vehicle);
    // Each road a clear step from the one before: more than a tenth further to stop.
    EXPECT_GT(rain.stoppingDistance, day.stoppingDistance * 1.1f) << "truck " << vehicle;
    EXPECT_GT(snow.stoppingDistance, rain.stoppingDistance * 1.1f) << "truck " << vehicle;
    EXPECT_GT(rain.slip, day.slip + 1.0f) << "truck " << vehicle;
    EXPECT_GT(snow.slip, rain.slip + 1.0f) << "truck " << vehicle;
    // A truck still stops within a hold zone's run-out, even on snow.
    EXPECT_LT(snow.stoppingDistance, 28.0f) << "truck " << vehicle;
}

// Every garage truck: each has its own row in each road's scene.
INSTANTIATE_TEST_SUITE_P(GarageTrucks, WeatherDrivingTest, ::testing::Range(0, 5));

}  // namespace
}  // namespace hr::test
