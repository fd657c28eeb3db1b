#pragma once
// What the benchmark programs share: the game's own scenes set up as the app sets them up,
// a day level driven by the autoplay bot, a Box2D copy of the physics world, cold copies of
// the scene files, percentiles, and instruction counting under callgrind.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else  // without valgrind's headers nothing is counted (tools/install-deps brings them)
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "shell/level_selection.h"

namespace hr::bench {

namespace fs = std::filesystem;

/// The value below which a share `p` (0..1) of `values` lies.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

/// True when the program runs under valgrind (tools/bench runs it under callgrind with
/// collection off to count instructions). Benchmarks then run fewer iterations: the counts
/// are the same from one run to the next, so a few frames say as much as many.
inline bool counting() {
    return RUNNING_ON_VALGRIND != 0;
}

/// `normal` iterations, or `counted` ones under callgrind.
inline int iterations(int normal, int counted) {
    return counting() ? counted : normal;
}

/// Collects instructions while it lives (the measured work of one iteration); nothing
/// outside valgrind.
class Counted {
  public:
    Counted() { CALLGRIND_TOGGLE_COLLECT; }
    ~Counted() { CALLGRIND_TOGGLE_COLLECT; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};

/// Before a figure's measured loop: forget anything collected so far.
inline void startCounts() {
    CALLGRIND_ZERO_STATS;
}

/// After a figure's measured loop: writes what was collected as one dump named after the
/// figure and its iteration count, which tools/bench divides by.
inline void dumpCounts(const std::string& figure, std::int64_t iterations) {
    if (!counting()) return;
    const std::string name = "figure=" + figure + " iterations=" + std::to_string(iterations);
    CALLGRIND_DUMP_STATS_AT(name.c_str());
}

/// Median and p99 of `ms` as the counters median_ms and p99_ms.
inline void reportMs(benchmark::State& state, const std::vector<double>& ms) {
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
}

/// The scene folder of this checkout.
inline fs::path shippedScenes() {
    return app::defaultScenesDir();
}

/// A copy of a scene folder under the temporary folder, removed with the object. Every copy
/// has its own paths, so nothing read from the files before is reused when it is loaded.
class SceneCopy {
  public:
    explicit SceneCopy(const fs::path& from = shippedScenes()) {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("haulroad-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(dir_);
        fs::copy(from, dir_, fs::copy_options::recursive);
    }
    ~SceneCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    SceneCopy(const SceneCopy&) = delete;
    SceneCopy& operator=(const SceneCopy&) = delete;
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

/// An ostream that drops what it is given (the bot's milestones).
class NullStream : public std::ostream {
  public:
    NullStream() : std::ostream(&buffer_) {}

  private:
    struct Drop : std::streambuf {
        int overflow(int c) override { return c; }
    } buffer_;
};

/// An engine with the app's modules, an in-memory store and the scenes of `dir`.
class Game {
  public:
    explicit Game(const fs::path& dir = shippedScenes()) {
        app::installModules(engine);
        std::string error;
        ok_ = engine.setScenesDir(dir, error);
        if (!ok_) error_ = error;
        std::unique_ptr<Store> store = Store::open(":memory:", error);
        if (store != nullptr) engine.setStore(std::move(store));
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    Engine engine;

  private:
    bool ok_ = false;
    std::string error_;
};

/// The shown object tagged "Player": the truck of the selected vehicle.
inline GameObject* truckOf(Engine& engine) {
    return engine.findActiveTagged("Player");
}

/// The day mission of level `level`, with the bot at the wheel until the truck is under way
/// (past the start button and at 5 m/s). False with a skip message when it does not get there.
class DrivenLevel {
  public:
    DrivenLevel(Game& game, int level) : game_(game) {
        DayLevel::levelno = level;
        Engine& e = game.engine;
        if (!e.loadScene("DayMode")) return;
        bot_ = std::make_unique<app::Autoplay>(e, app::AutoplayOptions{}, quiet_);
        for (int frame = 0; frame < 3000; ++frame) {
            frameUntimed();
            GameObject* truck = truckOf(e);
            auto* body = truck != nullptr ? truck->getComponent<Rigidbody>() : nullptr;
            if (body != nullptr && body->speed() > 5.0f) {
                moving_ = true;
                return;
            }
        }
    }
    bool moving() const { return moving_; }
    /// The bot looks at the screen, then one frame of 1/60 s runs.
    void frameUntimed() {
        bot_->beforeFrame();
        game_.engine.runFrame(Engine::kFixedStep);
    }
    app::Autoplay& bot() { return *bot_; }

  private:
    Game& game_;
    NullStream quiet_;
    std::unique_ptr<app::Autoplay> bot_;
    bool moving_ = false;
};

/// A bare Box2D world holding a copy of every body of a world: the same types, poses,
/// velocities, damping, sleep settings, fixtures (shape, density, friction, restitution,
/// sensor flag, filter) and masses, stepped with the same settings, with no contact
/// listener. follow() makes the moving bodies of the copy take the pose and velocity of
/// theirs again, so that both worlds do the same work step after step.
class Box2dCopy {
  public:
    explicit Box2dCopy(b2World& from) : from_(from) { rebuild(); }

    void rebuild() {
        world_ = std::make_unique<b2World>(from_.GetGravity());
        world_->SetAllowSleeping(from_.GetAllowSleeping());
        world_->SetWarmStarting(from_.GetWarmStarting());
        world_->SetContinuousPhysics(from_.GetContinuousPhysics());
        world_->SetSubStepping(from_.GetSubStepping());
        pairs_.clear();
        for (b2Body* b = from_.GetBodyList(); b != nullptr; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.allowSleep = b->IsSleepingAllowed();
            def.awake = b->IsAwake();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            def.gravityScale = b->GetGravityScale();
            b2Body* copy = world_->CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            b2MassData mass;
            b->GetMassData(&mass);
            if (b->GetType() == b2_dynamicBody) copy->SetMassData(&mass);
            pairs_.push_back({b, copy});
        }
        count_ = from_.GetBodyCount();
    }

    /// Before a step: the moving bodies of the copy take the state of theirs. A world that
    /// gained or lost bodies (a coin picked up) is copied again.
    void follow() {
        std::size_t i = 0;
        bool same = from_.GetBodyCount() == count_;
        for (b2Body* b = from_.GetBodyList(); same && b != nullptr; b = b->GetNext(), ++i)
            same = i < pairs_.size() && pairs_[i].first == b;
        if (!same) {
            rebuild();
            ++rebuilds_;
            return;
        }
        for (auto& [source, copy] : pairs_) {
            if (source->IsEnabled() != copy->IsEnabled()) copy->SetEnabled(source->IsEnabled());
            // A hidden child collider of a shown body is filtered out; so is its copy.
            for (b2Fixture *f = source->GetFixtureList(), *g = copy->GetFixtureList();
                 f != nullptr && g != nullptr; f = f->GetNext(), g = g->GetNext())
                if (f->GetFilterData().maskBits != g->GetFilterData().maskBits)
                    g->SetFilterData(f->GetFilterData());
            if (source->GetType() == b2_staticBody || !source->IsEnabled()) continue;
            copy->SetTransform(source->GetPosition(), source->GetAngle());
            copy->SetLinearVelocity(source->GetLinearVelocity());
            copy->SetAngularVelocity(source->GetAngularVelocity());
        }
    }
    void step() {
        world_->Step(static_cast<float>(Engine::kFixedStep), kVelocityIterations, kPositionIterations);
    }
    int rebuilds() const { return rebuilds_; }
    int bodies() const { return world_->GetBodyCount(); }

  private:
    b2World& from_;
    std::unique_ptr<b2World> world_;
    std::vector<std::pair<b2Body*, b2Body*>> pairs_;
    int count_ = 0;
    int rebuilds_ = 0;
};

/// Drives `level` of a loaded game with the bot, one frame per iteration, and times each
/// physics step through our layer (the iteration's time) against Box2D stepping a copy of the
/// same bodies. Sets the counters layer_us, box2d_us and layer_ratio (medians). Frames in
/// which time stood still (a panel) have no step and are left out. Under callgrind the
/// frames are counted as `figure` instead.
inline void measureLayerAgainstBox2d(benchmark::State& state, const std::string& figure, Game& game,
                                     int level) {
    if (!game.ok()) return state.SkipWithError(game.error().c_str());
    DrivenLevel drive(game, level);
    if (!drive.moving()) return state.SkipWithError("the bot did not get the truck moving");
    PhysicsWorld& world = game.engine.module<PhysicsWorld>();
    if (counting()) {
        // The layer's step and Box2D's own step inside it, in the same frames: tools/bench
        // reads both from the calls of the dump (PhysicsWorld::fixedStep, b2World::Step).
        // Frames in which time stood still have no step: the dump is divided by the steps.
        startCounts();
        // The steps are not timed: the clock is no part of the layer's work.
        world.timeSteps(false);
        const std::uint64_t first = world.steps();
        for (auto _ : state) {
            drive.bot().beforeFrame();
            Counted counted;
            game.engine.runFrame(Engine::kFixedStep);
        }
        dumpCounts(figure, static_cast<std::int64_t>(world.steps() - first));
        return;
    }
    world.timeSteps(true);
    Box2dCopy copy(box2dWorldOf(world));
    std::vector<double> layer;
    std::vector<double> box2d;
    for (auto _ : state) {
        copy.follow();
        const double before = world.stepSeconds();
        drive.frameUntimed();
        const double ours = world.stepSeconds() - before;
        state.SetIterationTime(ours);
        if (ours <= 0.0) continue;
        const auto start = std::chrono::steady_clock::now();
        copy.step();
        box2d.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        layer.push_back(ours * 1e6);
    }
    const double layerUs = percentile(layer, 0.5);
    const double box2dUs = percentile(box2d, 0.5);
    state.counters["layer_us"] = layerUs;
    state.counters["box2d_us"] = box2dUs;
    state.counters["layer_ratio"] = box2dUs > 0.0 ? layerUs / box2dUs : 0.0;
    state.counters["bodies"] = static_cast<double>(world.bodyCount());
    state.counters["copies"] = copy.rebuilds();
}

}  // namespace hr::bench
