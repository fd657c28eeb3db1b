/*
 * Binds the day mission's own fields in between the shared road registrations, under the class
 * name that its mode row gives.
 */
#include "missions/day_mode.h"

namespace hr {

HR_REGISTER_COMPONENT(DayMode) {
    using T = DayMode;
    auto b = registry.add<T>(kDayMode.missionClass);
    registerRoadPanels(b);
    b.field("maincam", &T::maincam);
    registerRoadScenes(b);
    registerLevelTables(b);
    b.field("gateopen", &T::gateopen, IndexedBy::Level).field("doorcube", &T::doorcube, IndexedBy::Level);
    registerRoadTail(b);
    registerDeliveryRoadOperations(b);
}

}  // namespace hr
