#include "shell/mode_selection.h"

#include "platform/engine/registry.h"

namespace hr {

void ModeSelection::start() {
    engine().setSleepTimeout(SleepTimeout::Never);
    engine().setTimeScale(1);
}

void ModeSelection::daymode() {
    engine().loadScene("DayLevel");
}

void ModeSelection::snowmode() {
    engine().loadScene("SnowLevel");
}

void ModeSelection::rainymode() {
    engine().loadScene("RainyLevel");
}

void ModeSelection::citymode() {
    engine().loadScene("CityLevels");
}

void ModeSelection::Back() {
    engine().loadScene("Garage");
}

HR_REGISTER_COMPONENT(ModeSelection) {
    registry.add<ModeSelection>("ModeSelection")
        .op("daymode", &ModeSelection::daymode)
        .op("snowmode", &ModeSelection::snowmode)
        .op("rainymode", &ModeSelection::rainymode)
        .op("citymode", &ModeSelection::citymode)
        .op("Back", &ModeSelection::Back);
}

}  // namespace hr
