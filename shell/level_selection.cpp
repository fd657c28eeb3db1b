#include "shell/level_selection.h"

#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/ui/button.h"
#include "shell/modes.h"
#include "shell/progress.h"

namespace hr {

int DayLevel::levelno = 0;
int SnowLevel::levelno = 0;
int RainyLevel::levelno = 0;
int CityLevels::levelno = 0;
int ParkingLevel::levelno = 0;

namespace {

constexpr double kLoadingSeconds = 1.5;

}  // namespace

DayLevel::DayLevel() : LevelSelection(kDayMode) {}
SnowLevel::SnowLevel() : LevelSelection(kSnowMode) {}
RainyLevel::RainyLevel() : LevelSelection(kRainMode) {}
CityLevels::CityLevels() : LevelSelection(kCityMode) {}
// No operation writes parking progress, so the parking screen opens nothing by itself.
ParkingLevel::ParkingLevel() : LevelSelection(kParkingMode) {}

void LevelSelection::start() {
    engine().setTimeScale(1);
    engine().setSleepTimeout(SleepTimeout::Never);
    if (mode_.progressPrefix == nullptr) return;
    Store& store = engine().store();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        if (store.getInt(familyKey(mode_.progressPrefix, i)) != 1) continue;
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
    mode_.level() = level;
    startPhase(loadingpanel());
}

Phase LevelSelection::loadingpanel() {
    show(loading, "loading");
    co_await wait(kLoadingSeconds);
    engine().loadScene(mode_.missionScene);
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
    registerLevelScreen<DayLevel>(registry, kDayMode.levelScene);
    registerLevelScreen<SnowLevel>(registry, kSnowMode.levelScene);
    registerLevelScreen<RainyLevel>(registry, kRainMode.levelScene);
    registerLevelScreen<CityLevels>(registry, kCityMode.levelScene);
    registerLevelScreen<ParkingLevel>(registry, kParkingMode.levelScene);
}

}  // namespace hr
