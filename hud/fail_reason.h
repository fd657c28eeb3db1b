#pragma once
// FailReason: sits on a fail zone and says on the fail panel why the attempt ended. When the
// truck (tagged "Player") enters the zone, the panel's text reads `reason` ("You drove into
// the water", "Wrong way"). The fail itself is the truck's router's doing, as for any zone.
//
// Scene fields: text (the fail panel's Text), reason.

#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class Text;

class FailReason : public Behaviour {
  public:
    Ref<Text> text;
    std::string reason;

    void onTriggerEnter(GameObject& other) override;
    std::string validate() const override;
};

}  // namespace hr
