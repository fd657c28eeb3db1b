#include "platform/engine/scene_loader.h"

#include <algorithm>
#include <memory_resource>

#include "platform/engine/engine.h"
#include "platform/engine/prefab_expansion.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_file_cache.h"

namespace hr {

namespace {

void fault(std::vector<SceneFault>& faults, const SceneValue& at, std::string message) {
    faults.push_back({at.file(), at.line, std::move(message)});
}

// Builds the scene from its document, which the build may change (prefabs are expanded in it).
std::unique_ptr<Scene> buildDocument(Engine& engine, const std::string& name, int buildIndex,
                                     const std::filesystem::path& file, SceneValue& doc,
                                     std::vector<SceneFault>& faults,
                                     std::vector<std::filesystem::path>* files) {
    const std::size_t faultsBefore = faults.size();
    if (!doc.isMap()) {
        faults.push_back({file.string(), doc.line, "a scene file is a map with \"objects:\""});
        return nullptr;
    }
    for (const auto& [key, value] : doc.entries) {
        if (key == "scene") {
            if (!value.isScalar() || std::string_view(value.scalar) != name)
                fault(faults, value,
                      "the file says it is the scene " + value.describe() + ", expected " +
                          quoteSceneText(name));
        } else if (key != "objects") {
            fault(faults, value,
                  "a scene file has no key " + quoteSceneText(key) + " (known: scene, objects)");
        }
    }
    SceneValue* objects = doc.get("objects");
    if (objects == nullptr) {
        faults.push_back({file.string(), doc.line, "a scene file needs \"objects:\""});
        return nullptr;
    }
    // The prefabs expanded are kept until the scene is built: the objects of their uses link
    // into them.
    PrefabExpansion prefabs(file.parent_path() / "prefabs", engine.sceneFiles(), files);
    if (objects->isSequence()) {
        bool expanded = true;
        for (SceneValue& o : objects->items)
            if (!prefabs.expand(o, faults)) {
                if (prefabs.objects() > kMaxSceneObjects) return nullptr;
                expanded = false;
            }
        // Building what could not be expanded would only add faults that follow from these
        // (a "prefab" key left over, references into the missing objects).
        if (!expanded) return nullptr;
    }
    auto scene = std::make_unique<Scene>(engine, name, buildIndex, file.string());
    SceneBuilder builder(engine, *scene, faults);
    builder.buildObjects(*objects, scene->root());
    builder.resolveFields();
    if (faults.size() != faultsBefore) return nullptr;
    return scene;
}

}  // namespace

bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::vector<SceneFault>& faults, std::vector<int>* lines) {
    // The list's values are dropped before the call returns: their file names with them.
    SceneSourceNames sources;
    SceneValue doc;
    if (!readSceneFile(file, sources, doc, faults)) return false;
    const SceneValue* scenes = doc.isMap() ? doc.get("scenes") : nullptr;
    if (scenes == nullptr || !scenes->isSequence() || scenes->items.empty()) {
        faults.push_back({file.string(), doc.line, "expected \"scenes:\" with a list of scene names"});
        return false;
    }
    names.clear();
    for (const SceneValue& s : scenes->items) {
        if (!s.isScalar() || s.scalar.empty()) {
            fault(faults, s, "expected a scene name, got " + s.describe());
            return false;
        }
        if (std::find(names.begin(), names.end(), std::string_view(s.scalar)) != names.end()) {
            fault(faults, s, "the scene " + quoteSceneText(s.scalar) + " is listed twice");
            return false;
        }
        names.emplace_back(s.scalar);
        if (lines != nullptr) lines->push_back(s.line);
    }
    return true;
}

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, const std::string& name, int buildIndex,
                                          const std::filesystem::path& file, std::vector<SceneFault>& faults,
                                          std::vector<std::filesystem::path>* files) {
    noteSceneFile(files, file);
    // The scene's values, its prefabs' and their copies live in one region that goes whole
    // when the scene is built: a load makes and drops tens of thousands of small lists. The
    // document is made in it and never destroyed: all it holds is in that memory too, and a
    // walk over every value to free nothing would cost as much as a tenth of the load.
    LoadMemory memory;
    SceneValue& doc = *std::pmr::polymorphic_allocator<SceneValue>(&memory).new_object<SceneValue>();
    if (!engine.sceneFiles().read(file, doc, faults)) return nullptr;
    return buildDocument(engine, name, buildIndex, file, doc, faults, files);
}

std::unique_ptr<Scene> SceneLoader::buildFrom(Engine& engine, const std::string& name, int buildIndex,
                                              const std::filesystem::path& file, SceneValue doc,
                                              std::vector<SceneFault>& faults,
                                              std::vector<std::filesystem::path>* files) {
    noteSceneFile(files, file);
    return buildDocument(engine, name, buildIndex, file, doc, faults, files);
}

}  // namespace hr
