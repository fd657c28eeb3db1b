/*
 * Opens the level entries that saved progress allows, then carries a pressed level through a timed
 * loading phase into the mission scene. The mode's row supplies the key prefix, the selection
 * variable and the scene name, so no mode is named in the logic here.
 */
#include "shell/level_selection.h"

#include "platform/engine/store.h"
#include "platform/ui/button.h"
#include "shell/progress.h"

namespace hr {

namespace {

constexpr double kLoadingSeconds = 1.5;

}  // namespace

void LevelSelection::start() {
    engine().setTimeScale(1);
    engine().setSleepTimeout(SleepTimeout::Never);
    // No operation writes parking progress, so the parking screen opens nothing by itself.
    if (mode_.progressPrefix == nullptr) return;
    Store& store = engine().store();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        if (store.getInt(familyKey(mode_.progressPrefix, i)) != 1) continue;
        const NamedObject level = entry(levels, i);
        // An unset table entry is skipped, and the later ones still open.
        if (level.object == nullptr) continue;
        if (auto* button = level->getComponent<Button>())
            button->setInteractable(true);
        else
            warnMissing("the Button of levels[" + std::to_string(i) + "]");
        hide(childAt(level.object, 0, "the lock of levels[" + std::to_string(i) + "]"),
             "the lock of a level");
    }
}

void LevelSelection::levelselec(int level) {
    // Stored before the phase starts, so the mission finds it; another press during the wait
    // overwrites it.
    mode_.level() = level;
    startPhase(loadingpanel());
}

Phase LevelSelection::loadingpanel() {
    show(loading);
    co_await wait(kLoadingSeconds);
    engine().loadScene(mode_.missionScene);
}

void LevelSelection::levelback() {
    engine().loadScene("ModeSelections");
}

HR_REGISTER_COMPONENT(LevelSelection) {
    registerLevelScreens(registry, GameModes{});
}

}  // namespace hr
