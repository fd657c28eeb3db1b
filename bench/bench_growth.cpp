// Growth: the first day level with its zones, coins and scenery (the fail zones along the
// road, both coin sets) scaled to 1x, 10x and 100x. The copies stand beside the road, each
// set farther out, alternately left and right, so that the nearest are in view and the rest
// are not; the road, the route and the bot's drive stay the same. Per scale:
//  - Growth/Load/xN: the cold load of DayMode (fresh copy of the files, fresh engine);
//  - Growth/Physics/xN: a physics step while driving, our layer (layer_us) and Box2D alone
//    on a copy of the same bodies (box2d_us);
//  - Growth/Frame/xN: the headless engine frame while driving (frame_us) and the software
//    drawn frame (draw_ms).
// Counters objects (all objects of the scene), shown (objects shown), bodies.

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/device/offscreen.h"

namespace hr::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// The copies stand 30 m apart beside the road, alternately on the left and the right.
float sideways(int copy) {
    const float step = 30.0f * static_cast<float>((copy + 1) / 2);
    return copy % 2 == 1 ? step : -step;
}

/// Writes a scene folder whose first day level has `scale` times its zones, coins and scenery.
void scaleFirstLevel(const fs::path& dir, int scale) {
    const fs::path file = dir / "prefabs" / "day" / "level0.yaml";
    YAML::Node doc = YAML::LoadFile(file.string());
    YAML::Node groups = doc["object"]["children"];
    for (YAML::Node group : groups) {
        const std::string name = group["name"].as<std::string>();
        if (name != "Water" && name != "AnimalCoins" && name != "GoodsCoins") continue;
        YAML::Node children = group["children"];
        const std::size_t originals = children.size();
        for (int copy = 1; copy < scale; ++copy)
            for (std::size_t i = 0; i < originals; ++i) {
                YAML::Node c = YAML::Clone(children[i]);
                c["name"] = c["name"].as<std::string>() + "x" + std::to_string(copy);
                YAML::Node p = c["position"];
                const float y = p[1].as<float>() + sideways(copy);
                c["position"] = std::vector<float>{p[0].as<float>(), y};
                children.push_back(c);
            }
    }
    YAML::Emitter out;
    out << doc;
    std::ofstream(file) << out.c_str() << "\n";
}

/// A scaled copy of the scene folder.
class ScaledScenes {
  public:
    explicit ScaledScenes(int scale) { scaleFirstLevel(files_.dir(), scale); }
    const fs::path& dir() const { return files_.dir(); }

  private:
    SceneCopy files_;
};

void countObjects(benchmark::State& state, Engine& engine) {
    int all = 0;
    int shown = 0;
    engine.forEachObject([&](GameObject& o) {
        ++all;
        if (o.activeInScene()) ++shown;
    });
    state.counters["objects"] = all;
    state.counters["shown"] = shown;
    state.counters["bodies"] = static_cast<double>(engine.module<PhysicsWorld>().bodyCount());
}

void growthLoad(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    ScaledScenes scaled(scale);
    DayLevel::levelno = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        SceneCopy files(scaled.dir());
        Game game(files.dir());
        if (!game.ok()) return state.SkipWithError(game.error().c_str());
        const Clock::time_point start = Clock::now();
        const bool loaded = game.engine.loadScene("DayMode");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000.0);
        if (!loaded) return state.SkipWithError("cannot load the scaled DayMode");
        if (ms.size() == 1) countObjects(state, game.engine);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
}

void growthPhysics(benchmark::State& state) {
    ScaledScenes scaled(static_cast<int>(state.range(0)));
    Game game(scaled.dir());
    measureLayerAgainstBox2d(state, "Growth/Physics", game, 0);
    countObjects(state, game.engine);
}

void growthFrame(benchmark::State& state) {
    ScaledScenes scaled(static_cast<int>(state.range(0)));
    Game game(scaled.dir());
    if (!game.ok()) return state.SkipWithError(game.error().c_str());
    DrivenLevel drive(game, 0);
    if (!drive.moving()) return state.SkipWithError("the bot did not get the truck moving");
    device::Offscreen screen;
    screen.draw(game.engine, nullptr);
    std::vector<double> frame;
    std::vector<double> draw;
    for (auto _ : state) {
        drive.bot().beforeFrame();
        const Clock::time_point start = Clock::now();
        game.engine.runFrame(Engine::kFixedStep);
        const Clock::time_point ran = Clock::now();
        screen.draw(game.engine, nullptr);
        const Clock::time_point drawn = Clock::now();
        frame.push_back(std::chrono::duration<double, std::micro>(ran - start).count());
        draw.push_back(std::chrono::duration<double, std::milli>(drawn - ran).count());
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
    }
    state.counters["frame_us"] = percentile(frame, 0.5);
    state.counters["draw_ms"] = percentile(draw, 0.5);
    countObjects(state, game.engine);
}

BENCHMARK(growthLoad)
    ->Name("Growth/Load")
    ->ArgName("x")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(growthPhysics)
    ->Name("Growth/Physics")
    ->ArgName("x")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(growthFrame)
    ->Name("Growth/Frame")
    ->ArgName("x")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hr::bench

BENCHMARK_MAIN();
