// The day levels leave room to stop: every hold zone (the checkpoint, the police posts, the
// last post) sits on a straight stretch of its route, and a truck that enters it at the top
// speed of the fastest garage truck stops under the hold's drag, and has a truck's length
// and a reaction run of straight road beyond, before any bend and clear of every fail zone.
// The room itself is measured by tests/support/run_out.h.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/route.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/road_geometry.h"
#include "tests/support/run_out.h"
#include "tests/support/shipped_scenes.h"

namespace hr::test {
namespace {

/// The drag each hold sets on zone entry, by the zone's tag.
struct Hold {
    const char* tag;
    float drag;
};
constexpr Hold kHolds[] = {{"checkpoint1", 10.0f}, {"choki", 20.0f}, {"lastchoki", 10.0f}};

constexpr float kReactionRun = 15.0f;  ///< straight road wanted beyond the stop, metres
constexpr float kRoadHalfWidth = 5.0f;

/// What is wrong with the room after each hold of a level (empty when nothing is).
std::vector<std::string> runOutFaults(const GameObject& level, float topSpeed, float truckLength) {
    std::vector<std::string> faults;
    const Route* route = nullptr;
    std::vector<Box> fails;
    std::vector<std::pair<const GameObject*, float>> holds;
    std::vector<const GameObject*> stack{&level};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (const auto* r = o->getComponent<Route>()) route = r;
        if (const auto* box = o->getComponent<BoxCollider>()) {
            if (o->tag() == "fail")
                fails.push_back({o->position(), box->size * 0.5f, o->rotation(), o->path()});
            for (const Hold& h : kHolds)
                if (o->tag() == h.tag) holds.emplace_back(o, h.drag);
        }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    if (route == nullptr || route->points.size() < 2) return {level.name() + ": no route"};
    const RunOut truck{topSpeed, truckLength, kReactionRun, kRoadHalfWidth, kRoadHalfWidth};
    for (const auto& [zone, drag] : holds)
        for (std::string& fault : test::runOutFaults(route->points, *zone, drag, fails, truck))
            faults.push_back(std::move(fault));
    return faults;
}

using LevelLayoutTest = ShippedScenesFixture;

TEST_F(LevelLayoutTest, EveryDayHoldHasAStraightClearRunOut) {
    ASSERT_TRUE(engine.loadScene("DayMode"));
    float topSpeed = 0.0f, length = 0.0f;
    for (int i = 0; i < 5; ++i) {
        const GameObject* truck = engine.activeScene()->find("Trucks/Truck" + std::to_string(i));
        ASSERT_NE(truck, nullptr);
        topSpeed = std::max(topSpeed, truck->getComponent<VehicleController>()->topSpeed);
        length = std::max(length, truck->getComponent<BoxCollider>()->size.x);
    }
    ASSERT_GT(topSpeed, 10.0f);
    for (int i = 0; i < 5; ++i) {
        const GameObject* level = engine.activeScene()->find("Levels/Level" + std::to_string(i));
        ASSERT_NE(level, nullptr);
        for (const std::string& fault : runOutFaults(*level, topSpeed, length)) ADD_FAILURE() << fault;
    }
}

// The check itself finds the faults it is there for, on small hand-made levels: a hold just
// before a bend, and water right in front of a hold on a long straight.
TEST_F(LevelLayoutTest, CheckFindsAHoldBeforeABendAndWaterInTheRunOut) {
    struct Case {
        const char* what;
        std::vector<Vec2> road;
        Vec2 water;  ///< centre of a 10 m by 8 m fail zone
        std::size_t faults;
    };
    const Case cases[] = {
        {"clear", {{0, 0}, {200, 0}}, {100, 30}, 0},
        {"bend right after the hold", {{0, 0}, {105, 0}, {150, 45}}, {100, 30}, 1},
        {"water across the run-out", {{0, 0}, {200, 0}}, {115, 0}, 1},
    };
    for (const Case& c : cases) {
        Engine fresh;
        GameObject& level = fresh.createObject("Level");
        level.addChild("Road").addComponent<Route>().points = c.road;
        GameObject& zone = level.addChild("Checkpoint");
        zone.setTag("checkpoint1");
        zone.setPosition({100, 0});
        zone.addComponent<BoxCollider>().size = {4, 10};
        GameObject& water = level.addChild("Water");
        water.setTag("fail");
        water.setPosition(c.water);
        water.addComponent<BoxCollider>().size = {10, 8};
        EXPECT_EQ(runOutFaults(level, 23.0f, 8.6f).size(), c.faults) << c.what;
    }
}

}  // namespace
}  // namespace hr::test
