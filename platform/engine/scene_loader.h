#pragma once
// Scene files: one YAML file per scene (scenes/NAME.yaml), prefabs in scenes/prefabs/, and
// scenes/build.yaml with the scenes in build order. The format is described in
// scenes/README.md. Every fault names the file, the line and what was expected; the loader
// never crashes on bad input and never half-builds a scene.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene_value.h"

namespace hr {

class Engine;
class Scene;

struct SceneFault {
    std::string file;
    int line = 0;
    std::string message;
    /// "file:line: message"
    std::string text() const;
};

/// Reads a YAML file into a SceneValue. False with a fault for a missing file or bad YAML.
bool readSceneValue(const std::filesystem::path& file, SceneValue& out, std::vector<SceneFault>& faults);

/// Reads build.yaml: `scenes: [MainMenu, PlayerGarage, ...]`.
bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::vector<SceneFault>& faults);

class SceneLoader {
  public:
    /// Builds the scene in `file`: objects, components, every field resolved. Runs no awake
    /// and no start. Returns nullptr and the faults when anything is wrong.
    static std::unique_ptr<Scene> build(Engine& engine, const std::string& name, int buildIndex,
                                        const std::filesystem::path& file, std::vector<SceneFault>& faults);
};

}  // namespace hr
