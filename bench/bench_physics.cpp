// The physics step of every day level while the autoplay bot drives it, through our layer
// (steppers, pose sync, Box2D's step, contact delivery) against Box2D alone stepping a copy
// of exactly those bodies, fixtures, masses, frictions and step settings, made from the
// loaded world. Before each step the copy's moving bodies take the pose and velocity of
// theirs, so that both worlds touch the same things; a world that gained or lost bodies
// (a coin picked up) is copied again.
//
// Counters: layer_us and box2d_us, the medians of one step (the floor is box2d_us),
// layer_ratio = layer_us / box2d_us, bodies, and copies (how often the copy was remade).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace hr::bench {
namespace {

using Clock = std::chrono::steady_clock;

void physicsOfLevel(benchmark::State& state, int level) {
    Game game;
    if (!game.ok()) return state.SkipWithError(game.error().c_str());
    DrivenLevel drive(game, level);
    if (!drive.moving()) return state.SkipWithError("the bot did not get the truck moving");
    PhysicsWorld& world = game.engine.module<PhysicsWorld>();
    Box2dCopy copy(box2dWorldOf(world));
    std::vector<double> layer;
    std::vector<double> box2d;
    for (auto _ : state) {
        copy.follow();
        const double before = world.stepSeconds();
        drive.frameUntimed();
        const double ours = world.stepSeconds() - before;
        state.SetIterationTime(ours);
        if (ours <= 0.0) continue;  // time stood still (a panel): no step to compare
        const Clock::time_point start = Clock::now();
        copy.step();
        box2d.push_back(std::chrono::duration<double>(Clock::now() - start).count() * 1e6);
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

}  // namespace
}  // namespace hr::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int level = 0; level < 5; ++level)
        benchmark::RegisterBenchmark(("PhysicsStep/DayLevel" + std::to_string(level)).c_str(),
                                     [level](benchmark::State& s) { hr::bench::physicsOfLevel(s, level); })
            ->Iterations(900)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
