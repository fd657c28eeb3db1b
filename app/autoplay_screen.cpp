/*
 * Finds buttons and objects in the engine's tree and turns a tap into queued pointer input;
 * component lookups are kept by class name until the tree's revision moves.
 */
#include "app/autoplay_screen.h"

#include <vector>

#include "app/script_runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace hr::app {

bool TreeLooks::stillValid() {
    if (revision_ == engine_.treeRevision()) return true;
    // Storing the new revision uses up the change: the next call returns true, so the caller must
    // drop its cache on this one false.
    revision_ = engine_.treeRevision();
    return false;
}

Button* BotScreen::button(const std::string& op, std::optional<int> argument) const {
    const std::vector<Button*> found = UiModule::buttonsBoundTo(engine_, "", op, argument);
    return found.empty() ? nullptr : found.back();
}

bool BotScreen::tap(Button* b) {
    if (b == nullptr) return false;
    const Vec2 p = b->gameObject().getComponent<RectTransform>()->canvasRect().centre();
    engine_.input().queue({InputEvent::Type::PointerDown, p, 0, {}});
    engine_.input().queue({InputEvent::Type::PointerUp, p, 0, {}});
    // Only set here, not tested: keeping to the pause is up to the caller.
    tapPause = kTapPauseFrames;
    return true;
}

Component* BotScreen::active(const char* className) {
    if (!looks_.stillValid()) active_.clear();
    auto it = active_.find(className);
    if (it != active_.end()) return it->second;
    Component* found = nullptr;
    engine_.forEachActiveObject([&](GameObject& o) {
        if (found != nullptr) return;
        for (const auto& c : o.components())
            if (c->typeName() == className) found = c.get();
    });
    // A miss is kept as nullptr too, so an absent class costs one walk per revision.
    active_.emplace(className, found);
    return found;
}

GameObject* BotScreen::truck() const {
    return engine_.findActiveTagged(kTruckTag);
}

}  // namespace hr::app
