#include "shell/level_selection.h"

#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/ui/button.h"
#include "shell/progress.h"

namespace hr {

int DayLevel::levelno = 0;
int SnowLevel::levelno = 0;
int RainyLevel::levelno = 0;
int CityLevels::levelno = 0;
int ParkingLevel::levelno = 0;

namespace {

constexpr double kLoadingSeconds = 1.5;

const LevelScreenTraits kDay{"DayLevel", "DayMode", &DayLevel::levelno};
const LevelScreenTraits kSnow{"SnowLevel", "SnowMode", &SnowLevel::levelno};
const LevelScreenTraits kRainy{"RainyLevel", "RainyMode", &RainyLevel::levelno};
const LevelScreenTraits kCity{"CityLevels", "CityMode", &CityLevels::levelno};
// No operation writes parking progress, so the parking screen opens nothing by itself.
const LevelScreenTraits kParking{nullptr, "ParkingMode", &ParkingLevel::levelno};

}  // namespace

DayLevel::DayLevel() : LevelSelection(kDay) {}
SnowLevel::SnowLevel() : LevelSelection(kSnow) {}
RainyLevel::RainyLevel() : LevelSelection(kRainy) {}
CityLevels::CityLevels() : LevelSelection(kCity) {}
ParkingLevel::ParkingLevel() : LevelSelection(kParking) {}

void LevelSelection::start() {
    engine().setTimeScale(1);
    engine().setSleepTimeout(SleepTimeout::Never);
    if (traits_.keyPrefix == nullptr) return;
    Store& store = engine().store();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        if (store.getInt(familyKey(traits_.keyPrefix, i)) != 1) continue;
        GameObject* level = entry(levels, i, "levels");
        if (level == nullptr) continue;
        if (auto* button = level->getComponent<Button>())
            button->setInteractable(true);
        else
            warnMissing("the Button of levels[" + std::to_string(i) + "]");
        hide(childAt(level, 0, "the lock of levels[" + std::to_string(i) + "]"), "the lock of a level");
    }
}

void LevelSelection::levelselec(int level) {
    *traits_.levelno = level;
    startPhase(loadingpanel());
}

Phase LevelSelection::loadingpanel() {
    show(loading, "loading");
    co_await wait(kLoadingSeconds);
    engine().loadScene(traits_.missionScene);
}

void LevelSelection::levelback() {
    engine().loadScene("ModeSelections");
}

namespace {

template <class T>
void registerLevelScreen(Registry& registry, const char* name) {
    registry.add<T>(name)
        .template field<std::vector<GameObject*>>("levels", &T::levels)
        .template field<GameObject*>("loading", &T::loading)
        .op("levelselec", &T::levelselec)
        .op("levelback", &T::levelback)
        .phase("loadingpanel", &T::loadingpanel);
    registry.addSelection(name, &T::levelno);
}

}  // namespace

HR_REGISTER_COMPONENT(LevelSelection) {
    registerLevelScreen<DayLevel>(registry, "DayLevel");
    registerLevelScreen<SnowLevel>(registry, "SnowLevel");
    registerLevelScreen<RainyLevel>(registry, "RainyLevel");
    registerLevelScreen<CityLevels>(registry, "CityLevels");
    registerLevelScreen<ParkingLevel>(registry, "ParkingLevel");
}

}  // namespace hr
