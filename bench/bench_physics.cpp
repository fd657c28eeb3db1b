// A physics step of a mission-sized world (one truck, 60 static sensor zones, 10 traffic
// vehicles on paths, 200 static colliders) through our layer (steppers, pose sync, the
// step, contact delivery). The counter box2d_us is the part spent in b2World::Step on
// those very bodies, and layer_ratio the whole step over it. box2dAlone steps a bare
// b2World holding the same bodies (moving without steering, so its motion differs).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <string>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

constexpr int kZones = 60;
constexpr int kTraffic = 10;
constexpr int kStatics = 200;

hr::Vec2 zoneAt(int i) {
    return {static_cast<float>(i % 20) * 12.0f, static_cast<float>(i / 20) * 30.0f};
}
hr::Vec2 staticAt(int i) {
    return {static_cast<float>(i % 40) * 6.0f - 5.0f, static_cast<float>(i / 40) * 30.0f + 12.0f};
}
hr::Vec2 trafficAt(int i) {
    return {static_cast<float>(i) * 20.0f, 6.0f};
}

void ourLayer(benchmark::State& state) {
    hr::Engine engine;
    hr::app::installModules(engine);
    hr::GameObject& truck = engine.createObject("Truck");
    truck.setTag("Player");
    truck.addComponent<hr::Rigidbody>().mass_ = 8000.0f;
    truck.addComponent<hr::BoxCollider>().size = {6.0f, 2.5f};
    truck.addComponent<hr::VehicleController>().drive({1.0f, 0.2f, 0.0f});
    for (int i = 0; i < kZones; ++i) {
        hr::GameObject& zone = engine.createObject("Zone" + std::to_string(i));
        zone.setPosition(zoneAt(i));
        auto& box = zone.addComponent<hr::BoxCollider>();
        box.size = {4.0f, 4.0f};
        box.isTrigger = true;
    }
    for (int i = 0; i < kTraffic; ++i) {
        hr::GameObject& car = engine.createObject("Car" + std::to_string(i));
        const hr::Vec2 p = trafficAt(i);
        car.setPosition(p);
        car.addComponent<hr::Rigidbody>();
        car.addComponent<hr::BoxCollider>().size = {4.0f, 2.0f};
        car.addComponent<hr::TrafficVehicle>().waypoints = {p, p + hr::Vec2{15.0f, 0.0f},
                                                            p + hr::Vec2{15.0f, 60.0f}};
    }
    for (int i = 0; i < kStatics; ++i) {
        hr::GameObject& wall = engine.createObject("Static" + std::to_string(i));
        wall.setPosition(staticAt(i));
        wall.addComponent<hr::BoxCollider>().size = {2.0f, 2.0f};
    }
    hr::PhysicsWorld& world = engine.module<hr::PhysicsWorld>();
    world.fixedStep(hr::Engine::kFixedStep);
    const double box2dBefore = world.box2dSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.fixedStep(hr::Engine::kFixedStep);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double box2d = world.box2dSeconds() - box2dBefore;
    const double steps = static_cast<double>(state.iterations());
    state.counters["bodies"] = static_cast<double>(world.bodyCount());
    state.counters["box2d_us"] = box2d / steps * 1e6;
    state.counters["layer_ratio"] = box2d > 0.0 ? total / box2d : 0.0;
}
BENCHMARK(ourLayer)->Unit(benchmark::kMicrosecond);

b2Body* makeBody(b2World& world, b2BodyType type, hr::Vec2 at, hr::Vec2 size, bool sensor) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(at.x, at.y);
    def.allowSleep = false;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.isSensor = sensor;
    body->CreateFixture(&fixture);
    return body;
}

void box2dAlone(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, 0.0f));
    b2Body* truck = makeBody(world, b2_dynamicBody, {0.0f, 0.0f}, {6.0f, 2.5f}, false);
    truck->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
    truck->SetAngularVelocity(0.2f);
    for (int i = 0; i < kZones; ++i) makeBody(world, b2_staticBody, zoneAt(i), {4.0f, 4.0f}, true);
    for (int i = 0; i < kTraffic; ++i)
        makeBody(world, b2_dynamicBody, trafficAt(i), {4.0f, 2.0f}, false)
            ->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
    for (int i = 0; i < kStatics; ++i) makeBody(world, b2_staticBody, staticAt(i), {2.0f, 2.0f}, false);
    world.Step(1.0f / 60.0f, 8, 3);
    for (auto _ : state) world.Step(1.0f / 60.0f, 8, 3);
}
BENCHMARK(box2dAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
