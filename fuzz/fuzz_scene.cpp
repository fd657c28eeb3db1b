// libFuzzer over the scene loader: any bytes as a scene file, parsed and built against the
// shipped prefabs and every registered class. A fault list is the right answer to bad input;
// a crash, a sanitizer report, a hang or a runaway allocation is a bug.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/store.h"

namespace {

const std::filesystem::path& scenesDir() {
    static const std::filesystem::path dir = std::filesystem::path(HAULROAD_SOURCE_DIR) / "scenes";
    return dir;
}

hr::Engine& engine() {
    static hr::Engine* e = [] {
        // Scene faults are the expected outcome; the log would only slow the run down.
        hr::log::setStderrLevel(hr::log::Level::Error);
        auto* created = new hr::Engine;
        hr::app::installModules(*created);
        std::string error;
        created->setScenesDir(scenesDir(), error);
        created->setStore(hr::Store::open(":memory:", error));
        return created;
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = scenesDir() / "Fuzzed.yaml";
    hr::SceneValue doc;
    std::vector<hr::SceneFault> faults;
    if (!hr::parseSceneText(text, file.string(), doc, faults)) return 0;
    // A file that names its scene is built as that scene, so the shipped scenes build whole.
    std::string name = "Fuzzed";
    if (const hr::SceneValue* scene = doc.isMap() ? doc.get("scene") : nullptr;
        scene != nullptr && scene->isScalar())
        name = scene->scalar;
    auto built = hr::SceneLoader::buildFrom(engine(), name, 0, file, std::move(doc), faults);
    for (const hr::SceneFault& f : faults) (void)f.text();
    return 0;
}
