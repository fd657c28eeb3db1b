#pragma once
// An on-screen button: taps that end on it call its bindings in order (one button
// operation). A button that is not interactable ignores taps and looks greyed out.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace hr {

class Button : public Component {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    /// Calls every binding in order, as a tap would (no check of interactable). A binding
    /// that loads a scene is the last to run.
    void click();
    const std::vector<Binding>& onClick() const { return onClick_; }
    /// True while a pointer that went down on it is held (the pressed look).
    bool pressed() const { return pressed_; }
    /// How many times the button was clicked (scripts check that a tap reached it).
    int clicks() const { return clicks_; }
    void setPressed(bool p) { pressed_ = p; }

    ~Button() override;
    void awake() override;
    void onDestroy() override;

    bool interactable_ = true;
    std::vector<Binding> onClick_;

  private:
    bool pressed_ = false;
    bool listed_ = false;  ///< in the UI module's list of buttons
    int clicks_ = 0;
};

}  // namespace hr
