#pragma once
// The parking mission ("ParkingMode"): the driver's opening, then free driving until a
// "fail" zone or the player leaves. No goal, no cash, nothing written to the saved progress.

#include "missions/opening_mission.h"

namespace hr {

class ParkingMode final : public OpeningMission {
  public:
    ObjectRef Startbutton;

    ParkingMode() : OpeningMission(kParkingMode) {}

    /// Scene start: the truck at its start pose, `UI` hidden, the opening, the small banner.
    void start() override;
    /// The start button: hide it, show `UI`.
    void startbutton();

  protected:
    GameObject* startButton() override { return Startbutton; }
};

}  // namespace hr
