#pragma once
// The app's device: SDL, sound, screenshots and, unless headless, the game window with its
// frame loop. Made once per run, after the engine is set up and before the first scene.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/device/files.h"

namespace CLI {
class App;
}

namespace hr {
class AudioBackend;
class Engine;
namespace device {
class InputRouter;
class SdlSession;
class Window;
}  // namespace device
}  // namespace hr

namespace hr::app {

class Screenshots;
class Recorder;
class Player;
class WindowLoop;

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
    /// The same on an SDL session started before (headless or not, as it was made), which
    /// the device then owns; a session that did not start is said here, as status().
    Device(Engine& engine, std::unique_ptr<device::SdlSession> sdl, bool scripted,
           const DisplayOptions& options);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// 0 when ready, else the exit code of the run (the reason is printed on stderr).
    int status() const { return status_; }

    /// Window mode: loads `firstScene` and runs frames of real time until the game quits or
    /// the window is closed. `beforeFrame`, when given, runs before each frame (the autoplay
    /// bot); returning false ends the loop. Returns the exit code. The desktop's loop over
    /// startWindow's steps.
    int runWindow(const std::string& firstScene, const std::function<bool()>& beforeFrame = {});
    /// Window mode one frame at a time, for a platform that calls back once a frame (a phone's
    /// or a browser's main loop): loads `firstScene` and returns the loop, or null when there
    /// is no window or the scene does not load. The device must outlive the loop.
    std::unique_ptr<WindowLoop> startWindow(const std::string& firstScene,
                                            std::function<bool()> beforeFrame = {});

    /// Whether the window losing focus, or the app going to the background, pauses the
    /// mission (set before runWindow; on by default, off for the autoplay bot).
    void setPauseWhenAway(bool pause) { pauseWhenAway_ = pause; }
    /// The window loop also tells `recorder` the window's size and the pauses asked for with
    /// Escape (set before runWindow; null for none).
    void record(Recorder* recorder) { recorder_ = recorder; }
    /// Window mode, played from a recording: loads `firstScene`, then runs `player`'s frames
    /// at the pace they were recorded, the window's own input ignored, until the recording
    /// ends, the game quits or the window is closed. Returns 0, or 1 without a window.
    int runReplay(const std::string& firstScene, Player& player);
    /// Window mode for measuring start-up (--first-frame): loads `firstScene`, runs and shows
    /// its first frame, writes "first frame shown" on `out` at once and returns 0; 1 without a
    /// window, when the scene does not load, or when the game quits or the window is closed
    /// before a frame is shown.
    int runFirstFrame(const std::string& firstScene, std::ostream& out);

  private:
    friend class WindowLoop;
    /// Gives the engine's sound system `backend` (null: it stays silent).
    void useSound(std::unique_ptr<AudioBackend> backend);

    Engine& engine_;
    /// The game's data is read through SDL_RWops while the device lives.
    device::SdlFiles files_;
    FileSourceScope filesScope_{files_};
    std::unique_ptr<device::SdlSession> sdl_;
    std::unique_ptr<device::Window> window_;
    /// The engine's screenshots, opened by this device (null without --screenshot).
    Screenshots* shots_ = nullptr;
    Recorder* recorder_ = nullptr;
    int status_ = 0;
    bool hasSound_ = false;
    bool pauseWhenAway_ = true;
};

/// The window's frames, one per step(). Made by Device::startWindow.
class WindowLoop {
  public:
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    /// One frame: takes the pending events, then (unless the app is away in the background)
    /// runs the game by the real time since the last frame, at most 1/20 s, and draws it. The
    /// first frame, and the first after the app comes back, run 1/60 s. False once the loop
    /// is over (the game quit, the window was closed, `beforeFrame` said stop); step must not
    /// be called again after that.
    bool step();
    /// Real seconds a loop of its own waits before the next step: the rest of a 60th of a
    /// second since this step began when presenting does not wait for the display, a 60th
    /// while the app is away, else 0.
    double secondsToNextStep() const;
    /// True while the app is in the background: steps take events but run and draw no frame.
    bool away() const;
    /// The frames run and shown so far.
    std::uint64_t framesShown() const { return framesShown_; }

  private:
    friend class Device;
    using Clock = std::chrono::steady_clock;
    WindowLoop(Device& device, std::function<bool()> beforeFrame);

    Device& device_;
    std::function<bool()> beforeFrame_;
    std::unique_ptr<device::InputRouter> router_;
    std::optional<Clock::time_point> lastFrame_;  // when the last frame that ran began
    Clock::time_point stepBegan_;
    std::uint64_t timesAway_ = 0;  // the window's count when the last step looked
    std::pair<std::uint64_t, std::uint64_t> shotSeen_{0, 0};
    std::uint64_t framesShown_ = 0;
    bool over_ = false;
};

}  // namespace hr::app
