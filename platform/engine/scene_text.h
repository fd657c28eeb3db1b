#pragma once
// Parsing the text of one scene or prefab file into a SceneValue, and the file names its values
// carry.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/scene_value.h"

namespace hr {

/// The file names that values read by one owner point at (SceneValue::source): one kept copy
/// of each path, at an address that stays until the table goes. An engine's table is its scene
/// file cache's, so that the objects of its scenes name their files for as long as it runs and
/// two engines in one process keep names of their own.
class SceneSourceNames {
  public:
    SceneSourceNames() = default;
    SceneSourceNames(const SceneSourceNames&) = delete;
    SceneSourceNames& operator=(const SceneSourceNames&) = delete;

    /// The kept copy of `file`: the same for every call with the same path.
    const std::string* name(const std::string& file) { return &*names_.insert(file).first; }
    /// How many names are kept.
    std::size_t size() const { return names_.size(); }

  private:
    std::unordered_set<std::string> names_;  // a node per name: its address stays
};

/// Parses YAML text, one document, into a SceneValue, naming `file` in values and faults; the
/// values point at `names`' copy of it. False with a fault (file and line) for bad YAML, text
/// after the document or a limit passed.
bool parseSceneText(const std::string& text, const std::string& file, SceneSourceNames& names,
                    SceneValue& out, std::vector<SceneFault>& faults);
/// The same for a tool without an engine: the values point at the process's kept copy of
/// `file` (sceneSourceName).
bool parseSceneText(const std::string& text, const std::string& file, SceneValue& out,
                    std::vector<SceneFault>& faults);

/// The readers behind parseSceneText: plain YAML as the level tools and designers write it
/// (indented maps and lists, one-line flows, plain and simply quoted scalars, comments) is read
/// by a quick reader that gives the same values; it gives up on anything else, without a
/// fault, and the full YAML reader reads the text and words the faults.
enum class SceneReader { Quick, Full };
bool parseSceneTextWith(SceneReader reader, const std::string& text, const std::string& file,
                        const std::string* source, SceneValue& out, std::vector<SceneFault>& faults);
/// The same with the process's kept copy of `file` as the values' source.
bool parseSceneTextWith(SceneReader reader, const std::string& text, const std::string& file, SceneValue& out,
                        std::vector<SceneFault>& faults);

}  // namespace hr
