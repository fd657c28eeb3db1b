/*
 * Makes the rain loading bay available to scenes, with cargo parents chosen by vehicle and cargo
 * panels by level.
 */
#include "missions/rainy_load.h"

namespace hr {

HR_REGISTER_COMPONENT(RainyLoad) {
    using T = RainyLoad;
    auto b = registry.add<T>("RainyLoad");
    b.field("UI", &T::UI)
        .field("parentProp", &T::parentProp, IndexedBy::Vehicle)
        .field("parentAnimal", &T::parentAnimal, IndexedBy::Vehicle)
        .field("loadpanel", &T::loadpanel, IndexedBy::Level);
    registerCargoFromAnimals(b);
    registerCargoFromCoins(b);
}

}  // namespace hr
