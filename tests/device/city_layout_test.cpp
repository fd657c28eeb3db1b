// The city levels can be driven as laid out: the truck's road (its Route) runs clear of every
// solid thing (buildings, parked cars, fences, the warehouse) and of every fail zone, with a
// truck's half width and a margin either side; every hold (the shop's loading zone, the
// guard's check, the goal) sits on a straight of the road with room beyond it to stop under
// the hold's drag, a truck's length and a reaction run (tests/support/run_out.h); and every
// crossing's stop zone lies on the road, where its car's path crosses it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "hud/fail_reason.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/route.h"
#include "platform/engine/shape.h"
#include "platform/physics/collider.h"
#include "platform/traffic/traffic_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/support/road_geometry.h"
#include "tests/support/run_out.h"
#include "tests/support/shipped_scenes.h"
#include "world/traffic_stop.h"

namespace hr::test {
namespace {

/// The drag each city hold sets on zone entry, by the zone's tag.
struct Hold {
    const char* tag;
    float drag;
};
constexpr Hold kHolds[] = {{"Load", 20.0f}, {"checkpoint1", 20.0f}, {"complete", 10.0f}};

constexpr float kReactionRun = 15.0f;  ///< straight road wanted beyond the stop, metres
constexpr float kMargin = 0.6f;        ///< room either side of the truck along the road, metres

struct Layout {
    const Route* route = nullptr;
    std::vector<Box> solids;
    std::vector<Box> fails;
    std::vector<const GameObject*> holds;
    std::vector<const GameObject*> stops;
};

Layout layoutOf(const GameObject& level) {
    Layout out;
    std::vector<const GameObject*> stack{&level};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (const auto* r = o->getComponent<Route>()) out.route = r;
        if (o->getComponent<TrafficStop>() != nullptr) out.stops.push_back(o);
        if (const auto* box = o->getComponent<BoxCollider>()) {
            const Box b{o->position() + box->offset.rotated(o->rotation()), box->size * 0.5f, o->rotation(),
                        o->path()};
            if (!box->isTrigger) out.solids.push_back(b);
            if (o->tag() == "fail") out.fails.push_back(b);
            for (const Hold& h : kHolds)
                if (o->tag() == h.tag) out.holds.push_back(o);
        }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return out;
}

/// What is wrong with a city level for a truck of that top speed, length and width.
std::vector<std::string> layoutFaults(const GameObject& level, float topSpeed, float truckLength,
                                      float truckWidth) {
    const Layout l = layoutOf(level);
    if (l.route == nullptr || l.route->points.size() < 2) return {level.name() + ": no route"};
    std::vector<std::string> faults;
    const std::vector<Vec2>& road = l.route->points;
    for (std::size_t i = 0; i + 1 < road.size(); ++i) {
        const Box swept = sweep(road[i], road[i + 1], truckWidth * 0.5f + kMargin);
        for (const Box& s : l.solids)
            if (overlap(swept, s)) faults.push_back(level.name() + ": " + s.name + " stands on the road");
        for (const Box& f : l.fails)
            if (overlap(swept, f)) faults.push_back(level.name() + ": the road runs through " + f.name);
    }
    const RunOut truck{topSpeed, truckLength, kReactionRun, truckWidth * 0.5f + kMargin, 1.0f};
    for (const GameObject* zone : l.holds) {
        float drag = 0.0f;
        for (const Hold& h : kHolds)
            if (zone->tag() == h.tag) drag = h.drag;
        for (std::string& fault : runOutFaults(road, *zone, drag, l.fails, truck))
            faults.push_back(std::move(fault));
    }
    for (const GameObject* stop : l.stops) {
        const auto* box = stop->getComponent<BoxCollider>();
        const Box zone{stop->position(), box->size * 0.5f, stop->rotation(), stop->path()};
        bool onRoad = false;
        for (std::size_t i = 0; i + 1 < road.size() && !onRoad; ++i)
            onRoad = overlap(sweep(road[i], road[i + 1], 0.1f), zone);
        if (!onRoad) faults.push_back(stop->path() + " is not on the road");
        const TrafficVehicle* car = stop->getComponent<TrafficStop>()->traffic;
        bool crossed = false;
        for (std::size_t i = 0; car != nullptr && i < car->waypoints.size() && !crossed; ++i) {
            const Vec2 p = car->waypoint(i), q = car->waypoint((i + 1) % car->waypoints.size());
            crossed = overlap(sweep(p, q, 0.1f), zone);
        }
        if (!crossed) faults.push_back(stop->path() + ": its car's path does not cross it");
    }
    return faults;
}

using CityLayoutTest = ShippedScenesFixture;

TEST_F(CityLayoutTest, EveryCityLevelCanBeDrivenAsLaidOut) {
    ASSERT_TRUE(engine.loadScene("CityMode"));
    float topSpeed = 0.0f, length = 0.0f, width = 0.0f;
    for (int i = 0; i < 5; ++i) {
        const GameObject* truck = engine.activeScene()->find("Trucks/Truck" + std::to_string(i));
        ASSERT_NE(truck, nullptr);
        topSpeed = std::max(topSpeed, truck->getComponent<VehicleController>()->topSpeed);
        length = std::max(length, truck->getComponent<BoxCollider>()->size.x);
        width = std::max(width, truck->getComponent<BoxCollider>()->size.y);
    }
    ASSERT_GT(topSpeed, 10.0f);
    for (int i = 0; i < 3; ++i) {
        const GameObject* level = engine.activeScene()->find("Levels/Level" + std::to_string(i));
        ASSERT_NE(level, nullptr);
        const Layout l = layoutOf(*level);
        EXPECT_EQ(l.holds.size(), 3u) << level->name() << ": a loading zone, a check and a goal";
        EXPECT_FALSE(l.fails.empty()) << level->name();
        EXPECT_FALSE(l.stops.empty()) << level->name() << ": traffic at a crossing";
        for (const std::string& fault : layoutFaults(*level, topSpeed, length, width)) ADD_FAILURE() << fault;
    }
}

/// True when `p` lies inside the box (or within `skin` metres of it).
bool inside(const Box& box, Vec2 p, float skin) {
    const Vec2 local = (p - box.centre).rotated(-box.degrees);
    return std::abs(local.x) <= box.half.x + skin && std::abs(local.y) <= box.half.y + skin;
}

// A one-way street is closed at its far end from wall to wall: across the street, both
// pavements and, on the quay side, down to the water, so that a truck meeting the bollards
// finds no gap beside them to squeeze into or wedge in. Every point of the line across the
// street at the bollards, 15 m either side, is solid or water.
TEST_F(CityLayoutTest, OneWayStreetsAreClosedFromWallToWall) {
    ASSERT_TRUE(engine.loadScene("CityMode"));
    int ends = 0;
    for (int i = 0; i < 3; ++i) {
        const GameObject* level = engine.activeScene()->find("Levels/Level" + std::to_string(i));
        ASSERT_NE(level, nullptr);
        const Layout l = layoutOf(*level);
        const GameObject* noGo = level->find("NoGo");
        ASSERT_NE(noGo, nullptr);
        for (const auto& child : noGo->children()) {
            if (child->name().rfind("OneWayEnd", 0) != 0) continue;
            ++ends;
            const Vec2 across = Vec2{0.0f, 1.0f}.rotated(child->rotation());
            std::string gap;
            for (float y = -15.0f; y <= 15.0f && gap.empty(); y += 0.1f) {
                const Vec2 p = child->position() + across * y;
                const bool closed = std::any_of(l.solids.begin(), l.solids.end(),
                                                [&](const Box& b) { return inside(b, p, 0.02f); }) ||
                                    std::any_of(l.fails.begin(), l.fails.end(),
                                                [&](const Box& b) { return inside(b, p, 0.02f); });
                if (!closed)
                    gap = "open at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "), " +
                          std::to_string(y) + " m across";
            }
            EXPECT_TRUE(gap.empty()) << child->path() << " " << gap;
        }
    }
    EXPECT_GT(ends, 0) << "the city levels have one-way streets";
}

/// The four corners of a turned box, in the world.
std::array<Vec2, 4> cornersOf(const Box& b) {
    const Vec2 x = Vec2{b.half.x, 0.0f}.rotated(b.degrees), y = Vec2{0.0f, b.half.y}.rotated(b.degrees);
    return {b.centre - x - y, b.centre + x - y, b.centre + x + y, b.centre - x + y};
}

/// How far apart two turned boxes are (0 when they overlap).
float gapBetween(const Box& a, const Box& b) {
    if (overlap(a, b)) return 0.0f;
    float gap = 1e30f;
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        const std::array<Vec2, 4> edges = cornersOf(*to);
        for (const Vec2 p : cornersOf(*from))
            for (std::size_t i = 0; i < 4; ++i) {
                const Vec2 e0 = edges[i], d = edges[(i + 1) % 4] - e0;
                const float t = std::clamp((p - e0).dot(d) / d.dot(d), 0.0f, 1.0f);
                gap = std::min(gap, (e0 + d * t - p).length());
            }
    }
    return gap;
}

