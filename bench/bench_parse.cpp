// The scene parser on the shipped scene files: the loader's parser (its quick reader of plain
// YAML, libyaml for the rest) beside libyaml alone and yaml-cpp's document parser, each turned
// into the same values; the parse alone of the files that each scene's cold load reads, by each
// of them and by libyaml's event parser giving no values at all (the least any reader built on
// libyaml can cost): ParseScene/NAME is the loader's (the floor of bench_load's figures),
// ParseScene/NAME/PARSER the others, median_ms; and the cold load of DayMode, one of the largest scenes
// (every file read and parsed afresh).

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>
#include <yaml.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench/bench_yaml.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_cache.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/store.h"

namespace {

namespace fs = std::filesystem;

fs::path scenesDir() {
    return fs::path(HAULROAD_SOURCE_DIR) / "scenes";
}

// Every YAML file of the scene folder, prefabs included, read once into memory.
struct Files {
    std::vector<std::pair<std::string, std::string>> texts;
    std::size_t bytes = 0;
    Files() {
        for (const auto& entry : fs::recursive_directory_iterator(scenesDir())) {
            if (entry.path().extension() != ".yaml") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            texts.emplace_back(entry.path().string(), std::string(std::istreambuf_iterator<char>(in),
                                                                  std::istreambuf_iterator<char>()));
            bytes += texts.back().second.size();
        }
    }
};

const Files& files() {
    static const Files f;
    return f;
}

// yaml-cpp's tree turned into scene values, as the loader did before it moved to libyaml.
hr::SceneValue fromYamlCpp(const YAML::Node& n, const std::string* file) {
    hr::SceneValue v;
    v.source = file;
    v.line = n.Mark().line + 1;
    switch (n.Type()) {
        case YAML::NodeType::Undefined:
        case YAML::NodeType::Null:
            break;
        case YAML::NodeType::Scalar:
            v.kind = hr::SceneValue::Kind::Scalar;
            v.scalar = n.Scalar();
            break;
        case YAML::NodeType::Sequence:
            v.kind = hr::SceneValue::Kind::Sequence;
            for (const auto& item : n) v.items.push_back(fromYamlCpp(item, file));
            break;
        case YAML::NodeType::Map:
            v.kind = hr::SceneValue::Kind::Map;
            for (const auto& kv : n)
                v.entries.emplace_back(kv.first.IsScalar() ? kv.first.Scalar() : "?",
                                       fromYamlCpp(kv.second, file));
            break;
    }
    return v;
}

void ParseAllScenes(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [name, text] : files().texts) {
            hr::SceneValue v;
            std::vector<hr::SceneFault> faults;
            if (!hr::parseSceneText(text, name, v, faults)) state.SkipWithError(name.c_str());
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().bytes));
}
BENCHMARK(ParseAllScenes)->Unit(benchmark::kMillisecond);

void ParseAllScenesLibyaml(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [name, text] : files().texts) {
            hr::SceneValue v;
            std::vector<hr::SceneFault> faults;
            if (!hr::parseSceneTextWith(hr::SceneReader::Full, text, name, v, faults))
                state.SkipWithError(name.c_str());
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().bytes));
}
BENCHMARK(ParseAllScenesLibyaml)->Unit(benchmark::kMillisecond);

// The texts of the files that a load of `scene` reads, named by their paths.
std::vector<std::pair<std::string, std::string>> filesOfScene(const std::string& scene) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [file, text] : hr::bench::filesOfScene(scenesDir(), scene))
        out.emplace_back(file.string(), text);
    return out;
}

enum class Parser { Loader, Libyaml, LibyamlEvents, YamlCpp };

bool parseWith(Parser parser, const std::string& text, const std::string& file, hr::SceneValue& out) {
    std::vector<hr::SceneFault> faults;
    switch (parser) {
        case Parser::Loader:
            return hr::parseSceneText(text, file, out, faults);
        case Parser::Libyaml:
            return hr::parseSceneTextWith(hr::SceneReader::Full, text, file, out, faults);
        case Parser::LibyamlEvents:
            return hr::bench::libyamlEventsOnly(text);
        case Parser::YamlCpp:
            out = fromYamlCpp(YAML::Load(text), hr::sceneSourceName(file));
            return true;
    }
    return false;
}

// The parse alone of a scene's files, as its cold load parses them: with the loader's parser,
// the least a cold load of it can cost.
void parseScene(benchmark::State& state, const std::string& scene, Parser parser) {
    const auto texts = filesOfScene(scene);
    std::vector<double> ms;
    for (auto _ : state) {
        // In a region of memory of its own, as the loader reads a scene.
        hr::LoadMemory memory;
        std::vector<hr::SceneValue> values;
        values.reserve(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) values.emplace_back(&memory);
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!parseWith(parser, texts[i].second, texts[i].first, values[i]))
                return state.SkipWithError(texts[i].first.c_str());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(ms.back() / 1000.0);
        benchmark::DoNotOptimize(values);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["files"] = static_cast<double>(texts.size());
}

void ParseAllScenesYamlCpp(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [name, text] : files().texts) {
            hr::SceneValue v = fromYamlCpp(YAML::Load(text), hr::sceneSourceName(name));
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().bytes));
}
BENCHMARK(ParseAllScenesYamlCpp)->Unit(benchmark::kMillisecond);

// DayMode, one of the largest scenes, built from its files with nothing cached: parse, prefabs, objects,
// fields.
void ColdLoadDayMode(benchmark::State& state) {
    hr::Engine engine;
    hr::app::installModules(engine);
    std::string error;
    if (!engine.setScenesDir(scenesDir(), error)) state.SkipWithError(error.c_str());
    engine.setStore(hr::Store::open(":memory:", error));
    const int index = engine.buildIndexOf("DayMode");
    for (auto _ : state) {
        engine.sceneFiles().clear();
        std::vector<hr::SceneFault> faults;
        auto scene = hr::SceneLoader::build(engine, "DayMode", index, scenesDir() / "DayMode.yaml", faults);
        if (scene == nullptr) state.SkipWithError("DayMode does not load");
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(ColdLoadDayMode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> scenes;
    std::vector<hr::SceneFault> faults;
    if (!hr::readBuildList(scenesDir() / "build.yaml", scenes, faults)) return 1;
    const std::pair<const char*, Parser> parsers[] = {{"", Parser::Loader},
                                                      {"/libyaml", Parser::Libyaml},
                                                      {"/libyaml-events", Parser::LibyamlEvents},
                                                      {"/yaml-cpp", Parser::YamlCpp}};
    for (const std::string& scene : scenes)
        for (const auto& [suffix, parser] : parsers)
            benchmark::RegisterBenchmark(
                ("ParseScene/" + scene + suffix).c_str(),
                [scene, parser](benchmark::State& s) { parseScene(s, scene, parser); })
                ->Iterations(parser == Parser::YamlCpp ? 10 : 30)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
