// Engine costs: starting a phase, resuming one, a frame of idle objects, loading a big scene.
// Run: build/release/bench/bench_engine (see bench/README.md).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/engine/phase.h"
#include "platform/engine/scene_loader.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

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

struct BenchScenes {
    fs::path dir;
    explicit BenchScenes(int objects) {
        dir = fs::temp_directory_path() / ("haulroad-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "build.yaml") << "scenes: [Big]\n";
        std::ofstream out(dir / "Big.yaml");
        out << "objects:\n";
        for (int i = 0; i < objects / 2; ++i)
            out << "  - name: Road" << i << "\n    position: [" << i << ", 0]\n    components:\n"
                << "      - {type: Shape, kind: rect, size: [4, 2], color: \"#404040ff\"}\n"
                << "    children:\n      - name: Sign\n        position: [0, 1]\n";
    }
    ~BenchScenes() { fs::remove_all(dir); }
};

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

/// Points `engine` at the benchmark scenes; false (and the benchmark skipped) if it cannot.
bool useScenes(Engine& engine, const BenchScenes& scenes, benchmark::State& state) {
    std::string error;
    if (engine.setScenesDir(scenes.dir, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_Load2000ObjectScene(benchmark::State& state) {
    BenchScenes scenes(2000);
    Engine engine;
    if (!useScenes(engine, scenes, state)) return;
    for (auto _ : state) {
        if (!engine.loadScene("Big")) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_Load2000ObjectScene)->Unit(benchmark::kMillisecond);

/// The first load of a scene in a process, YAML parsing included.
void BM_ParseAndLoad2000ObjectScene(benchmark::State& state) {
    BenchScenes scenes(2000);
    Engine engine;
    if (!useScenes(engine, scenes, state)) return;
    const fs::path file = scenes.dir / "Big.yaml";
    int touch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(++touch));
        state.ResumeTiming();
        if (!engine.loadScene("Big")) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_ParseAndLoad2000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
