#pragma once
// The snow loading bay (see cargo_bay.h): one cargo panel serves every level, and the
// choice shows the level's checkpoint2 object.

#include "missions/cargo_bay.h"

namespace hr {

class SnowLoad final : public CargoBay {
  public:
    ObjectRef loadpanel;
    ObjectTable checkpoint2;

    SnowLoad() : CargoBay(kSnowMode) {}

  protected:
    GameObject* cargoPanel() override { return loadpanel; }
    GameObject* checkpointObject() override { return atLevel(checkpoint2); }
};

}  // namespace hr
