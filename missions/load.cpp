#include "missions/load.h"

#include "shell/level_selection.h"

namespace hr {

int Load::selectedLevel() const {
    return DayLevel::levelno;
}

HR_REGISTER_COMPONENT(Load) {
    auto b = registry.add<Load>("Load");
    registerCargoBay(b);
    b.field("loadpanel", &Load::loadpanel, IndexedBy::Level)
        .field("checkpoint2", &Load::checkpoint2, IndexedBy::Level);
}

}  // namespace hr
