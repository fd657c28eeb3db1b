// The scene parser on the shipped scene files: libyaml's event parser as the loader uses it,
// beside yaml-cpp's document parser turned into the same values, and the cold load of the
// largest scene (every file read and parsed afresh).

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/engine.h"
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

void ParseAllScenesLibyaml(benchmark::State& state) {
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
BENCHMARK(ParseAllScenesLibyaml)->Unit(benchmark::kMillisecond);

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

// The largest scene built from its files with nothing cached: parse, prefabs, objects, fields.
void ColdLoadDayMode(benchmark::State& state) {
    hr::Engine engine;
    hr::app::installModules(engine);
    std::string error;
    if (!engine.setScenesDir(scenesDir(), error)) state.SkipWithError(error.c_str());
    engine.setStore(hr::Store::open(":memory:", error));
    const int index = engine.buildIndexOf("DayMode");
    for (auto _ : state) {
        hr::clearSceneFileCache();
        std::vector<hr::SceneFault> faults;
        auto scene = hr::SceneLoader::build(engine, "DayMode", index, scenesDir() / "DayMode.yaml", faults);
        if (scene == nullptr) state.SkipWithError("DayMode does not load");
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(ColdLoadDayMode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
