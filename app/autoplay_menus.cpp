/*
 * Finds the button to press from what its click bindings call and leaves the pressing to
 * BotScreen, so a call that returns true has queued one tap.
 */
#include "app/autoplay_menus.h"

#include <vector>

#include "platform/engine/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"
#include "shell/level_selection.h"
#include "shell/scene_link.h"

namespace hr::app {

namespace {

// The screens' buttons that lead on towards the mode selection, in the order they are tried.
constexpr const char* kWayOn[] = {"ExitNo", "ok", "play"};

}  // namespace

Button* MenuNavigator::modeButton() const {
    if (mode_.selectionOp != nullptr) return screen_.button(mode_.selectionOp);
    const std::vector<Button*> links =
        UiModule::buttonsBoundTo(screen_.engine(), "", SceneLink::kOpenOp, std::nullopt);
    Button* found = nullptr;
    for (Button* b : links)
        for (const Binding& binding : b->onClick()) {
            const auto* link = dynamic_cast<const SceneLink*>(binding.target);
            // A button may carry several bindings, so operation and target scene are tested on the
            // same one; the last match wins, as in BotScreen::button.
            if (binding.op != nullptr && binding.op->name == SceneLink::kOpenOp && link != nullptr &&
                link->scene == mode_.levelScene)
                found = b;
        }
    return found;
}

bool MenuNavigator::goOn() {
    // With no mode button this passes nullptr, which tap answers with false, and the fallbacks
    // follow.
    if (screen_.tap(modeButton())) return true;
    for (const char* op : kWayOn)
        if (screen_.tap(op)) return true;
    return false;
}

bool MenuNavigator::pickLevel(int level) {
    return screen_.tap(LevelSelection::kPickOp, level);
}

}  // namespace hr::app
