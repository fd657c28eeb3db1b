/*
 * Sets up the parking scene and hands control to the player through the start button.
 */
#include "missions/parking_mode.h"

namespace hr {

void ParkingMode::start() {
    keepAwake();
    placeTruck();
    hide(UI);
    beginOpening();
    showSmallBanner();
}

void ParkingMode::startbutton() {
    hide(Startbutton);
    // ParkingGoal counts its hold and its driving time only while `UI` is shown, so this is the
    // moment its clock starts.
    show(UI);
}

HR_REGISTER_COMPONENT(ParkingMode) {
    using T = ParkingMode;
    auto b = registry.add<T>(kParkingMode.missionClass);
    b.field("pausepanel", &T::pausepanel)
        .field("UI", &T::UI)
        .field("Startbutton", &T::Startbutton)
        .field("failpanel", &T::failpanel);
    registerLevelTables(b);
    b.field("DriverAnimations", &T::DriverAnimations, IndexedBy::Level);
    registerControlsAndHorn(b);
    b.op("startbutton", &T::startbutton);
    registerOpeningOperations(b);
}

}  // namespace hr
