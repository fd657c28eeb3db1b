/*
 * Keeps one control scheme number for the process and switches the ControlScheme groups on or off
 * to match it. setScheme stores a valid number and applies it at once; start applies the stored
 * number to a scene whose groups still stand as they were loaded.
 */
#include "platform/vehicle/control_selector.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"
#include "platform/vehicle/driving_controls.h"

namespace hr {

namespace {
// Class-wide: the player's choice lives for the process, across scene loads.
int gScheme = kSchemeButtons;
}  // namespace

int ControlSelector::scheme() {
    return gScheme;
}

void ControlSelector::resetForTests() {
    gScheme = kSchemeButtons;
}

void ControlSelector::setScheme(int scheme) {
    if (scheme < 0 || scheme >= kSchemeCount) {
        log::warning("ControlSelector on " + gameObject().path() + ": there is no control scheme " +
                     std::to_string(scheme) + " (0 buttons, 1 tilt, 2 steering wheel); keeping " +
                     std::to_string(gScheme));
        return;
    }
    // Stored before applyScheme runs, since that compares the groups with gScheme.
    gScheme = scheme;
    engine().trace().record("scheme", {{"value", scheme}});
    applyScheme();
}

void ControlSelector::applyScheme() {
    // The walk has to take in inactive objects too, or a hidden group could not be shown again.
    engine().forEachObject([](GameObject& o) {
        if (o.isDestroyed()) return;
        if (const auto* group = o.getComponent<ControlScheme>()) {
            const bool current = group->scheme == gScheme;
            if (o.activeSelf() != current) o.setActive(current);
        }
    });
}

void ControlSelector::start() {
    applyScheme();
}

HR_REGISTER_COMPONENT(ControlSelector) {
    registry.add<ControlSelector>("ControlSelector").op("setScheme", &ControlSelector::setScheme);
}

}  // namespace hr
