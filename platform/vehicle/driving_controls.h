#pragma once
// The on-screen driving controls, UI objects that the scenes place (each with a rect):
//   DriveButton {action: left | right | accelerate | brake}   scheme 0
//   Pedal       {action: accelerate | brake}                  schemes 1 and 2
//   SteeringWheel {maxAngle: degrees, returnSpeed: degrees/s} scheme 2
//   ControlScheme {scheme: N}  on a group object: shown only while scheme N is current
// They read every held pointer (multi-touch), so one thumb steers while the other
// accelerates. A control counts only while it is shown, and so do the keys: they drive
// only while some on-screen control is shown. The front end draws them from
// pressed() and angle().

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/vehicle_input.h"

namespace hr {

class DriveButton : public Component {
  public:
    /// left, right, accelerate or brake
    std::string action = "accelerate";
    /// A held pointer is on the button and the button is shown.
    bool pressed() const;
    void awake() override;
    void onDestroy() override;
    std::string validate() const override;
};

/// A foot pedal: a drive button that only accelerates or brakes.
class Pedal : public DriveButton {
  public:
    std::string validate() const override;
};

class SteeringWheel : public Component {
  public:
    /// The turn, either way, that means full lock (degrees of the drawn wheel).
    float maxAngle = 135.0f;
    /// How fast a released wheel turns back to the centre, degrees per real second.
    float returnSpeed = 360.0f;

    /// The drawn wheel's angle, degrees, clockwise on screen (right) positive.
    float angle() const { return angle_; }
    /// -1 .. 1
    float steer() const { return maxAngle > 0.0f ? angle_ / maxAngle : 0.0f; }
    /// A pointer holds the wheel.
    bool pressed() const { return grip_ >= 0; }

    void awake() override;
    void onDestroy() override;
    void onActiveInSceneChanged(bool active) override;
    std::string validate() const override;
    /// Follows the pointer that holds it; called every frame by DrivingControls.
    void track(const Input& input, double realSeconds);

  private:
    int grip_ = -1;  ///< the id of the pointer holding the wheel
    float lastPointerAngle_ = 0.0f;
    float angle_ = 0.0f;
};

class ControlScheme : public Component {
  public:
    int scheme = 0;
    std::string validate() const override;
};

/// Knows every on-screen control; builds the controls' state for the vehicles.
class DrivingControls final : public EngineModule {
  public:
    explicit DrivingControls(Engine& engine) : engine_(engine) {}
    void onInput(const InputEvent&) override {}
    /// Turns the wheels and finds what the fingers press after the frame's input (before
    /// the physics steps).
    void fixedStep(double) override;
    void lateUpdate() override;

    /// The controls' state this frame. The keys count only while some on-screen driving
    /// control is shown. What the fingers press is found from the shown controls' rects once
    /// a frame (at its first step) and kept while the frame, the shown objects and the
    /// fingers stay the same; the keys, the wheel and the tilt are read at every call. A
    /// control moved (not shown or hidden) between two steps of one frame is pressed where it
    /// stood at the frame's first step until the next frame.
    ControlsState state() const;
    /// Some drive button, pedal or steering wheel is shown (active in the scene).
    bool controlsShown() const;

    void add(DriveButton& b) {
        buttons_.push_back(&b);
        forget();
    }
    void remove(DriveButton& b) {
        std::erase(buttons_, &b);
        forget();
    }
    void add(SteeringWheel& w) {
        wheels_.push_back(&w);
        forget();
    }
    void remove(SteeringWheel& w) {
        std::erase(wheels_, &w);
        forget();
    }

  private:
    /// What the fingers press: the part of the state that needs the controls' rects.
    struct Touched {
        bool accelerate = false;
        bool brakePedal = false;
        bool left = false;
        bool right = false;
        bool pointerHeld = false;
        float pointerX = 0.0f;
    };
    void trackWheels();
    /// The controls came or went: nothing kept holds.
    void forget() {
        keptValid_ = false;
        shownTree_ = 0;
    }
    Touched touched(const Input& in) const;
    bool keptTouchedHolds(const Input& in) const;
    Engine& engine_;
    std::vector<DriveButton*> buttons_;
    std::vector<SteeringWheel*> wheels_;
    std::uint64_t trackedFrame_ = 0;
    /// Where the shown controls stand, while state() looks at the fingers (kept to be filled
    /// again without allocating at every physics step).
    mutable std::vector<Rect> controlRects_;
    mutable std::vector<const RectTransform*> shownRects_;
    mutable std::vector<const DriveButton*> shownButtons_;
    /// The last touched() and what it was found for: the frame, the tree revision and the
    /// fingers (ids and positions, bit for bit).
    mutable Touched kept_;
    mutable bool keptValid_ = false;
    mutable std::uint64_t keptFrame_ = 0;
    mutable std::uint64_t keptTree_ = 0;
    mutable std::vector<Input::Touch> keptTouches_;
    /// controlsShown() at the tree revision shownTree_ (0: not yet asked).
    mutable bool shown_ = false;
    mutable std::uint64_t shownTree_ = 0;
};

}  // namespace hr
