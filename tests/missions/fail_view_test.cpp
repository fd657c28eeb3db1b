// At a fail the truck is held (drag 20) for 2 s before the fail panel comes up: by then the
// driving camera of every mode, which looked ahead of the truck while it drove, is back on
// the truck, so that the moment of the fail is in the middle of the view.

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "garage/garage.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace hr::test {
namespace {

struct View {
    const char* scene;
    const char* camera;
};

class FailViewTest : public ::testing::TestWithParam<View> {};

TEST_P(FailViewTest, TheHeldTruckIsBackInTheMiddleWhenThePanelComesUp) {
    const View& v = GetParam();
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/../scenes", error)) << error;
    Garage::_index = 4;
    ASSERT_TRUE(engine.loadScene(v.scene));
    engine.runFrame(Engine::kFixedStep);
    GameObject* truck = engine.activeScene()->find("Trucks/Truck4");
    GameObject* eye = engine.activeScene()->find(v.camera);
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(eye, nullptr);
    auto* camera = eye->getComponent<Camera>();
    auto* body = truck->getComponent<Rigidbody>();
    auto* controller = truck->getComponent<VehicleController>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(controller, nullptr);
    camera->setEnabled(true);
    // Driving east at full throttle, far from the level.
    truck->setPosition({0.0f, -3000.0f});
    truck->setRotation(0.0f);
    body->setLinearDrag(0.0f);
    body->setVelocity({controller->topSpeed * 0.7f, 0.0f});
    controller->drive({1.0f, 0.0f, 0.0f});
    for (int i = 0; i < 90; ++i) engine.runFrame(Engine::kFixedStep);
    EXPECT_GT(camera->centre().x - truck->position().x, 3.0f) << v.scene << ": no look-ahead while driving";
    // The fail: the truck held, the controls gone; 2 s to the panel.
    body->setLinearDrag(20.0f);
    controller->drive({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 120; ++i) engine.runFrame(Engine::kFixedStep);
    EXPECT_LT((camera->centre() - truck->position()).length(), 1.5f) << v.scene;
    controller->release();
    Garage::_index = 0;
}

INSTANTIATE_TEST_SUITE_P(Modes, FailViewTest,
                         ::testing::Values(View{"DayMode", "MainCamera"}, View{"SnowMode", "MainCamera"},
                                           View{"RainyMode", "Levels/Level0/MainCamera"},
                                           View{"CityMode", "MainCamera"}, View{"ParkingMode", "MainCamera"}),
                         [](const auto& row) { return std::string(row.param.scene); });

}  // namespace
}  // namespace hr::test
