/*
 * Reads a level's saved stars and best time and updates them after a run. In saveWithBests,
 * readBest fetches the old values, compareBest marks what the run beat, and bestWrites turns those
 * marks into writes that join the caller's own in a single setInts call.
 */
#include "missions/level_bests.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shell/progress.h"

namespace hr {

std::string bestsFamily(const ModeRow& mode) {
    return mode.progressPrefix != nullptr ? mode.progressPrefix : mode.levelScene;
}

std::string starsKey(std::string_view levelKey) {
    return std::string(kStarsKeyPrefix) + std::string(levelKey);
}

std::string bestTimeKey(std::string_view levelKey) {
    return std::string(kBestTimeKeyPrefix) + std::string(levelKey);
}

int toCentiseconds(double seconds) {
    // The negated test also catches NaN, which fails every ordered comparison and would otherwise
    // reach the cast.
    if (!(seconds > 0.0)) return 1;
    const double cs = std::round(seconds * 100.0);
    // Clamped while still a double, because casting a value outside the int range is undefined.
    // 12.346 s gives 1235, and 0.004 s rounds to 0 and is raised to 1.
    return static_cast<int>(std::clamp(cs, 1.0, static_cast<double>(INT_MAX)));
}

LevelBest readBest(const Store& store, std::string_view levelKey) {
    LevelBest best;
    best.stars = std::clamp(store.getInt(starsKey(levelKey)), 0, kMaxStars);
    const std::string timeKey = bestTimeKey(levelKey);
    if (store.hasKey(timeKey)) {
        const int cs = store.getInt(timeKey);
        // A stored 0 must not count as a best: toCentiseconds gives at least 1, so no run could
        // beat it.
        if (cs > 0) best.centiseconds = cs;
    }
    return best;
}

// Stars and time are judged separately, and a tie changes nothing. With 2 stars and 4500 before, a
// run of 3 stars in 5000 gives 3 stars and keeps 4500.
BestChange compareBest(const LevelBest& before, int stars, int centiseconds) {
    BestChange change;
    change.now = before;
    if (stars > before.stars) {
        change.stars = true;
        change.now.stars = stars;
    }
    if (!before.centiseconds || centiseconds < *before.centiseconds) {
        change.time = true;
        change.now.centiseconds = centiseconds;
    }
    return change;
}

std::vector<Store::Write> bestWrites(const BestChange& change, std::string_view levelKey,
                                     std::vector<std::string>& keys) {
    // Both strings are in place before a write refers to one; refilling the vector while the
    // writes are in use would break them.
    keys = {starsKey(levelKey), bestTimeKey(levelKey)};
    std::vector<Store::Write> writes;
    if (change.stars) writes.push_back({keys[0], change.now.stars});
    if (change.time) writes.push_back({keys[1], *change.now.centiseconds});
    return writes;
}

SavedRun saveWithBests(Store& store, std::vector<Store::Write> act, std::string_view levelKey, int stars,
                       int centiseconds) {
    SavedRun run;
    run.before = readBest(store, levelKey);
    run.change = compareBest(run.before, stars, centiseconds);
    // Declared outside the loop so that the key strings still exist when setInts reads the writes.
    std::vector<std::string> keys;
    for (const Store::Write& w : bestWrites(run.change, levelKey, keys)) act.push_back(w);
    run.saved = store.setInts(act);
    return run;
}

FamilyStars familyStars(const Store& store, std::string_view family, int levels) {
    FamilyStars stars;
    for (int n = 0; n < levels; ++n) stars.earned += readBest(store, familyKey(family, n)).stars;
    // Five levels give 15 possible stars; a zero or negative count gives 0 of 0, as the loop does
    // not run either.
    stars.possible = std::max(0, levels) * kMaxStars;
    return stars;
}

}  // namespace hr
