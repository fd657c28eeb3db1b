#pragma once
// A mission that opens with the driver: the truck stands at its start pose while the
// selected driver's animation plays; after 5.5 s the start button is shown, and pressing it
// gives the player the interface. The day, snow, rain and parking missions open so.

#include <vector>

#include "missions/mission_shell.h"

namespace hr {

class OpeningMission : public MissionShell {
  public:
    /// Per level: the driver animation object, one child per driver 0 to 3.
    ObjectTable DriverAnimations;

    /// Timed phase, 5.5 s: `UI` hidden, then the start button shown and the driver's figure
    /// hidden. Scene files and scripts know it as "start"; in C++ that name is the engine's
    /// scene-start hook.
    Phase opening();

  protected:
    using MissionShell::MissionShell;

    /// The start button object (`startbutton` in delivery missions, `Startbutton` in parking).
    virtual GameObject* startButton() = 0;
    /// Starts the opening on the controller, then shows the level's driver animation and the
    /// selected driver's figure in it.
    void beginOpening();
    /// The selected driver's figure (drivers 0 to 3), or nullptr when the driver picks none.
    GameObject* driverChild();
};

/// Registers the operations of the opening (with those of the shell).
template <class T>
void registerOpeningOperations(ClassBuilder<T>& b) {
    b.phase("start", &T::opening);
    registerShellOperations(b);
}

}  // namespace hr
