#pragma once
// The bests of each level: the most stars a run of it earned and its shortest time, kept in
// the saved progress beside the game's own keys under keys of our own. A level's keys are
// its level key ("DayLevel0", "ParkingLevel2") behind a prefix no key family of the game
// starts with:
//
//   "Stars." + level key      1..3, the best rating
//   "BestTime." + level key   the best time in centiseconds of scaled game time
//
// A save without them (one from before the ratings) has no stars and no best time yet. A
// best is written only when a run beats it, and always in the same store transaction as the
// act that earned it (the completed level and its pay), so a kill keeps both or neither.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/store.h"
#include "shell/modes.h"

namespace hr {

inline constexpr std::string_view kStarsKeyPrefix = "Stars.";
inline constexpr std::string_view kBestTimeKeyPrefix = "BestTime.";
/// The most stars a run earns.
inline constexpr int kMaxStars = 3;

/// The family of a mode's level keys for its bests: its progress prefix ("DayLevel"), or,
/// for a mode without progress, its level screen's name ("ParkingLevel").
std::string bestsFamily(const ModeRow& mode);

std::string starsKey(std::string_view levelKey);
std::string bestTimeKey(std::string_view levelKey);

/// Seconds as whole centiseconds, rounded, at least 1 and at most the store's limit.
int toCentiseconds(double seconds);

struct LevelBest {
    int stars = 0;  ///< 0: no stars yet
    std::optional<int> centiseconds;
};

/// The level's bests as saved. Values a hand-edited file may hold outside the range (stars
/// above 3 or below 0, a time of 0 or less) read as the nearest sensible: 3 stars, or none.
LevelBest readBest(const Store& store, std::string_view levelKey);

/// What a run changes of the bests.
struct BestChange {
    bool stars = false;  ///< more stars than before
    bool time = false;   ///< a shorter time than before, or the first time
    LevelBest now;       ///< the bests after the run
    bool any() const { return stars || time; }
};

/// The bests after a run of `stars` in `centiseconds`: each is kept unless the run beats it.
BestChange compareBest(const LevelBest& before, int stars, int centiseconds);

/// The writes that keep `change` for the level (none when nothing is beaten). The keys are
/// held by `keys` (two strings), which must outlive the writes.
std::vector<Store::Write> bestWrites(const BestChange& change, std::string_view levelKey,
                                     std::vector<std::string>& keys);

/// What saving a run with its act did.
struct SavedRun {
    bool saved = false;  ///< the transaction was committed
    LevelBest before;    ///< the bests before the run
    BestChange change;   ///< what the run beat (kept only when saved)
};

/// Saves `act` together with the bests a run of `levelKey` (`stars`, `centiseconds`) beats, as
/// one store transaction: a kill keeps the act and the bests, or neither.
SavedRun saveWithBests(Store& store, std::vector<Store::Write> act, std::string_view levelKey, int stars,
                       int centiseconds);

/// Stars saved over the first `levels` levels of a family ("DayLevel"), and the most they can
/// reach.
struct FamilyStars {
    int earned = 0;
    int possible = 0;
};
FamilyStars familyStars(const Store& store, std::string_view family, int levels);

}  // namespace hr
