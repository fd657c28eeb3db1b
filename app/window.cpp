#include "app/window.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>
#include <utility>

#include "app/ad_network_module.h"
#include "app/replay.h"
#include "app/screenshots.h"
#include "platform/device/audio_sdl.h"
#include "platform/device/input_router.h"
#include "platform/device/system.h"
#include "platform/device/window.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_watch.h"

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
    : engine_(engine) {
    sdl_ = std::make_unique<device::SdlSession>(headless);
    if (!sdl_->ok()) {
        if (sdl_->noDisplay())
            std::cerr << "haulroad: no display found (" << sdl_->error()
                      << "); run without a window with --headless\n";
        else
            std::cerr << "haulroad: cannot start SDL: " << sdl_->error() << "\n";
        status_ = 1;
        return;
    }
    // Sound in both modes (headless on SDL's dummy driver, so that the same code runs); the
    // listener volume is applied as the mixer's master volume by the sound system.
    if (auto backend = device::makeSdlAudioBackend()) {
        engine.module<AudioSystem>().setBackend(std::move(backend));
        hasSound_ = true;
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
    if (headless) return;
    device::WindowSettings settings;
    parseWindowSize(options.windowSize, settings.width, settings.height);
    settings.fullscreen = options.fullscreen;
    std::string error;
    window_ = device::Window::open(settings, error);
    if (window_ == nullptr) {
        std::cerr << "haulroad: " << error << "\n";
        status_ = 1;
        return;
    }
    engine.setUrlOpener(device::openUrl);
}

Device::~Device() {
    if (auto* sceneShots = engine_.findModule<SceneShots>()) sceneShots->shots = nullptr;
    if (shots_ != nullptr) shots_->close();
    window_.reset();
    // The mixer closes while SDL is still up; the engine outlives this device.
    if (hasSound_) engine_.module<AudioSystem>().setBackend(nullptr);
}

int Device::runWindow(const std::string& firstScene, const std::function<bool()>& beforeFrame) {
    if (window_ == nullptr) return 1;
    if (!engine_.loadScene(firstScene)) return 1;
    device::InputRouter router(engine_, &adNetwork(engine_));
    if (recorder_ != nullptr) router.setPauseObserver([this] { recorder_->pause(); });
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    std::pair<std::uint64_t, std::uint64_t> shotSeen{0, 0};
    double frameSeconds = kFrameSeconds;
    while (!engine_.quitRequested()) {
        window_->pollEvents(engine_, router);
        if (engine_.quitRequested()) {
            // The window was closed between frames.
            if (recorder_ != nullptr) recorder_->stopped(Recording::Stop::Window);
            break;
        }
        if (recorder_ != nullptr) {
            const device::WindowGeometry& g = router.geometry();
            recorder_->window(g.windowWidth, g.windowHeight, g.outputWidth, g.outputHeight);
        }
        if (beforeFrame && !beforeFrame()) break;
        engine_.runFrame(std::clamp(frameSeconds, 0.0, kMaxFrameSeconds));
        if (engine_.quitRequested()) break;
        device::keepScreenAwake(engine_.sleepTimeout() == SleepTimeout::Never);
        window_->present(engine_, &adNetwork(engine_));
        if (shots_ != nullptr && shotMoment(engine_) != shotSeen) {
            shotSeen = shotMoment(engine_);
            shots_->numbered();
        }
        if (!window_->vsync()) {
            const std::chrono::duration<double> spent = Clock::now() - last;
            if (spent.count() < kFrameSeconds)
                std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds - spent.count()));
        }
        const Clock::time_point now = Clock::now();
        frameSeconds = std::chrono::duration<double>(now - last).count();
        last = now;
    }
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
