#include "platform/device/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/adsdk/network.h"
#include "platform/device/audio_sdl.h"
#include "platform/device/focus_ring.h"
#include "platform/device/image_library.h"
#include "platform/device/renderer.h"
#include "platform/device/start_times.h"
#include "platform/device/system.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hr::device {

SdlSession::SdlSession(bool headless) : headless_(headless) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // Touches arrive as finger events; the mouse copies SDL makes of them are dropped by the
    // input router, and mouse clicks must not turn into fake touches either.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        // SDL names no display driver it could open when neither X11 nor Wayland is there.
        noDisplay_ = !headless;
        return;
    }
    if (!headless) {
        // With no X11 or Wayland display SDL falls back to its drivers that draw nowhere;
        // a window there would be invisible, so that counts as no display unless asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool nowhere =
            driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (nowhere && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
            error_ = std::string("SDL found only its \"") + driver + "\" video driver";
            noDisplay_ = true;
            SDL_Quit();
            return;
        }
    }
    // Sensors are welcome but not needed: the game steers without them.
    if (!headless && SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        log::info(std::string("no sensors: ") + SDL_GetError());
    ok_ = true;
}

SdlSession::~SdlSession() {
    if (ok_) SDL_Quit();
}

void SurfaceFree::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

SurfacePtr loadWindowIcon() {
    const std::string icon = findData("data/com.haulroad.game.svg");
    if (icon.empty()) return nullptr;
    SurfacePtr picture(loadPicture(icon.c_str()));
    if (picture == nullptr) log::info("no window icon: " + std::string(SDL_GetError()));
    return picture;
}

namespace {

/// Whether startWindowExtras holds SDL's OpenGL libraries for the window to come (main
/// thread only).
bool glLoadedEarly = false;

WindowExtras makeWindowExtras(bool ownThread) {
    WindowExtras extras;
    extras.sound = makeSdlAudioBackend();
    extras.icon = loadWindowIcon();
    // SDL keeps an error text for each thread that set one, and frees it at the end of its
    // own threads only.
    if (ownThread) SDL_TLSCleanup();
    return extras;
}

}  // namespace

std::future<WindowExtras> startWindowExtras() {
    // The renderer's OpenGL libraries (a third of its making) are loaded here, before the
    // thread starts: the system's loader takes one library at a time, so SDL_mixer's and the
    // sound driver's libraries loading on the thread would otherwise hold up the renderer's.
    // The window's renderer finds them loaded; Window::open lets go of this hold.
    glLoadedEarly = SDL_GL_LoadLibrary(nullptr) == 0;
    try {
        return std::async(std::launch::async, makeWindowExtras, true);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, makeWindowExtras, false);
    }
}

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
    // An OpenGL renderer holds the libraries of its own once made.
    struct EarlyGl {
        ~EarlyGl() {
            if (std::exchange(glLoadedEarly, false)) SDL_GL_UnloadLibrary();
        }
    } early;
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (w->window_ == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    markStart("window");
    w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w->sdl_ == nullptr) {
        log::info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (w->sdl_ == nullptr) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->sdl_, &info) == 0) {
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log::info(std::string("renderer ") + info.name + (w->vsync_ ? " with vsync" : " without vsync"));
    }
    w->renderer_ = std::make_unique<Renderer>(w->sdl_);
    markStart("renderer");
    return w;
}

void Window::setIcon(SurfacePtr icon) {
    icon_ = std::move(icon);
    if (firstShown_ && icon_ != nullptr) {
        SDL_SetWindowIcon(window_, icon_.get());
        icon_.reset();
    }
}

Window::~Window() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (accelerometer_ != nullptr) SDL_SensorClose(accelerometer_);
    renderer_.reset();
    if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

WindowGeometry Window::geometry() const {
    WindowGeometry g;
    SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
    SDL_GetRendererOutputSize(sdl_, &g.outputWidth, &g.outputHeight);
    return g;
}

void Window::openAccelerometer(Engine& engine) {
    sensorChecked_ = true;
    if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_ != nullptr) break;
    }
    engine.input().setHasAccelerometer(accelerometer_ != nullptr);
}

void Window::pollEvents(Engine& engine, InputRouter& router) {
    if (!sensorChecked_) openAccelerometer(engine);
    router.setGeometry(geometry());
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            engine.quit();
            continue;
        }
        if (e.type == SDL_APP_TERMINATING) {
            // The system ends the app (a phone short of memory): every write is on disk already.
            engine.quit();
            continue;
        }
        if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
            if (!away_) ++timesAway_;
            away_ = true;
        }
        if (e.type == SDL_APP_WILLENTERFOREGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) away_ = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            router.setGeometry(geometry());
            continue;
        }
        // F11 and Alt+Enter are the window's own: the game does not see them (nor a recording),
        // but the engine is told what the window is now, so the settings' marks follow.
        if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN &&
                                                                       (e.key.keysym.mod & KMOD_ALT) != 0))) {
            if (e.key.repeat == 0) {
                setFullscreen(!fullscreen());
                engine.noteFullScreen(fullscreen());
            }
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_.push_back(c);
                log::info(std::string("game controller: ") +
                          (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
            }
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (gone != nullptr) {
                std::erase(controllers_, gone);
                SDL_GameControllerClose(gone);
            }
            continue;
        }
        router.handle(e);
    }
    if (accelerometer_ != nullptr) {
        float g[3] = {0, 0, 0};
        if (SDL_SensorGetData(accelerometer_, g, 3) == 0) {
            // Held in landscape, the device's y axis runs across the screen; half a g of tilt
            // steers fully.
            engine.input().setTilt(std::clamp(g[1] / (SDL_STANDARD_GRAVITY * 0.5f), -1.0f, 1.0f));
        }
    }
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warning(std::string("cannot change to ") + (on ? "full screen" : "a window") + ": " +
                     SDL_GetError());
}

void Window::present(const Engine& engine, const adsdk::Network* ads) {
    renderer_->drawFrame(engine, ads);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl_, &width, &height);
    // A full-screen ad takes every tap and key: no focus shows over it.
    if (ads == nullptr || !ads->fullScreen()) drawFocusRing(sdl_, engine, width, height);
    if (!firstShown_) markStart("drawn");
    SDL_RenderPresent(sdl_);
    if (!firstShown_) afterFirstFrame();
}

void Window::afterFirstFrame() {
    markStart("presented");
    firstShown_ = true;
    if (icon_ != nullptr) SDL_SetWindowIcon(window_, icon_.get());
    icon_.reset();
    // Not before the first frame, which would wait for them (a millisecond or more of udev
    // and the controller database): they are welcome but not needed. Those plugged in
    // already arrive as added at the next pollEvents.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::info(std::string("no game controllers: ") + SDL_GetError());
}

}  // namespace hr::device
