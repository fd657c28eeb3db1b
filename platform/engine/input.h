#pragma once
// Player input as the engine sees it: pointer events in canvas pixels (1280x720, y down)
// and named keys. The device layer (or a script) queues events; the engine hands them out
// at the start of the next frame.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace hr {

/// The fixed size of the UI canvas, in canvas pixels.
inline constexpr float kCanvasWidth = 1280.0f;
inline constexpr float kCanvasHeight = 720.0f;

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type = Type::PointerDown;
    Vec2 position;    ///< canvas pixels, for pointer events
    int pointer = 0;  ///< 0 for the mouse or the first finger
    std::string key;  ///< "up", "down", "left", "right", "space", "escape", "w", "a", "s", "d"...
};

/// Pointer and key state, updated at the start of each frame from the queued events.
class Input {
  public:
    void queue(InputEvent event) { queued_.push_back(std::move(event)); }
    /// Takes the queued events for this frame and updates the held state.
    std::vector<InputEvent> beginFrame();

    /// The primary pointer (first mouse button or first finger).
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerWentDown() const { return pointerWentDown_; }
    Vec2 pointerPosition() const { return pointerPosition_; }

    /// Every pointer currently held (multi-touch on-screen controls), canvas pixels.
    struct Touch {
        int id;
        Vec2 position;
    };
    const std::vector<Touch>& touches() const { return touches_; }

    bool keyHeld(std::string_view key) const { return !keys_.empty() && keys_.contains(key); }
    void releaseAll();

    /// Tilt of the device, -1 (full left) .. 1 (full right), from the accelerometer or
    /// its stand-in; nothing when the device has no sensor and no stand-in is active.
    float tilt() const { return tilt_; }
    void setTilt(float t) { tilt_ = t; }
    bool hasAccelerometer() const { return hasAccelerometer_; }
    void setHasAccelerometer(bool has) { hasAccelerometer_ = has; }

  private:
    std::vector<InputEvent> queued_;
    std::set<std::string, std::less<>> keys_;
    std::vector<Touch> touches_;
    Vec2 pointerPosition_;
    float tilt_ = 0.0f;
    bool pointerHeld_ = false;
    bool pointerWentDown_ = false;
    bool hasAccelerometer_ = false;
};

}  // namespace hr
