#pragma once
// The app's device: SDL, sound, screenshots and, unless headless, the game window with its
// frame loop. Made once per run, after the engine is set up and before the first scene.

#include <functional>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace hr {
class Engine;
namespace device {
class SdlSession;
class Window;
}  // namespace device
}  // namespace hr

namespace hr::app {

class Screenshots;
class Recorder;
class Player;

/// The command-line settings of the device.
struct DisplayOptions {
    bool fullscreen = false;
    /// "WxH" in window coordinates, e.g. "1920x1080".
    std::string windowSize = "1280x720";
    /// Folder for PNG frames; empty writes none.
    std::string screenshotDir;
};

/// Adds --fullscreen, --window WxH and --screenshot DIR to the command line.
void addDisplayOptions(CLI::App& cli, DisplayOptions& options);

/// Parses "WxH" (both sides at least 1); false for anything else.
bool parseWindowSize(const std::string& text, int& width, int& height);

class Device {
  public:
    /// Starts SDL (its dummy drivers when `headless`), the sound back end and the
    /// screenshots, and opens the window unless `headless`. `scripted` runs take their
    /// frames at every press and call (the script observer) instead of at scene starts.
    Device(Engine& engine, bool headless, bool scripted, const DisplayOptions& options);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// 0 when ready, else the exit code of the run (the reason is printed on stderr).
    int status() const { return status_; }

    /// Window mode: loads `firstScene` and runs frames of real time until the game quits or
    /// the window is closed. `beforeFrame`, when given, runs before each frame (the autoplay
    /// bot); returning false ends the loop. Returns the exit code.
    int runWindow(const std::string& firstScene, const std::function<bool()>& beforeFrame = {});

    /// The window loop also tells `recorder` the window's size and the pauses asked for with
    /// Escape (set before runWindow; null for none).
    void record(Recorder* recorder) { recorder_ = recorder; }
    /// Window mode, played from a recording: loads `firstScene`, then runs `player`'s frames
    /// at the pace they were recorded, the window's own input ignored, until the recording
    /// ends, the game quits or the window is closed. Returns 0, or 1 without a window.
    int runReplay(const std::string& firstScene, Player& player);

  private:
    Engine& engine_;
    std::unique_ptr<device::SdlSession> sdl_;
    std::unique_ptr<device::Window> window_;
    /// The engine's screenshots, opened by this device (null without --screenshot).
    Screenshots* shots_ = nullptr;
    Recorder* recorder_ = nullptr;
    int status_ = 0;
    bool hasSound_ = false;
};

}  // namespace hr::app