// In the city a player may take any street, not only the route: every fail zone that is not
// drawn on the road itself (the one-way lines, atRoad) keeps the scene check's 8 m from the
// kerb of every street, the asphalt as drawn.
TEST_F(CityLayoutTest, FailZonesKeepTheirDistanceFromEveryStreet) {
    ASSERT_TRUE(engine.loadScene("CityMode"));
    for (int i = 0; i < 3; ++i) {
        const GameObject* level = engine.activeScene()->find("Levels/Level" + std::to_string(i));
        ASSERT_NE(level, nullptr);
        const GameObject* streets = level->find("Streets");
        const GameObject* noGo = level->find("NoGo");
        ASSERT_NE(streets, nullptr);
        ASSERT_NE(noGo, nullptr);
        std::vector<Box> asphalt;
        for (const auto& street : streets->children())
            if (const auto* shape = street->getComponent<Shape>();
                shape != nullptr && shape->kind == "rect" && street->getComponent<Route>() == nullptr)
                asphalt.push_back(
                    {street->position(), shape->size * 0.5f, street->rotation(), street->path()});
        ASSERT_GT(asphalt.size(), 4u) << level->name();
        int zones = 0;
        for (const auto& zone : noGo->children()) {
            const auto* box = zone->getComponent<BoxCollider>();
            const auto* reason = zone->getComponent<FailReason>();
            if (zone->tag() != "fail" || box == nullptr || (reason != nullptr && reason->atRoad)) continue;
            ++zones;
            const Box b{zone->position() + box->offset.rotated(zone->rotation()), box->size * 0.5f,
                        zone->rotation(), zone->path()};
            for (const Box& street : asphalt)
                EXPECT_GE(gapBetween(b, street), 8.0f - 0.01f) << b.name << " beside " << street.name;
        }
        EXPECT_GT(zones, 0) << level->name();
    }
}

