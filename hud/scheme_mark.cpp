/*
 * Compares the selector's shared scheme with its own on each update, so a button needs no notice
 * of a change made elsewhere.
 */
#include "hud/scheme_mark.h"

#include "platform/engine/registry.h"
#include "platform/vehicle/control_selector.h"

namespace hr {

void SchemeMark::update() {
    if (mark == nullptr) return warnMissingField(&mark);
    const bool selected = ControlSelector::scheme() == scheme;
    // Touches the object only when its state differs.
    if (mark->activeSelf() != selected) mark->setActive(selected);
}

std::string SchemeMark::validate() const {
    return scheme < 0 || scheme > 2 ? "a SchemeMark needs a scheme of 0, 1 or 2" : std::string();
}

HR_REGISTER_COMPONENT(SchemeMark) {
    registry.add<SchemeMark>("SchemeMark")
        .field("scheme", &SchemeMark::scheme)
        .field("mark", &SchemeMark::mark);
}

}  // namespace hr
