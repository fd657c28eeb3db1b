#include "app/window.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <iostream>
#include <thread>
#include <utility>

#include "app/ad_network_module.h"
#include "app/replay.h"
#include "app/screenshots.h"
#include "platform/device/audio_sdl.h"
#include "platform/device/input_router.h"
#include "platform/device/start_times.h"
#include "platform/device/system.h"
#include "platform/device/window.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_watch.h"
#include "platform/engine/store.h"
#include "shell/screen_choice.h"

namespace hr::app {

namespace {

// The longest frame the game is stepped by: after a stall (a dragged window, a breakpoint)
// play slows down instead of jumping.
constexpr double kMaxFrameSeconds = 1.0 / 20.0;
// Without vsync the loop waits out the rest of a 60th of a second.
constexpr double kFrameSeconds = 1.0 / 60.0;

/// What a new screenshot is taken for: a scene start, or a scene file's faults shown or
/// cleared (--watch).
std::pair<std::uint64_t, std::uint64_t> shotMoment(const Engine& engine) {
    const SceneWatch* watch = engine.findModule<SceneWatch>();
    return {engine.sceneGeneration(), watch != nullptr ? watch->problemRevision() : 0};
}

/// Headless runs without a script: a frame at every scene start, taken after the scene's
/// first frame so that its starts have run, and whenever a scene file's faults are shown.
class SceneShots final : public EngineModule {
  public:
    explicit SceneShots(Engine& engine) : engine_(engine) {}
    void lateUpdate() override {
        if (shots == nullptr || shotMoment(engine_) == seen_) return;
        seen_ = shotMoment(engine_);
        shots->numbered();
    }
    Screenshots* shots = nullptr;

