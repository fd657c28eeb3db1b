/*
 * Saves and applies a window choice, then derives the mark from the engine's actual state on each
 * update, so buttons stay in step without knowing of each other.
 */
#include "shell/screen_choice.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"

namespace hr {

void ScreenChoice::choose() {
    engine().store().setInt(kFullScreenKey, fullScreen);
    engine().setFullScreen(fullScreen == 1);
    // Refreshes this button's mark at once; another button's mark follows at its own next update.
    update();
}

void ScreenChoice::update() {
    GameObject* shown = mark;
    if (shown == nullptr) return warnMissingField(&mark);
    const bool selected = engine().fullScreen() == (fullScreen == 1);
    if (shown->activeSelf() != selected) shown->setActive(selected);
}

std::string ScreenChoice::validate() const {
    return fullScreen < 0 || fullScreen > 1 ? "a ScreenChoice needs a fullScreen of 0 or 1" : std::string();
}

HR_REGISTER_COMPONENT(ScreenChoice) {
    registry.add<ScreenChoice>("ScreenChoice")
        .field("fullScreen", &ScreenChoice::fullScreen)
        .field("mark", &ScreenChoice::mark)
        .op("choose", &ScreenChoice::choose);
}

}  // namespace hr
