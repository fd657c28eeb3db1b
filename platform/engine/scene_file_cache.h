#pragma once
// Reading scene and prefab files, and the parsed files an engine keeps for its next loads.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/scene_text.h"
#include "platform/engine/scene_value.h"

namespace hr {

/// Reads a YAML file whole and parses it (parseSceneText), its values pointing at `names`'
/// copy of the path. False with a fault for a missing or unreadable file, one larger than
/// kMaxSceneFileBytes (refused before it is read) and bad YAML.
bool readSceneFile(const std::filesystem::path& file, SceneSourceNames& names, SceneValue& out,
                   std::vector<SceneFault>& faults);

/// Adds `file` to `files`, when given, unless it is there already: the files a load read or
/// tried to read, each once, in the order it came to them.
void noteSceneFile(std::vector<std::filesystem::path>* files, const std::filesystem::path& file);

/// The parsed files of one engine's loads, kept for the next ones: a retry or a next level loads
/// the same scene again. An entry is used only while the file's size and modification time are
/// unchanged, so edited files are read afresh. It also keeps the names of the files it read,
/// for as long as it lives. A file's value is kept from its second read on:
/// keeping is a copy, and most files are read once.
class SceneFileCache {
  public:
    /// As readSceneFile, from the kept value when the file is unchanged.
    bool read(const std::filesystem::path& file, SceneValue& out, std::vector<SceneFault>& faults);
    /// Forgets every file (for benchmarks of a cold load). The file names stay: the objects
    /// of the engine's scenes still point at them.
    void clear() { files_.clear(); }
    /// The names of the files this cache has read, which the values it gave point at.
    const SceneSourceNames& sourceNames() const { return names_; }

  private:
    struct Entry {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        bool kept = false;
        SceneValue value;
    };
    SceneSourceNames names_;
    std::map<std::string, Entry> files_;
};

}  // namespace hr
