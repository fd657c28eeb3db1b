/*
 * Sets the badge's visibility once, in start(), so a later write to the key shows only when
 * start() runs again.
 */
#include "hud/level_tick.h"

#include "platform/engine/registry.h"
#include "platform/engine/store.h"

namespace hr {

void LevelTick::start() {
    if (tick == nullptr) return warnMissingField(&tick);
    // Only 1 counts as finished, as for the unlocking.
    const bool finished = engine().store().getInt(key) == 1;
    // Works both ways: a badge saved visible is hidden while the level is unfinished.
    if (tick->activeSelf() != finished) tick->setActive(finished);
}

std::string LevelTick::validate() const {
    return key.empty() ? "a LevelTick needs the level's progress key" : std::string();
}

HR_REGISTER_COMPONENT(LevelTick) {
    registry.add<LevelTick>("LevelTick").field("key", &LevelTick::key).field("tick", &LevelTick::tick);
}

}  // namespace hr
