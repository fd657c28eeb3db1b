#pragma once
// The rain delivery mission ("RainyMod" in the "RainyMode" scene): the delivery road on the
// rain levels. Each level has its own main camera object (`maincam` is a per-level table):
// the checkpoint and arrival scenes switch only the camera of `maincam`[n]. The checkpoint
// scene ends by showing `StartGate`[n], the arrival scene `EndGate`[n]. `checkpoint2` is
// a field scenes give, read by nothing: the rain bay shows no such object.

#include "missions/delivery_road.h"

namespace hr {

class RainyMod final : public DeliveryRoad {
  public:
    ObjectTable maincam;
    ObjectTable checkpoint2;
    ObjectTable StartGate;
    ObjectTable EndGate;

    RainyMod() : DeliveryRoad(kRainMode) {}

  protected:
    GameObject* mainCamera() override { return atLevel(maincam); }
    GameObject* checkpointEnd() override { return atLevel(StartGate); }
    GameObject* arrivalEnd() override { return atLevel(EndGate); }
};

}  // namespace hr
