#include "platform/engine/scene_file_cache.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/scene_limits.h"
#include "platform/engine/scene_loader.h"

namespace hr {

namespace {

std::string tooLarge(std::uintmax_t size) {
    return "the file is " + std::to_string(size) + " bytes, more than the " +
           std::to_string(kMaxSceneFileBytes) + " a scene file may hold";
}

// The whole file in one read of its size (and what more it holds by then, up to the limit).
// False with `problem` when it cannot be read or is too large.
bool readWhole(const std::filesystem::path& file, std::string& text, std::string& problem) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        problem = "cannot read the file";
        return false;
    }
    if (static_cast<std::uintmax_t>(size) > kMaxSceneFileBytes) {
        problem = tooLarge(static_cast<std::uintmax_t>(size));
        return false;
    }
    in.seekg(0);
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    // A file that changed size while it was read: take what it holds.
    text.resize(static_cast<std::size_t>(in.gcount()));
    char more[4096];
    while (in.read(more, sizeof more) || in.gcount() > 0) {
        text.append(more, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxSceneFileBytes) {
            problem = "the file grows past the " + std::to_string(kMaxSceneFileBytes) +
                      " bytes a scene file may hold while it is read";
            return false;
        }
    }
    if (!in.eof() || in.bad()) {
        problem = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace

bool readSceneFile(const std::filesystem::path& file, SceneValue& out, std::vector<SceneFault>& faults) {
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
    return parseSceneText(text, file.string(), out, faults);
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
    if (auto it = files_.find(key);
        !ec && it != files_.end() && it->second.modified == modified && it->second.size == size) {
        if (it->second.kept) {
            out = it->second.value;
            return true;
        }
        readBefore = true;
    }
    if (!readSceneFile(file, out, faults)) return false;
    if (!ec) {
        Entry& entry = files_[key];
        entry.modified = modified;
        entry.size = size;
        entry.kept = readBefore;
        entry.value = readBefore ? out : SceneValue{};
    }
    return true;
}

}  // namespace hr
