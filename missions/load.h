#pragma once
// The day loading bay (see cargo_bay.h): a cargo panel and a checkpoint2 object per level.

#include "missions/cargo_bay.h"

namespace hr {

class Load : public CargoBay {
  public:
    std::vector<GameObject*> loadpanel;
    std::vector<GameObject*> checkpoint2;

  protected:
    int selectedLevel() const override;
    GameObject* cargoPanel() override { return atLevel(loadpanel, "loadpanel"); }
    GameObject* checkpointObject() override { return atLevel(checkpoint2, "checkpoint2"); }
};

}  // namespace hr
