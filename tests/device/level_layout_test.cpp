// The day levels leave room to stop: every hold zone (the checkpoint, the police posts, the
// last post) sits on a straight stretch of its route, and a truck that enters it at the top
// speed of the fastest garage truck stops under the hold's drag, and has a truck's length
// and a reaction run of straight road beyond, before any bend and clear of every fail zone.
//
// Under Box2D's damping (v <- v / (1 + c h) each step, then x += v h) a truck coasting in at
// v stops after v / c metres, whatever the step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/route.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/road_geometry.h"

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
    std::vector<const GameObject*> holds;
    std::vector<const GameObject*> stack{&level};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (const auto* r = o->getComponent<Route>()) route = r;
        if (const auto* box = o->getComponent<BoxCollider>()) {
            if (o->tag() == "fail") fails.push_back({o->position(), box->size * 0.5f, o->rotation()});
            for (const Hold& h : kHolds)
                if (o->tag() == h.tag) holds.push_back(o);
        }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    if (route == nullptr || route->points.size() < 2) return {level.name() + ": no route"};
    for (const GameObject* zone : holds) {
        float drag = 0.0f;
        for (const Hold& h : kHolds)
            if (zone->tag() == h.tag) drag = h.drag;
        // The straight of the route the zone sits on.
        const Vec2 at = zone->position();
        const Straight straight = nearestStraight(route->points, at);
        const Vec2 a = route->points[straight.index], b = route->points[straight.index + 1];
        const Vec2 dir = (b - a) * (1.0f / (b - a).length());
        const auto* box = zone->getComponent<BoxCollider>();
        const float entry = (at - a).dot(dir) - box->size.x * 0.5f;  // metres along the straight
        const float stop = topSpeed / drag;
        const float needed = entry + stop + truckLength + kReactionRun;
        const std::string where = level.name() + "/" + zone->name();
        if (straight.distance > kRoadHalfWidth) faults.push_back(where + " is off its road");
        if (needed > (b - a).length())
            faults.push_back(where + ": the straight ends " + std::to_string((b - a).length() - entry) +
                             " m after the zone's edge; a truck needs " + std::to_string(needed - entry));
        const float reach = stop + truckLength + kReactionRun;
        const Box corridor{a + dir * (entry + reach * 0.5f),
                           {reach * 0.5f, kRoadHalfWidth},
                           std::atan2(dir.y, dir.x) * 57.29578f};
        for (const Box& f : fails)
            if (overlap(corridor, f)) faults.push_back(where + ": a fail zone lies in the run-out");
    }
    return faults;
}

class LevelLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { app::installModules(engine); }
    Engine engine;
};

TEST_F(LevelLayoutTest, EveryDayHoldHasAStraightClearRunOut) {
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/../scenes", error)) << error;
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
