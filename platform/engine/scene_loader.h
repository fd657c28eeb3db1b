#pragma once
// Scene files: one YAML file per scene (scenes/NAME.yaml), prefabs in scenes/prefabs/, and
// scenes/build.yaml with the scenes in build order. The format is described in
// scenes/README.md. Every fault names the file, the line and what was expected; the loader
// never crashes on bad input and never half-builds a scene.
//
// A load reads its files through its engine's SceneFileCache (scene_file_cache.h) into a
// LoadMemory (load_memory.h), parses each (scene_text.h) with the quick reader of plain YAML
// (plain_yaml_reader.h) or else libyaml (yaml_reader.h), expands the prefabs
// (prefab_expansion.h) and builds the objects (scene_builder.h). The limits are in
// scene_limits.h.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/load_memory.h"
#include "platform/engine/scene_limits.h"
#include "platform/engine/scene_text.h"
#include "platform/engine/scene_value.h"

namespace hr {

class Engine;
class Scene;

/// Reads build.yaml: `scenes: [MainMenu, PlayerGarage, ...]`. `lines`, when given, gets the
/// line of each name.
bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::vector<SceneFault>& faults, std::vector<int>* lines = nullptr);

class SceneLoader {
  public:
    /// Builds the scene in `file`: objects, components, every field resolved. Runs no awake
    /// and no start. Returns nullptr and the faults when anything is wrong. Files are read
    /// through the engine's sceneFiles(). `files`, when given, gets every file the load read
    /// or tried to read, each once, the scene file first, whether the load worked or not.
    static std::unique_ptr<Scene> build(Engine& engine, const std::string& name, int buildIndex,
                                        const std::filesystem::path& file, std::vector<SceneFault>& faults,
                                        std::vector<std::filesystem::path>* files = nullptr);
    /// The same from a document already read; `file` names it in faults and places its
    /// prefabs folder (next to it).
    static std::unique_ptr<Scene> buildFrom(Engine& engine, const std::string& name, int buildIndex,
                                            const std::filesystem::path& file, SceneValue doc,
                                            std::vector<SceneFault>& faults,
                                            std::vector<std::filesystem::path>* files = nullptr);
};

}  // namespace hr
