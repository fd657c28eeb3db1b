#pragma once
// SDL's start-up and the game window. With `headless` SDL runs on its dummy video and audio
// drivers and no window is opened; without it the window is resizable, vsynced, and draws
// the 1280x720 canvas letterboxed into whatever size it has.

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/input_router.h"
#include "platform/engine/audio.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Sensor SDL_Sensor;

namespace hr::device {

class Renderer;

/// SDL started for the process (video, events and, with a display, sensors); stopped, with
/// everything started after it, on destruction. Sound is started by the sound back end
/// (makeSdlAudioBackend), game controllers by the window after its first frame is shown.
/// Made before the process starts any thread of its own: Xlib reads its compose table a
/// character at a time, and each read takes a lock once a second thread exists.
class SdlSession {
  public:
    /// `headless` selects the dummy drivers. Check ok(); `error()` says why not.
    explicit SdlSession(bool headless);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }
    bool headless() const { return headless_; }
    /// SDL's video did not start because the system has no display.
    bool noDisplay() const { return noDisplay_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    bool headless_ = false;
    bool noDisplay_ = false;
    std::string error_;
};

/// A surface of SDL's, freed with it.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// The game's icon (data/com.haulroad.game.svg) as a picture for the window list and the task
/// bar; null, with a log line, when it is missing or cannot be read. Touches no window, so it
/// may be made on any thread while the window is being opened.
SurfacePtr loadWindowIcon();

/// What a window's start makes beside the window: the sound device (makeSdlAudioBackend, null
/// without one) and the icon (loadWindowIcon).
struct WindowExtras {
    std::unique_ptr<AudioBackend> sound;
    SurfacePtr icon;
};
/// Starts making the WindowExtras on a thread of their own, to be taken once the window and
/// its renderer are made; where no thread is to be had they are made when taken.
std::future<WindowExtras> startWindowExtras();

struct WindowSettings {
    int width = 1280;  ///< window coordinates
    int height = 720;
    bool fullscreen = false;  ///< desktop-sized, borderless
    std::string title = "Haul Road";
};

class Window {
  public:
    /// Opens the window and its renderer; nullptr with `error` when SDL refuses. The icon is
    /// set apart (setIcon), so that it can be read while the renderer is made.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Sizes of the window now, for the input mapping.
    WindowGeometry geometry() const;
    /// Handles every pending event: input goes to `router`, closing the window (or the system
    /// ending the app) asks the engine to quit, F11 and Alt+Enter switch between the window and
    /// full screen, game controllers are opened as they are plugged in, and the app's lifecycle
    /// events set away(). The lifecycle events also go on to `router`, like every other event.
    void pollEvents(Engine& engine, InputRouter& router);
    /// True from the app's going to the background (SDL_APP_WILLENTERBACKGROUND, or its
    /// DIDENTER twin) until it comes back to the foreground (WILLENTER/DIDENTERFOREGROUND):
    /// a phone's app is then not on screen and must not draw.
    bool away() const { return away_; }
    /// How many times the app went to the background: a phone may hand over the going and the
    /// coming back in one poll, after the app was stopped in between.
    std::uint64_t timesAway() const { return timesAway_; }
    /// The game controllers plugged in and opened.
    std::size_t controllers() const { return controllers_.size(); }
    /// Shows `icon` for the window in the window list and the task bar (null: none), from
    /// the first frame shown on: handing a window manager 256x256 pixels is not for the
    /// first frame to wait for.
    void setIcon(SurfacePtr icon);
    /// Draws a frame of `engine` (and the ad overlays of `ads`) and shows it. After the first
    /// frame shown, SDL's game controllers are started: those plugged in already arrive as
    /// added at the next pollEvents, like one plugged in later.
    void present(const Engine& engine, const adsdk::Network* ads);
    /// Whether the window fills the screen (desktop-sized, borderless).
    bool fullscreen() const;
    /// Switches between full screen and a window; a refusal is logged and leaves it as it was.
    void setFullscreen(bool on);
    /// True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }

  private:
    Window() = default;
    void openAccelerometer(Engine& engine);
    /// What waits for the first frame to be shown: the icon and the game controllers.
    void afterFirstFrame();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    SDL_Sensor* accelerometer_ = nullptr;
    std::vector<SDL_GameController*> controllers_;
    bool sensorChecked_ = false;
    SurfacePtr icon_;  ///< until the first frame is shown
    bool firstShown_ = false;
    bool vsync_ = false;
    bool away_ = false;
    std::uint64_t timesAway_ = 0;
};

}  // namespace hr::device
