/*
 * Registers the snow mission under the class name held in kSnowMode, fitting its camera, gates and
 * `level` button between the shared delivery-road registrations.
 */
#include "missions/snow_mode.h"

namespace hr {

HR_REGISTER_COMPONENT(SnowMode) {
    using T = SnowMode;
    auto b = registry.add<T>(kSnowMode.missionClass);
    registerRoadPanels(b);
    b.field("maincam", &T::maincam);
    registerRoadScenes(b);
    registerLevelTables(b);
    b.field("StartGate", &T::StartGate, IndexedBy::Level).field("EndGate", &T::EndGate, IndexedBy::Level);
    registerRoadTail(b);
    registerDeliveryRoadOperations(b);
    b.op("level", &T::level);
}

}  // namespace hr
