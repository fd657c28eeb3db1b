#pragma once
// Live reload of scene files (the app's --watch). Every file the active scene's load read
// (the scene file, each prefab, a level's file) is looked at, by modification time and size,
// every quarter of a second of real time. When one has changed, the scene is loaded again as
// "reload the active scene" loads it: the class-wide selection (mode, level, truck, driver)
// and the store carry over, the objects kept across loads go on, and the scene starts as it
// does when it is opened. A mission under way therefore starts the selected level again from
// its start, with the truck at the level's start; what the store already holds (cash from
// coins, finished levels) stays.
//
// A file that no longer loads leaves the running scene as it is: its faults ("file:line:
// message", the path from the scenes folder) are held in problem(), which the renderer draws
// over the game, and go to the log. Each later change tries again, so a file caught half
// written, or moved away for a moment by an editor that saves by renaming, is read again at
// the next look. A load the game asked for (a button, a finished level) that fails is shown
// the same way; once its files load, that scene opens, as the player asked.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace hr {

class SceneWatch final : public EngineModule {
  public:
    explicit SceneWatch(Engine& engine) : engine_(engine) {}

    /// How often poll() looks at the files, in real time.
    static constexpr std::chrono::milliseconds kInterval{250};

    /// Between frames: looks at the files when kInterval has passed since the last look.
    void poll(std::chrono::steady_clock::time_point now);
    /// Between frames: looks at the files now and loads the scene again if one changed.
    /// True when a load was tried.
    bool check();

    /// Why the last load did not work, one fault a line; empty once a load worked.
    const std::string& problem() const { return problem_; }
    /// Changes whenever problem() does (for screenshots of it).
    std::uint64_t problemRevision() const { return problemRevision_; }
    /// The files looked at: the active scene's, and those of a load that failed.
    std::vector<std::filesystem::path> watched() const;

    void onSceneLoaded(Scene& scene) override;
    void onSceneLoadFailed(const std::string& name, const std::vector<SceneFault>& faults,
                           const std::vector<std::filesystem::path>& files) override;

  private:
    /// What a look at a file sees; a missing file has `exists` false.
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Watched {
        std::filesystem::path file;
        Stamp stamp;
    };
    static Stamp stampOf(const std::filesystem::path& file);
    /// Adds `file` with the stamp it had before the load under way, when known.
    void add(const std::filesystem::path& file);
    std::string shortName(const std::filesystem::path& file) const;

    Engine& engine_;
    std::vector<Watched> files_;
    /// The stamps seen just before the load that check() started: a file written while that
    /// load read it is then still seen as changed at the next look.
    std::vector<Watched> before_;
    /// The scene whose load failed, to open once its files load, and the files it read.
    std::string failedScene_;
    std::vector<std::filesystem::path> failedFiles_;
    std::string problem_;
    std::uint64_t problemRevision_ = 0;
    std::chrono::steady_clock::time_point lastLook_{};
};

}  // namespace hr
