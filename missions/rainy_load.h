#pragma once
// The rain loading bay (see cargo_bay.h): a cargo panel per level and no checkpoint2
// object, so a rain level shows none after the choice.

#include "missions/cargo_bay.h"

namespace hr {

class RainyLoad final : public CargoBay {
  public:
    ObjectTable loadpanel;

    RainyLoad() : CargoBay(kRainMode) {}

  protected:
    GameObject* cargoPanel() override { return atLevel(loadpanel); }
    GameObject* checkpointObject() override { return nullptr; }
};

}  // namespace hr
