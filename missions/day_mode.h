#pragma once
// The day delivery mission ("DayMode"): the delivery road on the day levels. At the end of
// the checkpoint scene it shows the level's `gateopen`, at the end of the arrival scene its
// `doorcube`; the main camera is one object for every level.

#include "missions/delivery_mission.h"

namespace hr {

class DayMode : public DeliveryMission {
  public:
    GameObject* maincam = nullptr;
    std::vector<GameObject*> gateopen;
    std::vector<GameObject*> doorcube;

  protected:
    int& selectedLevel() const override;
    const char* progressPrefix() const override { return "DayLevel"; }
    const char* levelSelectionScene() const override { return "DayLevel"; }
    GameObject* mainCameraObject() override { return maincam; }
    GameObject* checkpointEndObject() override { return atLevel(gateopen, "gateopen"); }
    GameObject* arrivalEndObject() override { return atLevel(doorcube, "doorcube"); }
};

}  // namespace hr
