#pragma once
// The day loading bay (see cargo_bay.h): a cargo panel and a checkpoint2 object per level.

#include "missions/cargo_bay.h"

namespace hr {

class Load final : public CargoBay {
  public:
    std::vector<GameObject*> loadpanel;
    std::vector<GameObject*> checkpoint2;

    Load() : CargoBay(kDayMode) {}

  protected:
    GameObject* cargoPanel() override { return atLevel(loadpanel, "loadpanel"); }
    GameObject* checkpointObject() override { return atLevel(checkpoint2, "checkpoint2"); }
};

}  // namespace hr
