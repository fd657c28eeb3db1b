#pragma once
// ModeSelection: the screen between the vehicle garage and the level selection screens, one
// button per mode. Each mode's operation (its row's `selectionOp`: "daymode", "snowmode",
// "rainymode", "citymode") loads the mode's level selection scene at once. A mode without an
// operation (parking) is reached by a SceneLink of the same scene.

#include "platform/engine/behaviour.h"
#include "shell/modes.h"

namespace hr {

class ModeSelection : public Behaviour {
  public:
    /// The screen kept awake and the time scale set to 1.
    void start() override;
    /// Loads the level selection scene of the mode `Row`.
    template <const ModeRow& Row>
    void openMode() {
        engine().loadScene(Row.levelScene);
    }
    /// Loads "Garage", the vehicle garage.
    void Back();
};

}  // namespace hr
