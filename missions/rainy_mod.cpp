/*
 * Makes the rain delivery mission available to scenes, adding its per-level cameras and gates to
 * the fields and operations that it shares with the other delivery roads.
 */
#include "missions/rainy_mod.h"

namespace hr {

HR_REGISTER_COMPONENT(RainyMod) {
    using T = RainyMod;
    auto b = registry.add<T>(kRainMode.missionClass);
    registerRoadPanels(b);
    registerRoadScenes(b);
    b.field("maincam", &T::maincam, IndexedBy::Level);
    registerLevelTables(b);
    b.field("checkpoint2", &T::checkpoint2, IndexedBy::Level)
        .field("StartGate", &T::StartGate, IndexedBy::Level)
        .field("EndGate", &T::EndGate, IndexedBy::Level);
    registerRoadTail(b);
    registerDeliveryRoadOperations(b);
}

}  // namespace hr
