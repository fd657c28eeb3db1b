#pragma once
// The day delivery mission ("DayMode"): the delivery road on the day levels. At the end of
// the checkpoint scene it shows the level's `gateopen`, at the end of the arrival scene its
// `doorcube`; the main camera is one object for every level.

#include "missions/delivery_road.h"

namespace hr {

class DayMode final : public DeliveryRoad {
  public:
    ObjectRef maincam;
    ObjectTable gateopen;
    ObjectTable doorcube;

    DayMode() : DeliveryRoad(kDayMode) {}

  protected:
    GameObject* mainCamera() override { return maincam; }
    GameObject* checkpointEnd() override { return atLevel(gateopen); }
    GameObject* arrivalEnd() override { return atLevel(doorcube); }
};

}  // namespace hr
