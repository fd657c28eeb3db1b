// The software-drawn frame at 1280x720 (SDL's software renderer, the slowest the game runs
// on and the one CI has) of every scene of the build list, loaded from the shipped files:
//  - SceneFrame/NAME: the menus, the garages and the level screens, after 30 frames of
//    settling; each iteration runs a frame (not timed) and draws it (timed);
//  - DrivingFrame/DayLevelN: each day mission while the autoplay bot drives it.
//  - EmptyFrame: the floor, a frame with no scene (the clear and the present alone).
// Counters median_ms and p99_ms of the drawing alone. Ads are not drawn (no ad is filled).
// Under callgrind (tools/bench) the drawing alone is counted in instructions, one dump per
// figure; the floor, the SDL calls the frame makes and the painter's own span blends, is
// read from the same dump.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/device/offscreen.h"

namespace hr::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// The frames before the counted ones, as play has them once: the first renders the glyphs,
/// the second makes the world's kept picture (world_layer.h), which only a view seen in two
/// frames in a row gets. Counted without them, a figure's first iteration would draw the
/// whole world.
void settle(device::Offscreen& screen, const Engine& engine) {
    screen.draw(engine, nullptr);
    screen.draw(engine, nullptr);
}

double drawMs(device::Offscreen& screen, const Engine& engine) {
    const Clock::time_point start = Clock::now();
    {
        Counted counted;
        screen.draw(engine, nullptr);
    }
    benchmark::DoNotOptimize(screen.pixel(640, 360));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void emptyFrame(benchmark::State& state) {
    Game game;
    device::Offscreen screen;
    settle(screen, game.engine);
    std::vector<double> ms;
    startCounts();
    for (auto _ : state) {
        ms.push_back(drawMs(screen, game.engine));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    dumpCounts("EmptyFrame", state.iterations());
    reportMs(state, ms);
}

void sceneFrame(benchmark::State& state, const std::string& scene) {
    Game game;
    if (!game.ok()) return state.SkipWithError(game.error().c_str());
    if (!game.engine.loadScene(scene)) return state.SkipWithError(("cannot load " + scene).c_str());
    for (int i = 0; i < 30; ++i) game.engine.runFrame(Engine::kFixedStep);
    device::Offscreen screen;
    settle(screen, game.engine);
    std::vector<double> ms;
    startCounts();
    for (auto _ : state) {
        game.engine.runFrame(Engine::kFixedStep);
        ms.push_back(drawMs(screen, game.engine));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    dumpCounts("SceneFrame/" + scene, state.iterations());
    reportMs(state, ms);
}

void drivingFrame(benchmark::State& state, int level) {
    Game game;
    if (!game.ok()) return state.SkipWithError(game.error().c_str());
    DrivenLevel drive(game, level);
    if (!drive.moving()) return state.SkipWithError("the bot did not get the truck moving");
    device::Offscreen screen;
    settle(screen, game.engine);
    std::vector<double> ms;
    startCounts();
    for (auto _ : state) {
        drive.frameUntimed();
        ms.push_back(drawMs(screen, game.engine));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    dumpCounts("DrivingFrame/DayLevel" + std::to_string(level), state.iterations());
    reportMs(state, ms);
}

}  // namespace
}  // namespace hr::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("EmptyFrame", hr::bench::emptyFrame)
        ->Iterations(hr::bench::iterations(300, 12))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    hr::bench::Game game;
    for (const std::string& scene : game.engine.buildList()) {
        if (scene == "DayMode") continue;  // drawn while driving, level by level
        benchmark::RegisterBenchmark(("SceneFrame/" + scene).c_str(),
                                     [scene](benchmark::State& s) { hr::bench::sceneFrame(s, scene); })
            ->Iterations(hr::bench::iterations(300, 12))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (int level = 0; level < 5; ++level)
        benchmark::RegisterBenchmark(("DrivingFrame/DayLevel" + std::to_string(level)).c_str(),
                                     [level](benchmark::State& s) { hr::bench::drivingFrame(s, level); })
            ->Iterations(hr::bench::iterations(600, 24))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
