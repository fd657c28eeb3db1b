#pragma once
// FailReason: sits on a fail zone and says on the fail panel why the attempt ended. When the
// truck (tagged "Player") enters the zone, the panel's text reads `reason` ("You drove into
// the water", "Wrong way"). The fail itself is the truck's router's doing, as for any zone.
//
// `atRoad` says the danger is drawn on the road or right at its edge (the barrier across a
// one-way street, a river bank drawn at the kerb). The scene check keeps every other fail zone
// a least distance from the road's edge, so that the verge beside a road is always safe.
//
// Scene fields: text (the fail panel's Text), reason, atRoad (default false).

#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class Text;

class FailReason : public Behaviour {
  public:
    Ref<Text> text;
    std::string reason;
    bool atRoad = false;

    void onTriggerEnter(GameObject& other) override;
    std::string validate() const override;
};

}  // namespace hr
