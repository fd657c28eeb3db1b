#include "missions/day_mode.h"

#include "shell/level_selection.h"

namespace hr {

int& DayMode::selectedLevel() const {
    return DayLevel::levelno;
}

HR_REGISTER_COMPONENT(DayMode) {
    auto b = registry.add<DayMode>("DayMode");
    registerDeliveryMission(b);
    b.field("maincam", &DayMode::maincam)
        .field("gateopen", &DayMode::gateopen, IndexedBy::Level)
        .field("doorcube", &DayMode::doorcube, IndexedBy::Level);
}

}  // namespace hr
