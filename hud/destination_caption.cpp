/*
 * Composes the caption's words at the moment its object becomes active in the scene and not again
 * while it stays up, so a later change to the fields appears at the next showing.
 */
#include "hud/destination_caption.h"

#include "platform/engine/registry.h"
#include "platform/ui/text.h"
#include "world/destination_name.h"

namespace hr {

void DestinationCaption::onActiveInSceneChanged(bool active) {
    // Set as the caption shows, before it is drawn: the level is chosen by then.
    if (!active) return;
    if (line == nullptr) return warnMissingField(&line);
    std::string words = DestinationName::fill(text, destinations);
    // Words that already match are not set again.
    if (line->text() != words) line->setText(std::move(words));
}

std::string DestinationCaption::validate() const {
    // A missing line is reported ahead of an empty text.
    if (line == nullptr) return "a DestinationCaption needs its line (a Text)";
    return text.empty() ? "a DestinationCaption needs its text" : std::string();
}

HR_REGISTER_COMPONENT(DestinationCaption) {
    registry.add<DestinationCaption>("DestinationCaption")
        .field("line", &DestinationCaption::line)
        .field("text", &DestinationCaption::text)
        .field("destinations", &DestinationCaption::destinations);
}

}  // namespace hr