// The check finds the faults it is there for, on small hand-made levels: a road of 200 m
// along x with a check at 100 m, and one thing placed on or beside it.
TEST_F(CityLayoutTest, CheckFindsWhatWouldStopATruck) {
    struct Case {
        const char* what;
        std::vector<Vec2> road;
        const char* thingTag;  ///< the placed thing's tag ("fail", or "" for a solid)
        bool trigger;
        Vec2 at;  ///< centre of a 4 m by 2 m thing
        std::size_t faults;
    };
    const Case cases[] = {
        {"clear", {{0, 0}, {200, 0}}, "", false, {60, 6}, 0},
        {"a parked car on the road", {{0, 0}, {200, 0}}, "", false, {60, 1.5f}, 1},
        {"a parked car by the kerb", {{0, 0}, {200, 0}}, "", false, {60, 4.3f}, 0},
        {"a square under the road", {{0, 0}, {200, 0}}, "fail", true, {40, 2}, 1},
        {"a one-way street right after the check", {{0, 0}, {200, 0}}, "fail", true, {110, 0}, 2},
        {"a turn right after the check", {{0, 0}, {110, 0}, {110, 80}}, "", false, {60, 6}, 1},
        {"a trigger that is no fail zone", {{0, 0}, {200, 0}}, "", true, {60, 0}, 0},
    };
    for (const Case& c : cases) {
        Engine fresh;
        GameObject& level = fresh.createObject("Level");
        level.addChild("Road").addComponent<Route>().points = c.road;
        GameObject& zone = level.addChild("Check");
        zone.setTag("checkpoint1");
        zone.setPosition({100, 0});
        zone.addComponent<BoxCollider>().size = {4, 10};
        zone.getComponent<BoxCollider>()->isTrigger = true;
        GameObject& thing = level.addChild("Thing");
        if (*c.thingTag != 0) thing.setTag(c.thingTag);
        thing.setPosition(c.at);
        auto& box = thing.addComponent<BoxCollider>();
        box.size = {4, 2};
        box.isTrigger = c.trigger;
        EXPECT_EQ(layoutFaults(level, 23.0f, 8.6f, 2.7f).size(), c.faults) << c.what;
    }
}

}  // namespace
}  // namespace hr::test
