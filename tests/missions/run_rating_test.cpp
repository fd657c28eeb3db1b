// The star rules, one table per rule: runs that earn one, two and three stars, with the
// deciding value at its limit and just beside it.

#include "missions/run_rating.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hr {
namespace {

struct RatingCase {
    const char* what;
    RunFacts run;
    int stars;
    bool second;
    bool third;
};

void expectTable(RatingRule rule, double par, const std::vector<RatingCase>& cases) {
    for (const RatingCase& c : cases) {
        const RunRating r = rateRun(rule, par, c.run);
        EXPECT_EQ(r.stars, c.stars) << c.what;
        EXPECT_EQ(r.second, c.second) << c.what;
        EXPECT_EQ(r.third, c.third) << c.what;
    }
}

TEST(RunRatingTest, DeliveryRoadsRateTheCoinsAndTheBumps) {
    // seconds, taken, shown, bumped: the time plays no part on a delivery road.
    expectTable(RatingRule::Coins, 0.0,
                {
                    {"every coin, no bump", {300.0, 7, 7, false}, 3, true, true},
                    {"one coin short, no bump", {30.0, 6, 7, false}, 2, false, true},
                    {"every coin, a bump", {30.0, 7, 7, true}, 2, true, false},
                    {"one coin short and a bump", {30.0, 6, 7, true}, 1, false, false},
                    {"no coin of eight, a bump", {30.0, 0, 8, true}, 1, false, false},
                    {"a road that showed no coin has them all", {30.0, 0, 0, false}, 3, true, true},
                });
}

TEST(RunRatingTest, ParkingAndCityRateTheParTimeAsTheClockShowsIt) {
    // Par 24 s: 24.0 s on the clock is within, 24.1 s is not; 24.04 s shows as 24.0 s.
    expectTable(RatingRule::Par, 24.0,
                {
                    {"at the par time", {24.0, 0, 0, false}, 3, true, true},
                    {"shown at the par time", {24.04, 0, 0, false}, 3, true, true},
                    {"a tenth over", {24.1, 0, 0, false}, 2, false, true},
                    {"shown a tenth over", {24.05, 0, 0, false}, 2, false, true},
                    {"well within, a bump", {10.0, 0, 0, true}, 2, true, false},
                    {"over and a bump", {40.0, 0, 0, true}, 1, false, false},
                    {"coins do not count for par", {10.0, 0, 5, false}, 3, true, true},
                });
}

TEST(RunRatingTest, NoParTimeMeansNoTimeStar) {
    // A level without its par time (0) gives the time star to no run but a zero-second one.
    EXPECT_FALSE(rateRun(RatingRule::Par, 0.0, {12.0, 0, 0, false}).second);
}

TEST(RunRatingTest, ThePanelSaysEachStarsTest) {
    struct Case {
        RatingRule rule;
        double par;
        int star;
        std::string text;
    };
    const std::vector<Case> cases = {
        {RatingRule::Coins, 0.0, 1, "Delivered"},    {RatingRule::Coins, 0.0, 2, "Every coin taken"},
        {RatingRule::Coins, 0.0, 3, "No bumps"},     {RatingRule::Par, 24.0, 1, "Finished"},
        {RatingRule::Par, 24.0, 2, "Within 24.0 s"}, {RatingRule::Par, 105.0, 2, "Within 1:45.0"},
        {RatingRule::Par, 24.0, 3, "No bumps"},
    };
    for (const Case& c : cases) EXPECT_EQ(starTest(c.rule, c.par, c.star), c.text) << c.text;
}

TEST(RunRatingTest, RulesAreNamedInTheScenes) {
    EXPECT_EQ(ratingRuleNamed("coins"), RatingRule::Coins);
    EXPECT_EQ(ratingRuleNamed("par"), RatingRule::Par);
    EXPECT_FALSE(ratingRuleNamed("Par"));
    EXPECT_FALSE(ratingRuleNamed(""));
}

// One way of showing a time, for the PARKED panel's line, the rating, the bests and the cards.
TEST(RunRatingTest, TimesShowInTenths) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0.0 s"},
        {3.5, "3.5 s"},
        {12.34, "12.3 s"},
        {17.23, "17.2 s"},
        {59.94, "59.9 s"},
        {59.96, "1:00.0"},
        {61.25, "1:01.3"},
        {62.36, "1:02.4"},
        {600.0, "10:00.0"},
        {-3.0, "0.0 s"},
        // A run's time and the same time kept in centiseconds (265) show alike.
        {2.6499, "2.7 s"},
        {265 / 100.0, "2.7 s"},
        {2.6449, "2.6 s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(formatSeconds(seconds), text) << seconds;
}

}  // namespace
}  // namespace hr
