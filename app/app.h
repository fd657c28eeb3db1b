#pragma once
// The app: command line, headless and window modes, the script runner, the scene check.

#include <optional>
#include <string>

namespace hr {
class Engine;
}

namespace hr::app {

struct Options {
    bool headless = false;
    std::string script;
    std::string trace;
    std::string log;
    std::string save;
    std::string scene;
    std::string scenesDir;
    bool checkScenes = false;
    /// Headless runs stop after this many frames (0: only the first scene's start); without
    /// it they run until the game quits or a stop signal arrives.
    std::optional<long long> frames;
    /// Reload the active scene when one of its files changes (platform/engine/scene_watch.h).
    bool watch = false;
};

/// Runs the app with its command line; returns the process exit code. SIGTERM and SIGINT end
/// every mode at the next frame (the store is durable after every write), and the code is then
/// 128 + the signal's number, as a shell reports a process ended by it.
int run(int argc, char** argv);

/// The largest window the app opens, in each direction.
constexpr int kMaxWindowSide = 16384;

/// The scenes folder to use when none is given: next to the sources of this build.
std::string defaultScenesDir();

/// Adds the platform modules every engine of the app runs with (UI input, physics...).
void installModules(Engine& engine);

}  // namespace hr::app
