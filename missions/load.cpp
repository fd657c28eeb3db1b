/*
 * Registers the Load component; the order of the calls sets the order of its field list, with
 * checkpoint2 between the two shared cargo runs.
 */
#include "missions/load.h"

namespace hr {

HR_REGISTER_COMPONENT(Load) {
    auto b = registry.add<Load>("Load");
    b.field("UI", &Load::UI)
        .field("parentProp", &Load::parentProp, IndexedBy::Vehicle)
        .field("parentAnimal", &Load::parentAnimal, IndexedBy::Vehicle)
        .field("loadpanel", &Load::loadpanel, IndexedBy::Level);
    registerCargoFromAnimals(b);
    b.field("checkpoint2", &Load::checkpoint2, IndexedBy::Level);
    registerCargoFromCoins(b);
}

}  // namespace hr
