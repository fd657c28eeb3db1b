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
    /// Headless runs stop after this many frames (0: until the game quits).
    long long frames = 0;
};

/// Runs the app with its command line; returns the process exit code.
int run(int argc, char** argv);

/// The scenes folder to use when none is given: next to the sources of this build.
std::string defaultScenesDir();

/// Adds the platform modules every engine of the app runs with (UI input, physics...).
void installModules(Engine& engine);

}  // namespace hr::app
