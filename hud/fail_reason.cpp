/*
 * Writes the reason into a text when the player enters the zone, and does not itself show that
 * text's object.
 */
#include "hud/fail_reason.h"

#include "platform/engine/registry.h"
#include "platform/ui/text.h"

namespace hr {

void FailReason::onTriggerEnter(GameObject& other) {
    if (other.tag() != "Player") return;
    if (text == nullptr) return warnMissingField(&text);
    text->setText(reason);
}

std::string FailReason::validate() const {
    // A null text is not reported here but on the player's entry.
    return reason.empty() ? "a FailReason needs the reason it shows" : std::string();
}

HR_REGISTER_COMPONENT(FailReason) {
    registry.add<FailReason>("FailReason")
        .field("text", &FailReason::text)
        .field("reason", &FailReason::reason)
        .field("atRoad", &FailReason::atRoad);
}

}  // namespace hr
