/*
 * Picks one child by the selected driver's index and, on awake, leaves that child alone active.
 */
#include "world/driver_figure.h"

#include "garage/garage.h"
#include "platform/engine/registry.h"

namespace hr {

GameObject* DriverFigure::shownFigure() const {
    const int driver = GarageCharacter::_index;
    // The negative test must come before the cast, which would turn -1 into a huge index. An index
    // past the last child also yields no figure.
    if (driver < 0 || static_cast<std::size_t>(driver) >= gameObject().childCount()) return nullptr;
    return gameObject().child(static_cast<std::size_t>(driver));
}

void DriverFigure::awake() {
    // The driver is chosen before the mission loads: the figure is set before anything shows.
    const GameObject* chosen = shownFigure();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        GameObject& figure = *gameObject().child(i);
        // With no chosen figure this is false for each child, so all of them end up hidden.
        const bool shown = &figure == chosen;
        // A figure already in the right state is left alone, without a needless setActive call.
        if (figure.activeSelf() != shown) figure.setActive(shown);
    }
}

std::string DriverFigure::validate() const {
    return gameObject().childCount() == 0 ? "a DriverFigure needs the drivers' figures as its children"
                                          : std::string();
}

HR_REGISTER_COMPONENT(DriverFigure) {
    registry.add<DriverFigure>("DriverFigure");
}

}  // namespace hr
