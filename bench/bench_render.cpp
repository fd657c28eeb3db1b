// Drawing cost of the window front end, on SDL's software renderer at 1280x720 (the
// slowest renderer the game runs on, and the one CI has):
//  - BM_MissionFrame: a frame of a busy mission-like scene (300 world shapes, a long road,
//    40 UI elements with texts, a minimap), 600 frames; median and 99th percentile in ms.
//  - BM_WeatherFrame: the same frame with the snow field (arg 1) or the rain field (arg 2) of
//    the weather missions over it; arg 0 is the clear frame again, measured alongside.
//  - BM_ColdStartToFirstFrame: a fresh engine, the menu scene loaded, its first frame run
//    and drawn by a fresh renderer (fonts opened, glyphs rendered) and presented.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/device/offscreen.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particles.h"
#include "platform/engine/shape.h"
#include "platform/ui/image.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using Clock = std::chrono::steady_clock;

void buildMission(hr::Engine& engine) {
    using namespace hr;
    GameObject& road = engine.createObject("Road");
    auto& band = road.addComponent<Shape>();
    band.kind = "polyline";
    band.width = 9.0f;
    band.color = {80, 80, 80, 255};
    band.outline = {210, 210, 210, 255};
    band.outlineWidth = 0.4f;
    for (int i = 0; i < 60; ++i)
        band.points.push_back(
            {static_cast<float>(i) * 12.0f - 300.0f, 25.0f * std::sin(static_cast<float>(i) * 0.4f)});
    // Scenery, zones, coins and traffic: about 300 shapes around the road, many in view.
    for (int i = 0; i < 300; ++i) {
        GameObject& o = engine.createObject("Thing" + std::to_string(i));
        const float x = static_cast<float>((i * 37) % 160) - 80.0f;
        const float y = static_cast<float>((i * 53) % 90) - 45.0f;
        o.setPosition({x, y});
        o.setRotation(static_cast<float>(i * 17 % 360));
        o.setZ(static_cast<float>(i % 5));
        auto& s = o.addComponent<Shape>();
        switch (i % 3) {
            case 0:
                s.kind = "rect";
                s.size = {2.5f, 5.0f};
                break;
            case 1:
                s.kind = "circle";
                s.radius = 1.2f;
                break;
            default:
                s.kind = "polygon";
                s.points = {{-2, -1}, {0, -2}, {2, -1}, {1, 2}, {-1, 2}};
                break;
        }
        s.color = {static_cast<std::uint8_t>(40 + i % 200), 120, static_cast<std::uint8_t>(200 - i % 150),
                   255};
        if (i % 10 == 0) s.label = "COIN";
        if (i % 7 == 0) {
            s.outline = {0, 0, 0, 255};
            s.outlineWidth = 0.2f;
        }
    }
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<RectTransform>().anchor = "stretch";
    for (int i = 0; i < 40; ++i) {
        GameObject& e = canvas.addChild("Ui" + std::to_string(i));
        auto& rt = e.addComponent<RectTransform>();
        rt.anchor = "topleft";
        rt.x = static_cast<float>(20 + (i % 8) * 155);
        rt.y = static_cast<float>(200 + (i / 8) * 100);
        rt.w = 140;
        rt.h = 70;
        auto& image = e.addComponent<Image>();
        image.color = {20, 30, 50, 180};
        image.radius = 12;
        if (i % 4 == 0) image.icon = "coin";
        auto& text = e.addComponent<Text>();
        text.text_ = "Cash " + std::to_string(1000 + i * 250);
        text.size = 22;
    }
    GameObject& map = canvas.addChild("Map");
    auto& rt = map.addComponent<RectTransform>();
    rt.anchor = "topright";
    rt.x = -10;
    rt.y = 10;
    rt.w = 240;
    rt.h = 160;
    map.addComponent<Image>().color = {0, 0, 0, 255};
    map.addComponent<Minimap>().followTruck = false;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    return v[index];
}

void BM_MissionFrame(benchmark::State& state) {
    hr::Engine engine;
    hr::app::installModules(engine);
    buildMission(engine);
    hr::device::Offscreen screen;
    screen.draw(engine, nullptr);  // glyphs rendered once, as in play
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        screen.draw(engine, nullptr);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
}
BENCHMARK(BM_MissionFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WeatherFrame(benchmark::State& state) {
    hr::Engine engine;
    hr::app::installModules(engine);
    buildMission(engine);
    if (state.range(0) > 0) {
        // As the snow and rain mission scenes set their fields.
        auto& field = engine.createObject("Weather").addComponent<hr::Particles>();
        const bool rain = state.range(0) == 2;
        field.kind = rain ? "rain" : "snow";
        field.count = rain ? 240 : 360;
        field.speed = rain ? 1100.0f : 80.0f;
        field.slant = rain ? 18.0f : 8.0f;
        field.size = rain ? 34.0f : 12.0f;
        field.color = rain ? hr::Color{184, 210, 236, 176} : hr::Color{255, 255, 255, 255};
    }
    hr::device::Offscreen screen;
    screen.draw(engine, nullptr);
    std::vector<double> ms;
    for (auto _ : state) {
        engine.runFrame(hr::Engine::kFixedStep);  // the field moves on between frames
        const Clock::time_point start = Clock::now();
        screen.draw(engine, nullptr);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
}
BENCHMARK(BM_WeatherFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            hr::Engine engine;
            hr::app::installModules(engine);
            std::string error;
            if (!engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/fixtures/device", error) ||
                !engine.loadScene("Menu")) {
                state.SkipWithError("the menu fixture does not load");
                return;
            }
            engine.runFrame(hr::Engine::kFixedStep);
            hr::device::Offscreen screen;
            screen.draw(engine, nullptr);
            benchmark::DoNotOptimize(screen.pixel(640, 360));
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            ms.push_back(seconds * 1000.0);
        }
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
