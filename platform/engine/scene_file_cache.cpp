/*
 * Reads scene files whole, parses them and keeps parsed values by path. A cached read first
 * compares the file's size and modification time with its entry: on a match with a kept value that
 * value is copied out, otherwise the file is read and parsed afresh. The entry is written only
 * after a successful parse.
 */
#include "platform/engine/scene_file_cache.h"

#include <algorithm>

#include "platform/engine/files.h"
#include "platform/engine/scene_limits.h"

namespace hr {

namespace {

// The whole file through the game's file layer (the disk, or a phone's packaged assets), up
// to the limit. False with `problem` when it cannot be read or is too large.
bool readWhole(const std::filesystem::path& file, std::string& text, std::string& problem) {
    ReadProblem why;
    if (readDataFile(file.string(), text, kMaxSceneFileBytes, why)) return true;
    problem = describe(why, kMaxSceneFileBytes, "a scene file");
    return false;
}

}  // namespace

bool readSceneFile(const std::filesystem::path& file, SceneSourceNames& names, SceneValue& out,
                   std::vector<SceneFault>& faults) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        faults.push_back({file.string(), 0, "no such file"});
        return false;
    }
    std::string text;
    std::string problem;
    if (!readWhole(file, text, problem)) {
        faults.push_back({file.string(), 0, problem});
        return false;
    }
    return parseSceneText(text, file.string(), names, out, faults);
}

void noteSceneFile(std::vector<std::filesystem::path>* files, const std::filesystem::path& file) {
    if (files != nullptr && std::find(files->begin(), files->end(), file) == files->end())
        files->push_back(file);
}

bool SceneFileCache::read(const std::filesystem::path& file, SceneValue& out,
                          std::vector<SceneFault>& faults) {
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(file, ec);
    const auto size = std::filesystem::file_size(file, ec);
    const std::string key = file.string();
    bool readBefore = false;
    // For an unchanged file, the first read parses and stores only the stamps, the second parses
    // and keeps the value, and the third copies it without parsing. An edit starts the count
    // again.
    if (auto it = files_.find(key);
        !ec && it != files_.end() && it->second.modified == modified && it->second.size == size) {
        if (it->second.kept) {
            out = it->second.value;
            return true;
        }
        readBefore = true;
    }
    if (!readSceneFile(file, names_, out, faults)) return false;
    if (!ec) {
        // The stamps were taken before the read, so a change made during it shows as a mismatch
        // next time. The kept copy is on the heap and outlives the load's memory.
        Entry& entry = files_[key];
        entry.modified = modified;
        entry.size = size;
        entry.kept = readBefore;
        entry.value = readBefore ? out : SceneValue{};
    }
    return true;
}

}  // namespace hr
