// The cold load of every scene of the build list from the shipped files, with nothing
// cached: each iteration loads from a fresh copy of the scene folder (new paths, so no parsed
// file of an earlier load is reused) into a fresh engine; the load is timed from the call to
// the end of the scene's starts (read, parse, build, resolve, awake, start).
// The floor, in the same iterations, turn about with the load: the same files read from
// another fresh copy and run through libyaml's event parser, no values made (the least any
// reader built on libyaml can cost; the loader's own quick reader may beat it).
// Counters median_ms (the load), floor_ms and ratio (medians). Under callgrind (tools/bench)
// both are counted in instructions, one dump per scene, told apart by their calls.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_yaml.h"

namespace hr::bench {
namespace {

using Clock = std::chrono::steady_clock;

void coldLoad(benchmark::State& state, const std::string& scene) {
    DayLevel::levelno = 0;
    std::vector<fs::path> files;
    for (const auto& [file, text] : filesOfScene(shippedScenes(), scene))
        files.push_back(fs::relative(file, shippedScenes()));
    std::vector<double> ms;
    std::vector<double> floor;
    startCounts();
    for (auto _ : state) {
        SceneCopy copy;
        Game game(copy.dir());
        if (!game.ok()) return state.SkipWithError(game.error().c_str());
        const Clock::time_point start = Clock::now();
        bool loaded = false;
        {
            Counted counted;
            loaded = game.engine.loadScene(scene);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000.0);
        if (!loaded) return state.SkipWithError(("cannot load " + scene).c_str());

        SceneCopy other;
        const Clock::time_point read = Clock::now();
        bool parsed = false;
        {
            Counted counted;
            parsed = readAndParseEvents(other.dir(), files);
        }
        floor.push_back(std::chrono::duration<double, std::milli>(Clock::now() - read).count());
        if (!parsed) return state.SkipWithError(("libyaml cannot parse the files of " + scene).c_str());
    }
    dumpCounts("ColdLoad/" + scene, state.iterations());
    const double load = percentile(ms, 0.5);
    const double least = percentile(floor, 0.5);
    state.counters["median_ms"] = load;
    state.counters["floor_ms"] = least;
    state.counters["ratio"] = least > 0.0 ? load / least : 0.0;
}

}  // namespace
}  // namespace hr::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    hr::bench::Game game;
    for (const std::string& scene : game.engine.buildList())
        benchmark::RegisterBenchmark(("ColdLoad/" + scene).c_str(),
                                     [scene](benchmark::State& s) { hr::bench::coldLoad(s, scene); })
            ->Iterations(hr::bench::iterations(15, 3))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
