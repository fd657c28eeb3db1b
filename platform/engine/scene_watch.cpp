#include "platform/engine/scene_watch.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"

namespace hr {

namespace {

// Faults shown on screen; the log has every one.
constexpr std::size_t kShownFaults = 6;

bool contains(const std::vector<std::filesystem::path>& files, const std::filesystem::path& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

}  // namespace

SceneWatch::Stamp SceneWatch::stampOf(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    Stamp stamp;
    stamp.modified = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    stamp.size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    stamp.exists = true;
    return stamp;
}

void SceneWatch::poll(std::chrono::steady_clock::time_point now) {
    if (lastLook_ != std::chrono::steady_clock::time_point{} && now - lastLook_ < kInterval) return;
    lastLook_ = now;
    check();
}

bool SceneWatch::check() {
    // Loads from here happen at once, so only between frames.
    if (engine_.insideDispatch()) return false;
    std::vector<Watched> seen;
    std::vector<std::filesystem::path> changed;
    for (const Watched& w : files_) {
        const Stamp now = stampOf(w.file);
        if (now != w.stamp) changed.push_back(w.file);
        seen.push_back({w.file, now});
    }
    if (changed.empty()) return false;
    const Scene* active = engine_.activeScene();
    // A failed load the game asked for is tried again when one of its own files changed;
    // any other change reloads the scene that runs.
    const bool retryFailed = !failedScene_.empty() &&
                             std::any_of(changed.begin(), changed.end(), [&](const std::filesystem::path& f) {
                                 return contains(failedFiles_, f);
                             });
    const std::string target = retryFailed ? failedScene_ : active != nullptr ? active->name() : failedScene_;
    // Whatever the load makes of them, these changes have been seen.
    files_ = seen;
    if (target.empty()) return false;
    std::string names;
    for (const std::filesystem::path& f : changed) names += (names.empty() ? "" : ", ") + shortName(f);
    log::info("watch: " + names + " changed; loading the scene " + target + " again");
    before_ = std::move(seen);
    engine_.loadScene(target);
    before_.clear();
    return true;
}

std::vector<std::filesystem::path> SceneWatch::watched() const {
    std::vector<std::filesystem::path> out;
    out.reserve(files_.size());
    for (const Watched& w : files_) out.push_back(w.file);
    return out;
}

void SceneWatch::add(const std::filesystem::path& file) {
    for (const Watched& w : files_)
        if (w.file == file) return;
    for (const Watched& w : before_)
        if (w.file == file) {
            files_.push_back(w);
            return;
        }
    files_.push_back({file, stampOf(file)});
}

void SceneWatch::onSceneLoaded(Scene& scene) {
    files_.clear();
    for (const std::filesystem::path& f : scene.files()) add(f);
    failedScene_.clear();
    failedFiles_.clear();
    if (!problem_.empty()) {
        log::info("watch: the scene " + scene.name() + " loads again");
        problem_.clear();
        ++problemRevision_;
    }
}

void SceneWatch::onSceneLoadFailed(const std::string& name, const std::vector<SceneFault>& faults,
                                   const std::vector<std::filesystem::path>& files) {
    const Scene* active = engine_.activeScene();
    const std::vector<Watched> previous = std::move(files_);
    files_.clear();
    for (const std::filesystem::path& f : files) add(f);
    // The running scene's files stay watched, at the stamps they had.
    for (const Watched& w : previous)
        if (active != nullptr && contains(active->files(), w.file) && !contains(files, w.file))
            files_.push_back(w);
    if (active != nullptr)
        for (const std::filesystem::path& f : active->files()) add(f);
    failedScene_ = name;
    failedFiles_ = files;

    std::string text = "The scene " + name + " does not load; " +
                       (active != nullptr ? "the last good scene goes on." : "nothing runs.");
    // Paths from the scenes folder: the part a level designer knows.
    const std::string folder = (engine_.scenesDir() / "").string();
    std::vector<std::string> lines;
    for (const SceneFault& fault : faults) {
        std::string line = fault.text();
        for (std::size_t at = line.find(folder); folder.size() > 1 && at != std::string::npos;
             at = line.find(folder, at + 1))
            if (at == 0 || line[at - 1] == ' ') line.erase(at, folder.size());
        // A prefab used in many places fails the same way at each.
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(std::move(line));
    }
    for (std::size_t i = 0; i < lines.size() && i < kShownFaults; ++i) text += "\n" + lines[i];
    if (lines.size() > kShownFaults)
        text += "\n... and " + std::to_string(lines.size() - kShownFaults) + " more in the log";
    // The faults themselves are in the log already, from the engine.
    log::warning("watch: the scene " + name + " does not load; " +
                 (active != nullptr ? "the last good scene goes on" : "nothing runs") +
                 " until its files load");
    if (text != problem_) {
        problem_ = std::move(text);
        ++problemRevision_;
    }
}

std::string SceneWatch::shortName(const std::filesystem::path& file) const {
    const std::filesystem::path relative = file.lexically_relative(engine_.scenesDir());
    if (relative.empty() || *relative.begin() == "..") return file.string();
    return relative.string();
}

}  // namespace hr
