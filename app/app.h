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
    /// --record FILE: write the session to FILE as it is played.
    std::string record;
    /// --replay FILE: play a recorded session instead of taking input.
    std::string replay;
    /// Reload the active scene when one of its files changes (platform/engine/scene_watch.h).
    bool watch = false;
    /// --first-frame: in the window, show the first frame, say so on stdout and quit (a
    /// measure of start-up, not a way to play).
    bool firstFrame = false;
};

/// Runs the app with its command line; returns the process exit code. SIGTERM and SIGINT end
/// every mode at the next frame (the store is durable after every write), and the code is then
/// 128 + the signal's number, as a shell reports a process ended by it.
int run(int argc, char** argv);

/// The largest window the app opens, in each direction.
constexpr int kMaxWindowSide = 16384;

/// The checkout's scenes folder, next to the sources of this build (benchmarks and tests).
std::string defaultScenesDir();

/// The scenes folder the game plays when --scenes is not given: the first of the device's data
/// folders holding scenes/build.yaml (next to the binary, the installed data folder, or this
/// build's checkout); empty when none does.
std::string defaultScenes();

/// Adds the platform modules every engine of the app runs with (UI input, physics...).
void installModules(Engine& engine);

}  // namespace hr::app
