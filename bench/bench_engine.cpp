// Engine costs: starting a phase, resuming one, a frame of idle objects, and the headless
// frame of every day mission while the autoplay bot drives it (the whole engine frame:
// input, the physics step, per-frame steps, phases, destroys; the bot's own look at the
// screen is timed apart as bot_us). Scene loads are in bench_load. Under callgrind
// (tools/bench) the headless frames are counted in instructions instead, the bot's look left
// out, and the other figures are not run.
// Run: build/release/bench/bench_engine (see bench/README.md).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/phase.h"

namespace hr {
namespace {

using Clock = std::chrono::steady_clock;

Phase oneWait(int* counter) {
    ++*counter;
    co_await wait(1.0);
    ++*counter;
}

Phase zeroWaits(int* counter) {
    for (;;) {
        ++*counter;
        co_await wait(0.0);
    }
}

void BM_PhaseStart(benchmark::State& state) {
    Engine engine;
    GameObject& host = engine.createObject("Host");
    int counter = 0;
    for (auto _ : state) engine.phases().start(oneWait(&counter), host);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_PhaseStart)->Iterations(20000);

void BM_PhaseResume(benchmark::State& state) {
    Engine engine;
    GameObject& host = engine.createObject("Host");
    int counter = 0;
    engine.phases().start(zeroWaits(&counter), host);
    for (auto _ : state) engine.phases().resumeDue(engine.gameTime(), engine.frameCount() + counter);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_PhaseResume);

void BM_FrameOf1000IdleObjects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) engine.createObject("Idle" + std::to_string(i)).setPosition({float(i), 0});
    for (auto _ : state) engine.runFrame(Engine::kFixedStep);
}
BENCHMARK(BM_FrameOf1000IdleObjects);

void headlessFrame(benchmark::State& state, int level) {
    bench::Game game;
    if (!game.ok()) return state.SkipWithError(game.error().c_str());
    bench::DrivenLevel drive(game, level);
    if (!drive.moving()) return state.SkipWithError("the bot did not get the truck moving");
    if (bench::counting()) {
        bench::startCounts();
        for (auto _ : state) {
            drive.bot().beforeFrame();
            bench::Counted counted;
            game.engine.runFrame(Engine::kFixedStep);
        }
        return bench::dumpCounts("HeadlessFrame/DayLevel" + std::to_string(level), state.iterations());
    }
    std::vector<double> frame;
    std::vector<double> bot;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        drive.bot().beforeFrame();
        const Clock::time_point looked = Clock::now();
        game.engine.runFrame(Engine::kFixedStep);
        const Clock::time_point done = Clock::now();
        const double us = std::chrono::duration<double, std::micro>(done - looked).count();
        state.SetIterationTime(us / 1e6);
        frame.push_back(us);
        bot.push_back(std::chrono::duration<double, std::micro>(looked - start).count());
    }
    state.counters["median_us"] = bench::percentile(frame, 0.5);
    state.counters["p99_us"] = bench::percentile(frame, 0.99);
    state.counters["bot_us"] = bench::percentile(bot, 0.5);
}

}  // namespace
}  // namespace hr

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int level = 0; level < 5; ++level)
        benchmark::RegisterBenchmark(("HeadlessFrame/DayLevel" + std::to_string(level)).c_str(),
                                     [level](benchmark::State& s) { hr::headlessFrame(s, level); })
            ->Iterations(hr::bench::iterations(1200, 120))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
