// The physics step of every day level while the autoplay bot drives it, through our layer
// (steppers, pose sync, Box2D's step, contact delivery) against Box2D alone stepping a copy
// of exactly those bodies, fixtures, masses, frictions and step settings, made from the
// loaded world. Before each step the copy's moving bodies take the pose and velocity of
// theirs, so that both worlds touch the same things; a world that gained or lost bodies
// (a coin picked up) is copied again.
//
// Counters: layer_us and box2d_us, the medians of one step (the floor is box2d_us),
// layer_ratio = layer_us / box2d_us, bodies, and copies (how often the copy was remade).
// Under callgrind (tools/bench) the same frames are counted instead: the layer's step and
// Box2D's own step of the game's world inside it, in instructions.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"

namespace hr::bench {
namespace {

void physicsOfLevel(benchmark::State& state, int level) {
    Game game;
    measureLayerAgainstBox2d(state, "PhysicsStep/DayLevel" + std::to_string(level), game, level);
}

}  // namespace
}  // namespace hr::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int level = 0; level < 5; ++level)
        benchmark::RegisterBenchmark(("PhysicsStep/DayLevel" + std::to_string(level)).c_str(),
                                     [level](benchmark::State& s) { hr::bench::physicsOfLevel(s, level); })
            ->Iterations(hr::bench::iterations(900, 60))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
