#include "missions/day_mode.h"

namespace hr {

HR_REGISTER_COMPONENT(DayMode) {
    using T = DayMode;
    auto b = registry.add<T>("DayMode");
    b.field("failpanel", &T::failpanel)
        .field("completepanel", &T::completepanel)
        .field("pausepanel", &T::pausepanel)
        .field("UI", &T::UI)
        .field("loadpanel", &T::loadpanel)
        .field("startbutton", &T::startbutton)
        .field("maincam", &T::maincam)
        .field("police1", &T::police1)
        .field("police2", &T::police2)
        .field("police3", &T::police3)
        .field("police4", &T::police4)
        .field("police1parent", &T::police1parent)
        .field("blackimage", &T::blackimage)
        .field("reporting", &T::reporting)
        .field("cargopanel", &T::cargopanel)
        .field("lastcam", &T::lastcam, IndexedBy::Level)
        .field("lastroom", &T::lastroom, IndexedBy::Level)
        .field("StartRoom", &T::StartRoom, IndexedBy::Level)
        .field("levels", &T::levels, IndexedBy::Level)
        .field("positions", &T::positions, IndexedBy::Level)
        .field("players", &T::players, IndexedBy::Vehicle)
        .field("gateopen", &T::gateopen, IndexedBy::Level)
        .field("doorcube", &T::doorcube, IndexedBy::Level)
        .field("DriverAnimations", &T::DriverAnimations, IndexedBy::Level)
        .field("minimap", &T::minimap, IndexedBy::Level)
        .field("drivercoming", &T::drivercoming, IndexedBy::Level)
        .field("driverstanding", &T::driverstanding, IndexedBy::Level)
        .field("driverback", &T::driverback, IndexedBy::Level)
        .field("controls", &T::controls)
        .field("horn", &T::horn);
    registerDeliveryRoadOperations(b);
}

}  // namespace hr
