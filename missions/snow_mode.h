#pragma once
// The snow delivery mission ("SnowMode"): the delivery road on the snow levels. The
// checkpoint scene ends by showing the level's `StartGate`, the arrival scene its `EndGate`;
// the main camera is one object. The `level` button goes back to the snow level selection.
// No router starts its police post: the snow router has no row for "choki".

#include "missions/delivery_road.h"

namespace hr {

class SnowMode final : public DeliveryRoad {
  public:
    ObjectRef maincam;
    ObjectTable StartGate;
    ObjectTable EndGate;

    SnowMode() : DeliveryRoad(kSnowMode) {}
    void level() { loadLevelSelection(); }

  protected:
    GameObject* mainCamera() override { return maincam; }
    GameObject* checkpointEnd() override { return atLevel(StartGate); }
    GameObject* arrivalEnd() override { return atLevel(EndGate); }
};

}  // namespace hr
