#pragma once
// The parking mission ("ParkingMode"): the driver's opening, then the drive to the level's
// marked bay. The scene's ParkingGoal parks the truck there and shows the PARKED panel; a
// "fail" zone fails the run. Parking earns no cash; every level is open from the start.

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
