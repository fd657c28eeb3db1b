#pragma once
// How a finished run is rated: one to three stars. Finishing the level (delivered, parked)
// earns the first star; each of two tests of the level's rule earns one more:
//
//   rule    modes               second star                         third star
//   coins   day, snow, rain     every coin shown on the road taken   no bump into anything solid
//   par     city, parking       done within the level's par time    no bump into anything solid
//
// Times are judged as the panel shows them, in tenths of a second: a time shown at the par
// time counts as within it. A road that showed no coins has every coin
// taken. The panel states each star's test in the words of starTest().

#include <optional>
#include <string>
#include <string_view>

namespace hr {

enum class RatingRule { Coins, Par };

/// The rule of that scene name ("coins", "par"), or nothing.
std::optional<RatingRule> ratingRuleNamed(std::string_view name);

/// What a finished run did.
struct RunFacts {
    /// Seconds of scaled game time the player drove.
    double seconds = 0.0;
    int coinsTaken = 0;
    /// Coins the road showed during the run (taken or not).
    int coinsShown = 0;
    /// The truck ran into something solid (a wall, a kerb, a car, a barrier).
    bool bumped = false;
};

struct RunRating {
    int stars = 1;
    bool second = false;  ///< the rule's first test passed
    bool third = false;   ///< no bump
};

/// The rating of a finished run; `parSeconds` counts for the par rule only.
RunRating rateRun(RatingRule rule, double parSeconds, const RunFacts& run);

/// The test of star `star` (1, 2 or 3) in the player's words ("Every coin taken").
std::string starTest(RatingRule rule, double parSeconds, int star);

/// "12.3 s", or "1:02.3" from a minute up (in tenths, as tenthsOf rounds).
std::string formatSeconds(double seconds);
/// `seconds` in tenths, as formatSeconds shows it: rounded to whole centiseconds, then to
/// tenths (half up).
long long tenthsOf(double seconds);

}  // namespace hr
