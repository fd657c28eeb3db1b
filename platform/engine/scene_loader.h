#pragma once
// Scene files: one YAML file per scene (scenes/NAME.yaml), prefabs in scenes/prefabs/, and
// scenes/build.yaml with the scenes in build order. The format is described in
// scenes/README.md. Every fault names the file, the line and what was expected; the loader
// never crashes on bad input and never half-builds a scene.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <memory_resource>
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

/// The memory a load reads and expands its scene in (SceneValue's allocator): small requests
/// are cut from blocks one after the other and nothing is given back before the load ends, when
/// every block goes at once. The blocks stay small enough for the heap to hand out again warm
/// at the next load (larger ones would come fresh from the system each time, and fault on
/// every page).
class LoadMemory final : public std::pmr::memory_resource {
  public:
    LoadMemory() = default;
    LoadMemory(const LoadMemory&) = delete;
    LoadMemory& operator=(const LoadMemory&) = delete;
    ~LoadMemory() override;

  private:
    static constexpr std::size_t kBlock = 64 * 1024;
    static constexpr std::size_t kLarge = kBlock / 4;  ///< larger requests get a block each
    void* do_allocate(std::size_t bytes, std::size_t align) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    char* at_ = nullptr;
    char* end_ = nullptr;
    std::vector<void*> blocks_;
};

/// Parses YAML text (the first document) into a SceneValue, naming `file` in values and
/// faults. False with a fault (file and line) for bad YAML or a limit passed.
bool parseSceneText(const std::string& text, const std::string& file, SceneValue& out,
                    std::vector<SceneFault>& faults);

/// The readers behind parseSceneText: plain YAML as the level tools and designers write it
/// (indented maps and lists, one-line flows, plain and simply quoted scalars, comments) is read
/// by a quick reader that gives the same values; it gives up on anything else, without a
/// fault, and the full YAML reader reads the text and words the faults.
enum class SceneReader { Quick, Full };
bool parseSceneTextWith(SceneReader reader, const std::string& text, const std::string& file, SceneValue& out,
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
