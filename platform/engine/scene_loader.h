#pragma once
// Scene files: one YAML file per scene (scenes/NAME.yaml), prefabs in scenes/prefabs/, and
// scenes/build.yaml with the scenes in build order. The format is described in
// scenes/README.md. Every fault names the file, the line and what was expected; the loader
// never crashes on bad input and never half-builds a scene.

#include <cstddef>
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

/// Limits no real scene comes near; past them a scene is refused with file and line, so that a
/// broken or hostile file cannot take the machine's memory. Values per file count every copy
/// an alias makes.
inline constexpr std::size_t kMaxSceneFileNodes = 200'000;
inline constexpr int kMaxSceneFileDepth = 64;
inline constexpr std::size_t kMaxSceneObjects = 20'000;
inline constexpr int kMaxPrefabDepth = 8;

/// Parses YAML text (the first document) into a SceneValue, naming `file` in values and
/// faults. False with a fault (file and line) for bad YAML or a limit passed.
bool parseSceneText(const std::string& text, const std::string& file, SceneValue& out,
                    std::vector<SceneFault>& faults);

/// Reads a YAML file into a SceneValue. False with a fault for a missing file or bad YAML.
bool readSceneValue(const std::filesystem::path& file, SceneValue& out, std::vector<SceneFault>& faults);

/// Forgets every parsed file kept for reloads (for benchmarks of a cold load).
void clearSceneFileCache();

/// Reads build.yaml: `scenes: [MainMenu, PlayerGarage, ...]`. `lines`, when given, gets the
/// line of each name.
bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::vector<SceneFault>& faults, std::vector<int>* lines = nullptr);

class SceneLoader {
  public:
    /// Builds the scene in `file`: objects, components, every field resolved. Runs no awake
    /// and no start. Returns nullptr and the faults when anything is wrong. `files`, when
    /// given, gets every file the load read or tried to read, each once, the scene file
    /// first, whether the load worked or not.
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
