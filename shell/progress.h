#pragma once
// Saved progress: the keys the game's folders share, the one way the game pays into a counter,
// and the key families.
//
// The shared keys are the constants below; the level keys ("DayLevel" + n) have the modes'
// rows in shell/modes.h as prefixes; letter case counts, and the city family is the plural
// "CityLevels". A family key is its prefix followed directly by the index in decimal digits:
// familyKey(kBusFamily, 12) is "Bus12".
//
// Counters ("TotalCash", "TotalScore", "TotalGold") grow through payAndMark. A pay is a read,
// an addition and a write of the sum, except that the sum stops at 2147483647 (and
// -2147483648) instead of overflowing: 32-bit signed overflow is undefined in C++ and would
// turn a large balance negative.

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/store.h"

namespace hr {

/// The cash balance, paid into by coins and finished levels, spent in the garages.
inline constexpr std::string_view kTotalCash = "TotalCash";
inline constexpr std::string_view kTotalScore = "TotalScore";
inline constexpr std::string_view kTotalGold = "TotalGold";
/// The sound switch: 1 on, 0 off.
inline constexpr std::string_view kSoundKey = "sound";
/// 1 once the player has switched the sound off; never reset.
inline constexpr std::string_view kMusicKey = "music";
/// 1 when the player has paid to remove the ads.
inline constexpr std::string_view kRemoveAdsKey = "RemoveAds";
/// The family of the garages' ownership keys: "Bus" + i is 1 once entry i is owned.
inline constexpr std::string_view kBusFamily = "Bus";

/// `balance` raised by `amount`, stopping at the 32-bit limits instead of overflowing.
inline int raisedBy(int balance, int amount) {
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Adds `amount` to the counter `counter` (0 when missing), stopping at the 32-bit limits,
/// and, when `mark` is given, sets `mark` to 1 in the same transaction: a kill keeps both or
/// neither. A counter that cannot be read is not written over: the mark is still written and
/// the pay is lost (the store logs the failed read).
inline void payAndMark(Store& store, std::string_view counter, int amount, std::string_view mark = {}) {
    if (mark.empty()) {
        store.addSaturating(counter, amount);
        return;
    }
    if (const std::optional<int> balance = store.readInt(counter)) {
        store.setInts({{counter, raisedBy(*balance, amount)}, {mark, 1}});
    } else {
        store.setInt(mark, 1);
    }
}

/// The key of a family: `prefix` followed by `index` in decimal ("DayLevel" + 2 is "DayLevel2").
inline std::string familyKey(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

}  // namespace hr
