#pragma once
// Turns SDL's mouse, finger and keyboard events into the engine's input events in canvas
// pixels, through the same letterbox the renderer draws with.
//
// - The mouse is pointer 0. Each finger takes the lowest pointer number not held by another
//   finger, so the first finger is the primary pointer and a second one can steer while the
//   first accelerates. SDL also reports a touch as a mouse event (SDL_TOUCH_MOUSEID); those
//   copies are dropped, so nothing is handled twice.
// - Keys arrive as names: "up", "down", "left", "right", "space", "escape", "return" and
//   the letters "a".."z" (WASD among them). Key repeats are dropped, except the repeat of a
//   key whose press the game never saw (see key()).
// - Escape (also a phone's back key and a controller's B, Back and Start) calls the pause of
//   the running mission, when the scene has one; where it pauses nothing it also sends the
//   key "back", which the screen's back button takes (platform/ui/ui_module.h).
// - A game controller: the d-pad as the arrow keys, A as Enter, the left stick steers (left
//   and right), the right trigger accelerates (up) and the left one brakes (down).
// - The window losing focus or being minimised, or the app going to the background, pauses
//   the running mission as its pause button would (unless turned off for the bot).
// - While a full-screen ad is up, no tap reaches the game: the ad's close button takes them
//   and the rest are swallowed. A pointer the game saw go down is let go off-canvas, so that
//   its button is released without a click.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/engine/math.h"

union SDL_Event;

namespace hr {
class Engine;
namespace adsdk {
class Network;
}
}  // namespace hr

namespace hr::device {

/// The sizes the mapping needs: window coordinates (what events carry) and output pixels.
struct WindowGeometry {
    int windowWidth = 1280;
    int windowHeight = 720;
    int outputWidth = 1280;
    int outputHeight = 720;
};

class InputRouter {
  public:
    /// `ads` may be null (no full-screen ads to watch for).
    InputRouter(Engine& engine, adsdk::Network* ads) : engine_(engine), ads_(ads) {}

    void setGeometry(const WindowGeometry& geometry) { geometry_ = geometry; }
    const WindowGeometry& geometry() const { return geometry_; }

    /// Handles one SDL event (others than input are ignored).
    void handle(const SDL_Event& event);

    /// A window position to canvas pixels.
    Vec2 toCanvas(Vec2 window) const;

    /// Told each time Escape has asked the mission to pause (the session recorder).
    void setPauseObserver(std::function<void()> observer) { pauseObserver_ = std::move(observer); }
    /// While set, every input event is dropped: a replay plays the recorded ones instead.
    void setInputIgnored(bool ignored) { inputIgnored_ = ignored; }
    /// Whether focus loss and the background pause the mission (on by default; the autoplay
    /// bot, which plays on its own, turns it off).
    void setPauseWhenAway(bool pause) { pauseWhenAway_ = pause; }

  private:
    enum class Phase { Down, Move, Up };
    void pointer(Phase phase, int pointer, Vec2 window);
    bool adTakes(Phase phase, int pointer, Vec2 canvas);
    void key(bool down, const std::string& name, bool repeat);
    void axis(std::uint8_t which, float value);
    void away();

    Engine& engine_;
    adsdk::Network* ads_;
    WindowGeometry geometry_;
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer number
    std::set<int> heldByGame_;             // pointers the game saw go down and not up
    std::set<std::string> keysDown_;       // keys the game saw go down and not up
    std::function<void()> pauseObserver_;
    bool mouseHeld_ = false;
    bool closeArmed_ = false;
    bool inputIgnored_ = false;
    bool pauseWhenAway_ = true;
    bool stickLeft_ = false;  // the controller's analogue keys held
    bool stickRight_ = false;
    bool triggerLeft_ = false;
    bool triggerRight_ = false;
};

/// Calls "pause" on the first active behaviour whose class has that operation (the mission
/// controller). Returns false when the scene has none.
bool pauseActiveMission(Engine& engine);

/// Queues the key "back" (down and up), which the screen's back button takes.
void sendBack(Engine& engine);

/// What Escape does (the window's key, a phone's back key, a controller's B, a script's `key
/// escape`): pauses the running mission, or, where that pauses nothing, sends back. True when
/// it paused.
bool escapeOrBack(Engine& engine);

}  // namespace hr::device
