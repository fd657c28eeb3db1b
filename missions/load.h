#pragma once
// The day loading bay (see cargo_bay.h): a cargo panel and a checkpoint2 object per level.

#include "missions/cargo_bay.h"

namespace hr {

class Load final : public CargoBay {
  public:
    ObjectTable loadpanel;
    ObjectTable checkpoint2;

    Load() : CargoBay(kDayMode) {}

  protected:
    GameObject* cargoPanel() override { return atLevel(loadpanel); }
    GameObject* checkpointObject() override { return atLevel(checkpoint2); }
};

}  // namespace hr
