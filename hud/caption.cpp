#include "hud/caption.h"

#include <algorithm>

#include "platform/engine/registry.h"

namespace hr {

void Caption::start() {
    // Saved shown, it counts from the scene's start; shown later, from the show itself (the
    // start comes a frame after it).
    if (shownAt_ < 0.0) shownAt_ = engine().gameTime();
}

void Caption::onActiveInSceneChanged(bool active) {
    if (active) shownAt_ = engine().gameTime();
}

void Caption::update() {
    const bool timeUp = seconds > 0.0f && engine().gameTime() - shownAt_ >= seconds;
    const bool ended = std::any_of(endsWith.begin(), endsWith.end(),
                                   [](GameObject* o) { return o != nullptr && o->activeInScene(); });
    if ((timeUp || ended) && gameObject().activeSelf()) gameObject().setActive(false);
}

std::string Caption::validate() const {
    return seconds < 0.0f ? "a Caption needs seconds of 0 or more" : std::string();
}

HR_REGISTER_COMPONENT(Caption) {
    registry.add<Caption>("Caption")
        .field("seconds", &Caption::seconds)
        .field("endsWith", &Caption::endsWith);
}

}  // namespace hr
