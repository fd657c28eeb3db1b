// The cold load of every scene of the build list from the shipped files, with nothing
// cached: each iteration loads from a fresh copy of the scene folder (new paths, so no parsed
// file of an earlier load is reused) into a fresh engine; the load is timed from the call to
// the end of the scene's starts (read, parse, build, resolve, awake, start). The YAML parse
// alone of the same files is measured by bench_parse. Counter median_ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace hr::bench {
namespace {

using Clock = std::chrono::steady_clock;

void coldLoad(benchmark::State& state, const std::string& scene) {
    DayLevel::levelno = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        SceneCopy files;
        Game game(files.dir());
        if (!game.ok()) return state.SkipWithError(game.error().c_str());
        const Clock::time_point start = Clock::now();
        const bool loaded = game.engine.loadScene(scene);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000.0);
        if (!loaded) return state.SkipWithError(("cannot load " + scene).c_str());
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
}

}  // namespace
}  // namespace hr::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    hr::bench::Game game;
    for (const std::string& scene : game.engine.buildList())
        benchmark::RegisterBenchmark(("ColdLoad/" + scene).c_str(),
                                     [scene](benchmark::State& s) { hr::bench::coldLoad(s, scene); })
            ->Iterations(15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