  private:
    Engine& engine_;
    std::pair<std::uint64_t, std::uint64_t> seen_{0, 0};
};

}  // namespace

bool parseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t used = 0;
        const int w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        const int h = std::stoi(rest, &used);
        if (used != rest.size() || w < 1 || h < 1) return false;
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Device::Device(Engine& engine, bool headless, bool scripted, const DisplayOptions& options)
    : Device(engine, std::make_unique<device::SdlSession>(headless), scripted, options) {}

Device::Device(Engine& engine, std::unique_ptr<device::SdlSession> sdl, bool scripted,
               const DisplayOptions& options)
    : engine_(engine), sdl_(std::move(sdl)) {
    const bool headless = sdl_->headless();
    if (!sdl_->ok()) {
        if (sdl_->noDisplay())
            std::cerr << "haulroad: no display found (" << sdl_->error()
                      << "); run without a window with --headless\n";
        else
            std::cerr << "haulroad: cannot start SDL: " << sdl_->error() << "\n";
        status_ = 1;
        return;
    }
    if (!options.screenshotDir.empty()) {
        shots_ = &engine.module<Screenshots>();
        if (!shots_->open(options.screenshotDir)) {
            std::cerr << "haulroad: cannot write screenshots to " << options.screenshotDir << "\n";
            status_ = 2;
            return;
        }
        if (headless && !scripted) engine.module<SceneShots>().shots = shots_;
    }
    // Sound in both modes (headless on SDL's dummy driver, so that the same code runs); the
    // listener volume is applied as the mixer's master volume by the sound system.
    if (headless) {
        useSound(device::makeSdlAudioBackend());
        return;
    }
    // The sound device opens, and the icon is read, on a thread of their own while the window
    // and its renderer are made (tens of milliseconds for a GL context); both are in place
    // before the first scene loads, so that its first sound plays and its first frame shows
    // with the icon.
    std::future<device::WindowExtras> extras = device::startWindowExtras();
    device::WindowSettings settings;
    parseWindowSize(options.windowSize, settings.width, settings.height);
    // --fullscreen, or full screen chosen in the settings before.
    settings.fullscreen = options.fullscreen || engine.store().getInt(std::string(kFullScreenKey)) == 1;
    std::string error;
    window_ = device::Window::open(settings, error);
    device::WindowExtras ready = extras.get();
    device::markStart("sound-and-icon");
    useSound(std::move(ready.sound));
    if (window_ == nullptr) {
        std::cerr << "haulroad: " << error << "\n";
        status_ = 1;
        return;
    }
    window_->setIcon(std::move(ready.icon));
    engine.setUrlOpener(device::openUrl);
    engine.noteFullScreen(window_->fullscreen());
    engine.setFullScreenSwitch([window = window_.get()](bool on) {
        window->setFullscreen(on);
        return window->fullscreen();
    });
}

void Device::useSound(std::unique_ptr<AudioBackend> backend) {
    if (backend == nullptr) return;
    engine_.module<AudioSystem>().setBackend(std::move(backend));
    hasSound_ = true;
}

Device::~Device() {
    engine_.setFullScreenSwitch({});
    if (auto* sceneShots = engine_.findModule<SceneShots>()) sceneShots->shots = nullptr;
    if (shots_ != nullptr) shots_->close();
    window_.reset();
    // The mixer closes while SDL is still up; the engine outlives this device.
    if (hasSound_) engine_.module<AudioSystem>().setBackend(nullptr);
}

int Device::runWindow(const std::string& firstScene, const std::function<bool()>& beforeFrame) {
    std::unique_ptr<WindowLoop> loop = startWindow(firstScene, beforeFrame);
    if (loop == nullptr) return 1;
    while (loop->step()) {
        const double wait = loop->secondsToNextStep();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    return 0;
}

std::unique_ptr<WindowLoop> Device::startWindow(const std::string& firstScene,
                                                std::function<bool()> beforeFrame) {
    if (window_ == nullptr) return nullptr;
    if (!engine_.loadScene(firstScene)) return nullptr;
    device::markStart("scene");
    return std::unique_ptr<WindowLoop>(new WindowLoop(*this, std::move(beforeFrame)));
}

WindowLoop::WindowLoop(Device& device, std::function<bool()> beforeFrame)
    : device_(device),
      beforeFrame_(std::move(beforeFrame)),
      router_(std::make_unique<device::InputRouter>(device.engine_, &adNetwork(device.engine_))),
      stepBegan_(Clock::now()) {
    router_->setPauseWhenAway(device_.pauseWhenAway_);
    if (Recorder* recorder = device_.recorder_) router_->setPauseObserver([recorder] { recorder->pause(); });
}

WindowLoop::~WindowLoop() = default;

bool WindowLoop::away() const {
    return device_.window_->away();
}

bool WindowLoop::step() {
    if (over_) return false;
    Engine& engine = device_.engine_;
    device::Window& window = *device_.window_;
    Recorder* recorder = device_.recorder_;
    stepBegan_ = Clock::now();
    window.pollEvents(engine, *router_);
    if (engine.quitRequested()) {
        // The window was closed between frames.
        if (recorder != nullptr) recorder->stopped(Recording::Stop::Window);
        over_ = true;
        return false;
    }
    // Nothing runs while the app is away, and the time away is not played when it comes back.
    if (window.timesAway() != timesAway_) {
        timesAway_ = window.timesAway();
        lastFrame_.reset();
    }
    if (window.away()) return true;
    if (recorder != nullptr) {
        const device::WindowGeometry& g = router_->geometry();
        recorder->window(g.windowWidth, g.windowHeight, g.outputWidth, g.outputHeight);
    }
    if (beforeFrame_ && !beforeFrame_()) {
        over_ = true;
        return false;
    }
    const double frameSeconds =
        lastFrame_ ? std::chrono::duration<double>(stepBegan_ - *lastFrame_).count() : kFrameSeconds;
    lastFrame_ = stepBegan_;
    engine.runFrame(std::clamp(frameSeconds, 0.0, kMaxFrameSeconds));
    if (framesShown_ == 0) device::markStart("frame");
    if (engine.quitRequested()) {
        over_ = true;
        return false;
    }
    device::keepScreenAwake(engine.sleepTimeout() == SleepTimeout::Never);
    window.present(engine, &adNetwork(engine));
    ++framesShown_;
    if (device_.shots_ != nullptr && shotMoment(engine) != shotSeen_) {
        shotSeen_ = shotMoment(engine);
        device_.shots_->numbered();
    }
    return true;
}

double WindowLoop::secondsToNextStep() const {
    if (away()) return kFrameSeconds;
    if (device_.window_->vsync()) return 0.0;
    const double spent = std::chrono::duration<double>(Clock::now() - stepBegan_).count();
    return std::max(0.0, kFrameSeconds - spent);
}

int Device::runFirstFrame(const std::string& firstScene, std::ostream& out) {
    std::unique_ptr<WindowLoop> loop = startWindow(firstScene, {});
    if (loop == nullptr) return 1;
    // A window that is not in front yet takes steps that show nothing: wait for the first
    // frame that is shown, with no wait after it.
    while (loop->framesShown() == 0) {
        if (!loop->step()) return 1;
        if (loop->framesShown() != 0) break;
        const double wait = loop->secondsToNextStep();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    out << "first frame shown" << std::endl;
    return 0;
}

int Device::runReplay(const std::string& firstScene, Player& player) {
    if (window_ == nullptr) return 1;
    if (!engine_.loadScene(firstScene)) return 1;
    device::InputRouter router(engine_, &adNetwork(engine_));
    router.setInputIgnored(true);
    // Frames are shown at the pace of the recorded run: each waits until the real time
    // recorded up to it has passed.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    double recordedSeconds = 0.0;
    while (!engine_.quitRequested() && !player.finished()) {
        window_->pollEvents(engine_, router);
        if (engine_.quitRequested()) break;
        recordedSeconds += player.nextFrameSeconds();
        player.runFrame();
        if (engine_.quitRequested()) break;
        window_->present(engine_, &adNetwork(engine_));
        const std::chrono::duration<double> ahead =
            std::chrono::duration<double>(recordedSeconds) - (Clock::now() - start);
        if (ahead.count() > 0) std::this_thread::sleep_for(ahead);
    }
    return 0;
}

}  // namespace hr::app
