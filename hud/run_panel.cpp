/*
 * Plays a finished run's result as a timeline driven by a single clock, age_. present copies the
 * run, resets the clock and writes the fixed lines; update then advances the clock and derives
 * from it the share of cash shown, the number of stars due and the moment for the new-best sign.
 * land records when a star arrived, and popStars works out its size from that time. Until present
 * has been called, update does nothing.
 */
#include "hud/run_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio.h"
#include "platform/engine/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hr {

namespace {
/// How long a landing star takes to shrink back from its pop, real seconds.
constexpr double kPopSeconds = 0.25;

// Tolerates a missing Text, so a panel may leave lines out, and skips equal strings because
// showCash runs on every update, even after the count has ended.
void setTextIfChanged(Text* text, const std::string& value) {
    if (text != nullptr && text->text() != value) text->setText(value);
}
}  // namespace

void RunPanel::present(const RunSummary& run) {
    run_ = run;
    age_ = 0.0;
    landed_ = 0;
    bestShown_ = false;
    // -1 means not landed, which popStars tests for.
    landedAt_.assign(stars.size(), -1.0);
    // popStars scales from these sizes and not from the current ones; otherwise the growth would
    // compound from frame to frame.
    baseSizes_.assign(stars.size(), Vec2{});
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i] != nullptr)
            if (auto* rect = stars[i]->getComponent<RectTransform>()) baseSizes_[i] = {rect->w, rect->h};
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const int star = static_cast<int>(i) + 1;
        // Star 1 counts as earned for any finished run; only stars 2 and 3 depend on the rating.
        const bool earned = star == 1 || (star == 2 ? run.rating.second : run.rating.third);
        setTextIfChanged(tests[i],
                         std::string(earned ? "+ " : "- ") + starTest(run.rule, run.parSeconds, star));
        if (tests[i] != nullptr) tests[i]->color = earned ? Color{255, 255, 255, 255} : missedColor;
    }
    // Every star starts in the missed colour, earned or not; land recolours the earned ones as
    // they arrive.
    for (GameObject* star : stars)
        if (star != nullptr)
            if (auto* image = star->getComponent<Image>()) image->iconColor = missedColor;
    std::string timeLine = "Time " + formatSeconds(run.seconds);
    if (run.bestSeconds) timeLine += "   Best " + formatSeconds(*run.bestSeconds);
    setTextIfChanged(time, timeLine);
    if (newBest != nullptr && newBest->activeSelf()) newBest->setActive(false);
    showCash(0.0);
}

void RunPanel::showCash(double share) {
    // Rounds to the nearest whole figure: half of 75 is 37.5 and shows as 38. At share 1 the
    // figure is exact.
    const auto part = [share](int whole) { return static_cast<int>(std::lround(whole * share)); };
    if (run_.coinsShown > 0)
        setTextIfChanged(coins, "Coins " + std::to_string(run_.coinsTaken) + " / " +
                                    std::to_string(run_.coinsShown) + ": +" +
                                    std::to_string(part(run_.coinCash)));
    else
        setTextIfChanged(coins, "Coins: none on this road");
    if (run_.cargo.empty())
        setTextIfChanged(cargo, "Cargo: none chosen");
    else
        setTextIfChanged(cargo, "Cargo: " + run_.cargo + ", " + std::to_string(run_.coinValue) + " a coin");
    setTextIfChanged(pay, "Delivery pay: +" + std::to_string(part(run_.pay)));
}

// `star` counts from 1, so its image is at star - 1. The sound plays even if that image is
// missing.
void RunPanel::land(int star) {
    landed_ = star;
    if (star - 1 < static_cast<int>(stars.size()) && stars[star - 1] != nullptr) {
        if (auto* image = stars[star - 1]->getComponent<Image>()) image->iconColor = earnedColor;
        landedAt_[star - 1] = age_;
    }
    if (starSound != nullptr) {
        // Each star rings a little higher than the one before.
        starSound->setPitch(1.0f + 0.12f * static_cast<float>(star - 1));
        starSound->play();
    }
}

void RunPanel::popStars() {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i] == nullptr || landedAt_[i] < 0.0) continue;
        // Runs from 0 at landing to 1 after kPopSeconds and stays there, which leaves the star at
        // its base size.
        const double t = std::clamp((age_ - landedAt_[i]) / kPopSeconds, 0.0, 1.0);
        // The square makes the shrink fast at first and slow at the end: 1.45 times the size at
        // landing, about 1.11 halfway, 1 at the end.
        const float grow = 1.0f + 0.45f * static_cast<float>(1.0 - t) * static_cast<float>(1.0 - t);
        // The star grows about its centre: its rect is anchored there.
        if (auto* rect = stars[i]->getComponent<RectTransform>()) {
            rect->w = baseSizes_[i].x * grow;
            rect->h = baseSizes_[i].y * grow;
        }
    }
}

void RunPanel::update() {
    if (age_ < 0.0) return;
    age_ += engine().unscaledDeltaTime();
    // The floor keeps the division below valid when countSeconds is 0, which validate allows.
    const double count = std::max(0.01, static_cast<double>(countSeconds));
    // With the default 0.6 and 0.35 seconds, stars fall due at 0.6, 0.95 and 1.3. A long frame can
    // make several due at once, and the loop lands them in order.
    showCash(std::min(1.0, age_ / count));
    // Star n lands `starSeconds` after star n - 1, the first once the cash is counted.
    const int due = age_ < count ? 0 : 1 + static_cast<int>((age_ - count) / std::max(0.01f, starSeconds));
    while (landed_ < std::min(due, run_.rating.stars)) land(landed_ + 1);
    // Comes after landing, so a new star is already enlarged in the frame it lands.
    popStars();
    // Waits one more star interval after the last earned star: with three stars, due reaches 4 at
    // about 1.65 seconds. bestShown_ keeps the sound from repeating.
    if (run_.newBest && !bestShown_ && landed_ >= run_.rating.stars && due > run_.rating.stars) {
        bestShown_ = true;
        if (newBest != nullptr && !newBest->activeSelf()) newBest->setActive(true);
        if (bestSound != nullptr) bestSound->play();
    }
}

std::string RunPanel::validate() const {
    if (stars.size() != static_cast<std::size_t>(3)) return "a RunPanel needs three stars";
    // The negated comparisons also reject NaN, which a plain `< 0` would let through.
    if (!(countSeconds >= 0.0f) || !(starSeconds > 0.0f))
        return "a RunPanel needs countSeconds of 0 or more and starSeconds above 0";
    return {};
}

HR_REGISTER_COMPONENT(RunPanel) {
    using T = RunPanel;
    registry.add<T>("RunPanel")
        .field("stars", &T::stars)
        .field("tests", &T::tests)
        .field("time", &T::time)
        .field("coins", &T::coins)
        .field("cargo", &T::cargo)
        .field("pay", &T::pay)
        .field("newBest", &T::newBest)
        .field("starSound", &T::starSound)
        .field("bestSound", &T::bestSound)
        .field("countSeconds", &T::countSeconds)
        .field("starSeconds", &T::starSeconds)
        .field("earnedColor", &T::earnedColor)
        .field("missedColor", &T::missedColor);
}

}  // namespace hr
