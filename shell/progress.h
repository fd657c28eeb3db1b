#pragma once
// Saved progress: the one way the game raises a counter, and the key families.
//
// Keys are written literally where they are used ("TotalCash", "Bus" + i, "sound", "music",
// "RemoveAds", "TotalScore", "TotalGold"), but for the level keys ("DayLevel" + n), whose
// prefixes are the modes' rows in shell/modes.h; letter case counts, and the city family is
// the plural "CityLevels". A family key is its prefix followed directly by the index
// in decimal digits: familyKey("Bus", 12) is "Bus12".
//
// Counters ("TotalCash", "TotalScore", "TotalGold") grow through raiseCounter only. A raise is
// a read, an addition and a write of the sum, except that the sum stops at 2147483647 (and
// -2147483648) instead of overflowing: 32-bit signed overflow is undefined in C++ and would
// turn a large balance negative.

#include <string>
#include <string_view>

#include "platform/engine/store.h"

namespace hr {

/// Adds `amount` to the counter under `key` (0 when missing), saturating at the 32-bit
/// limits, writes the sum and returns it.
inline int raiseCounter(Store& store, std::string_view key, int amount) {
    return store.addSaturating(key, amount);
}

/// The key of a family: `prefix` followed by `index` in decimal ("DayLevel" + 2 is "DayLevel2").
inline std::string familyKey(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

}  // namespace hr
