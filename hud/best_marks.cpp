/*
 * Fills in the stored results on the cards where a level or a mode is chosen. Both components read
 * the store once, in start, and write what they find into images and text, so a card does not
 * follow later changes while it is up. validate refuses setups that start could not show sensibly.
 */
#include "hud/best_marks.h"

#include "missions/level_bests.h"
#include "missions/run_rating.h"
#include "platform/engine/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hr {

void LevelBests::start() {
    const LevelBest best = readBest(engine().store(), key);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i] == nullptr) continue;
        // With 2 stars earned, images 0 and 1 get earnedColor and image 2 gets missedColor.
        if (auto* image = stars[i]->getComponent<Image>())
            image->iconColor = static_cast<int>(i) < best.stars ? earnedColor : missedColor;
    }
    if (time == nullptr) return warnMissing("time");
    // Dividing by 100.0 keeps the fraction: 4120 centiseconds become 41.2 seconds.
    time->setText(best.centiseconds ? "Best " + formatSeconds(*best.centiseconds / 100.0) : "No best yet");
}

std::string LevelBests::validate() const {
    if (key.empty()) return "a LevelBests needs the level's key";
    // Only the count is checked; a null entry passes here and start skips it.
    if (stars.size() != static_cast<std::size_t>(kMaxStars)) return "a LevelBests needs three stars";
    return {};
}

void ModeStars::start() {
    if (text == nullptr) return warnMissing("text");
    const FamilyStars stars = familyStars(engine().store(), family, levels);
    text->setText(std::to_string(stars.earned) + " / " + std::to_string(stars.possible));
}

std::string ModeStars::validate() const {
    if (family.empty()) return "a ModeStars needs the family of the mode's level keys";
    // `levels` starts at 0, so a scene that leaves it out is refused too.
    if (levels <= 0) return "a ModeStars needs the number of the mode's levels";
    return {};
}

HR_REGISTER_COMPONENT(LevelBests) {
    registry.add<LevelBests>("LevelBests")
        .field("key", &LevelBests::key)
        .field("stars", &LevelBests::stars)
        .field("time", &LevelBests::time)
        .field("earnedColor", &LevelBests::earnedColor)
        .field("missedColor", &LevelBests::missedColor);
    registry.add<ModeStars>("ModeStars")
        .field("family", &ModeStars::family)
        .field("levels", &ModeStars::levels)
        .field("text", &ModeStars::text);
}

}  // namespace hr
