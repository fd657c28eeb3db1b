#pragma once
// SDL's start-up and the game window. With `headless` SDL runs on its dummy video and audio
// drivers and no window is opened; without it the window is resizable, vsynced, and draws
// the 1280x720 canvas letterboxed into whatever size it has.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/input_router.h"

struct SDL_Window;
struct SDL_Renderer;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Sensor SDL_Sensor;

namespace hr::device {

class Renderer;

/// SDL started for the process (video, audio, events, sensors); stopped on destruction.
class SdlSession {
  public:
    /// `headless` selects the dummy drivers. Check ok(); `error()` says why not.
    explicit SdlSession(bool headless);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }
    /// SDL's video did not start because the system has no display.
    bool noDisplay() const { return noDisplay_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    bool noDisplay_ = false;
    std::string error_;
};

struct WindowSettings {
    int width = 1280;  ///< window coordinates
    int height = 720;
    bool fullscreen = false;  ///< desktop-sized, borderless
    std::string title = "Haul Road";
};

class Window {
  public:
    /// Opens the window and its renderer; nullptr with `error` when SDL refuses.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Sizes of the window now, for the input mapping.
    WindowGeometry geometry() const;
    /// Handles every pending event: input goes to `router`, closing the window asks the
    /// engine to quit, F11 and Alt+Enter switch between the window and full screen, game
    /// controllers are opened as they are plugged in.
    void pollEvents(Engine& engine, InputRouter& router);
    /// True while the window fills the screen (desktop-sized, borderless).
    bool fullscreen() const;
    void setFullscreen(bool on);
    /// The game controllers plugged in and opened.
    std::size_t controllers() const { return controllers_.size(); }
    /// Draws a frame of `engine` (and the ad overlays of `ads`) and shows it.
    void present(const Engine& engine, const adsdk::Network* ads);
    /// True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }

  private:
    Window() = default;
    void openAccelerometer(Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    SDL_Sensor* accelerometer_ = nullptr;
    std::vector<SDL_GameController*> controllers_;
    bool sensorChecked_ = false;
    bool vsync_ = false;
};

}  // namespace hr::device
