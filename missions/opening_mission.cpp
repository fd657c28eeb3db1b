/*
 * Plays the selected driver's figure for 5.5 s with the interface hidden, then shows the start
 * button that the mission supplies through startButton.
 */
#include "missions/opening_mission.h"

#include "garage/garage.h"

namespace hr {

GameObject* OpeningMission::driverChild() {
    const int driver = GarageCharacter::_index;
    if (driver < 0 || driver > 3) return nullptr;  // drivers 0 to 3 have a figure; others none
    GameObject* animation = atLevel(DriverAnimations);
    return childAt(animation, driver, "the driver's figure");
}

void OpeningMission::beginOpening() {
    startPhase(opening());
    show(atLevel(DriverAnimations));
    if (GameObject* driver = driverChild()) driver->setActive(true);
}

Phase OpeningMission::opening() {
    hide(UI);
    co_await wait(5.5);
    show(startButton(), "the start button");
    // Only the figure is hidden; its parent from DriverAnimations stays shown.
    if (GameObject* driver = driverChild()) driver->setActive(false);
}

}  // namespace hr
