/*
 * Turns the facts of a finished run into stars and the words and times shown for them. Judging and
 * display both go through tenthsOf(), so a result cannot contradict the time on the panel.
 */
#include "missions/run_rating.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hr {

std::optional<RatingRule> ratingRuleNamed(std::string_view name) {
    if (name == "coins") return RatingRule::Coins;
    if (name == "par") return RatingRule::Par;
    return std::nullopt;
}

RunRating rateRun(RatingRule rule, double parSeconds, const RunFacts& run) {
    RunRating r;
    // With par 30, a run of 30.04 s rounds to 300 tenths and passes; 30.05 s rounds to 301 and
    // fails.
    r.second = rule == RatingRule::Coins ? run.coinsTaken >= run.coinsShown
                                         : tenthsOf(run.seconds) <= tenthsOf(parSeconds);
    r.third = !run.bumped;
    r.stars = 1 + (r.second ? 1 : 0) + (r.third ? 1 : 0);
    return r;
}

std::string starTest(RatingRule rule, double parSeconds, int star) {
    switch (star) {
        case 1:
            return rule == RatingRule::Coins ? "Delivered" : "Finished";
        case 2:
            return rule == RatingRule::Coins ? "Every coin taken" : "Within " + formatSeconds(parSeconds);
        default:
            return "No bumps";
    }
}

long long tenthsOf(double seconds) {
    // Through whole centiseconds (as the bests keep times), so that a run's time and the same
    // time read back from the store show alike.
    const long long centiseconds = std::llround(std::max(0.0, seconds) * 100.0);
    // Adding 5 rounds half up: 12.35 s is 1235, and 1240 / 10 gives 124 tenths.
    return (centiseconds + 5) / 10;
}

std::string formatSeconds(double seconds) {
    const long long tenths = tenthsOf(seconds);
    char text[32];
    // Tests the rounded value, so 59.95 s, which is 600 tenths, reads "1:00.0" and not "60.0 s".
    if (tenths < 600)
        std::snprintf(text, sizeof text, "%lld.%lld s", tenths / 10, tenths % 10);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

}  // namespace hr
