/*
 * Registers the snow loading bay's fields, marking the animal parents and cargo props as indexed
 * by vehicle and the checkpoint objects as indexed by level.
 */
#include "missions/snow_load.h"

namespace hr {

HR_REGISTER_COMPONENT(SnowLoad) {
    using T = SnowLoad;
    auto b = registry.add<T>("SnowLoad");
    b.field("UI", &T::UI)
        .field("loadpanel", &T::loadpanel)
        .field("parentProp", &T::parentProp, IndexedBy::Vehicle)
        .field("parentAnimal", &T::parentAnimal, IndexedBy::Vehicle);
    registerCargoFromAnimals(b);
    b.field("checkpoint2", &T::checkpoint2, IndexedBy::Level);
    registerCargoFromCoins(b);
}

}  // namespace hr
