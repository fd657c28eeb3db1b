#pragma once
// The bot's hands on the driving controls: one wish (steer -1 full left .. 1 full right,
// throttle 1 ahead, -1 brake) carried out through the chosen control scheme, as touches held
// on the on-screen controls or the tilt of the device.
//
//   scheme 0  buttons: the pedal button held, the left or right button held past a fifth of a turn
//   scheme 1  tilt: the device tilted (or, without a sensor, a pointer held across the screen)
//             and the pedal held
//   scheme 2  wheel: the wheel gripped at its rim and turned at most 40 degrees a frame
//             towards the wanted angle, and the pedal held

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay_screen.h"
#include "platform/engine/math.h"

namespace hr {
class SteeringWheel;
}

namespace hr::app {

class ControlActuator {
  public:
    ControlActuator(BotScreen& screen, int scheme)
        : screen_(screen), engine_(screen.engine()), scheme_(scheme), looks_(engine_) {}

    /// Steers and drives as wished, moving the held touches only where they change.
    void apply(float steer, float throttle);
    /// Lifts every held touch and levels the device.
    void release();
    /// Whether driving controls are shown (none while a phase holds the truck).
    bool controlsOnScreen();
    /// Taps the mission's button for the bot's scheme while another is chosen; true when it
    /// tapped.
    bool chooseScheme();

  private:
    /// Where the last shown control of class `kind` for `action` stands on the canvas now.
    enum class Kind { Pedal, Button, Wheel };
    std::optional<Vec2> controlCentre(Kind kind, const std::string& action);
    void hold(int pointer, std::optional<Vec2>& held, std::optional<Vec2> where);
    void forgetOnChange();

    BotScreen& screen_;
    Engine& engine_;
    const int scheme_;
    // Touches held on the driving controls.
    std::optional<Vec2> steerTouch_;
    std::optional<Vec2> pedalTouch_;

    TreeLooks looks_;
    std::optional<bool> controlsShown_;
    std::optional<SteeringWheel*> wheel_;
    /// Per control kind and action: the shown objects carrying a matching control.
    std::map<std::pair<Kind, std::string>, std::vector<GameObject*>> controls_;
};

}  // namespace hr::app
