// The rewarded-video path: the reward table, the hand-over from the network's thread to the main
// loop, the handlers' log lines, and the lifetimes of replaced rewarded ads.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/ads/ads_fixture.h"

namespace hr::test {
namespace {

using AdsRewardTest = AdsTest;

// ---------------------------------------------------------------- the reward table

struct RewardCase {
    // Becomes the last part of the generated test name, which GoogleTest limits to letters, digits
    // and underscores.
    const char* name;
    int rewardType;
    // The key that is seeded and read back. Cases that grant nothing still name one, so that the
    // read before the frame has something to check.
    const char* key;
    std::optional<int> before;  ///< nullopt: the key is missing
    std::optional<int> after;   ///< nullopt: nothing is written
};

class RewardTableTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {
  protected:
    // Brings a manager to the point where a reward can be earned. The pending loads have to be
    // completed before the show, because showing an unloaded rewarded ad only produces the
    // failed-to-show event.
    Ads& showFor(int rewardType) {
        Ads& ads = setUpManager();
        net.completePendingLoads();
        ads.ShowRewardBasedVideo(rewardType);
        return ads;
    }
};

// Follows one reward through both halves of the hand-over. The report alone must leave the store
// as it was; the frame after it adds the amount that belongs to the type given to the show.
TEST_P(RewardTableTest, AnEarnedRewardIsGrantedByTypeAtTheNextFrame) {
    const RewardCase& c = GetParam();
    // The key is written only when the case has a starting value, so the other cases really start
    // from a missing key.
    if (c.before) store().setInt(c.key, *c.before);
    showFor(c.rewardType);
    // The network's figures play no part in the grant.
    ASSERT_TRUE(net.earnReward("coins", 3.0));
    // A missing key reads as 0, which is why the expected value falls back to 0 here.
    EXPECT_EQ(store().getInt(c.key), c.before.value_or(0)) << "nothing is granted on the network's thread";
    frames(1);
    // The flag has to be down again even for a type that grants nothing; otherwise the stale
    // report would be taken up by a later frame.
    EXPECT_FALSE(adsState().callbackCalled->load());
    if (c.after) {
        EXPECT_EQ(store().getInt(c.key), *c.after);
    } else {
        // Both keys are checked, not just the one in the case, so a grant under the other key is
        // caught as well.
        EXPECT_FALSE(store().hasKey("TotalScore"));
        EXPECT_FALSE(store().hasKey("TotalGold"));
    }
}

// The amounts are 10000, 4000 and 5000 score for types 0, 1 and 2, and 100 gold for type 3: 250 +
// 4000 = 4250 and 20 + 100 = 120. The last two rows sit at the edge of int: INT_MAX - 99 plus 100
// would be one past the top, so the total has to stop at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Types, RewardTableTest,
    ::testing::Values(
        RewardCase{"Type0FirstScore", 0, "TotalScore", std::nullopt, 10000},
        RewardCase{"Type1AddsToScore", 1, "TotalScore", 250, 4250},
        RewardCase{"Type2FirstScore", 2, "TotalScore", std::nullopt, 5000},
        RewardCase{"Type3FirstGold", 3, "TotalGold", std::nullopt, 100},
        RewardCase{"Type3AddsToGold", 3, "TotalGold", 20, 120},
        RewardCase{"Type7GrantsNothing", 7, "TotalScore", std::nullopt, std::nullopt},
        RewardCase{"NegativeTypeGrantsNothing", -1, "TotalScore", std::nullopt, std::nullopt},
        RewardCase{"ScoreNearTheTopSaturatesInsteadOfWrapping", 0, "TotalScore", INT_MAX - 1, INT_MAX},
        RewardCase{"GoldNearTheTopSaturatesInsteadOfWrapping", 3, "TotalGold", INT_MAX - 99, INT_MAX}),
    [](const auto& p) { return std::string(p.param.name); });

// Calls the grant directly, with no show, report or frame. Since nothing has set a type, the
// manager's initial 0 decides, and the 10000 goes to the score rather than to gold.
TEST_F(AdsRewardTest, TheTypeOfTheLastShowDecidesAndDefaultsToZero) {
    Ads& ads = setUpManager();
    EXPECT_EQ(ads.rewardType, 0);
    ads.GiveRewardsMine(3);  // the argument plays no part
    EXPECT_EQ(store().getInt("TotalScore"), 10000);
    EXPECT_FALSE(store().hasKey("TotalGold"));
}

// ---------------------------------------------------------------- the hand-over

TEST_F(AdsRewardTest, TwoRewardsReportedBeforeOneFrameAreGrantedOnce) {
    setUpManager();
    net.completePendingLoads();
    adsState().instance->ShowRewardBasedVideo(0);
    ASSERT_TRUE(net.earnReward("coins", 10.0));
    // The second report finds the flag already raised and changes nothing: a flag records that a
    // reward is due, not how many.
    ASSERT_TRUE(net.earnReward("coins", 10.0));
    frames(1);
    EXPECT_EQ(store().getInt("TotalScore"), 10000);
    // A further frame shows that the second report was not kept back for later.
    frames(1);
    EXPECT_EQ(store().getInt("TotalScore"), 10000);
}

// Pins the order of clearing and granting. The flag must go down before the store is written; if
// it were cleared afterwards, the report made during the write would be wiped out and the total
// would stay at 10000.
TEST_F(AdsRewardTest, ARewardReportedWhileAGrantIsWritingIsGrantedAtTheNextFrame) {
    Ads& ads = setUpManager();
    net.completePendingLoads();
    ads.ShowRewardBasedVideo(0);
    bool reported = false;
    // The second report arrives on the network's thread while the first grant is in the store.
    store().setWriteObserver([&](std::string_view key, int) {
        // The second grant writes the same key, so without this guard each grant would report
        // another reward and the total would grow at every frame.
        if (key != "TotalScore" || reported) return;
        reported = true;
        EXPECT_TRUE(net.earnReward("coins", 10.0));
    });
    ASSERT_TRUE(net.earnReward("coins", 10.0));
    frames(1);
    EXPECT_TRUE(reported);
    // The first grant has landed, and the report made inside it must not be granted within the
    // same frame.
    EXPECT_EQ(store().getInt("TotalScore"), 10000);
    frames(1);
    EXPECT_EQ(store().getInt("TotalScore"), 20000);
    // The guard stopped a third report, so the total now stays at 20000.
    frames(1);
    EXPECT_EQ(store().getInt("TotalScore"), 20000);
    // The observer refers to a local of this test and the store belongs to the fixture, so it is
    // taken off before the local goes away.
    store().setWriteObserver({});
}

// Instance makes a manager without setting it up, so there is no rewarded ad to show. The type is
// stored all the same, and the call ends before it reaches the network, which therefore records
// nothing.
TEST_F(AdsRewardTest, ShowBeforeTheSetUpLogsNotReadyKeepsTheTypeAndGrantsNothing) {
    Ads& ads = Ads::Instance(engine);
    ads.ShowRewardBasedVideo(3);
    EXPECT_TRUE(logged("Rewarded ad is not ready yet."));
    EXPECT_EQ(ads.rewardType, 3);
    frames(1);
    EXPECT_FALSE(store().hasKey("TotalGold"));
    EXPECT_TRUE(net.calls().empty());
}

// The threaded hand-over, run under ThreadSanitizer by the test script: the network plays each
// video out on its own, reports on its own thread while the main loop runs frames, and the
// only thing the two threads share is the flag.
TEST_F(AdsRewardTest, RewardsPlayedOutOnTheNetworkThreadAreGrantedOnTheMainLoop) {
    // With both times at zero, a tick is enough to finish a load or a video, so the test is about
    // the crossing of threads and not about waiting.
    adsdk::NetworkSettings settings;
    settings.mode = adsdk::NetworkMode::Automatic;
    settings.loadLatencySeconds = 0.0;
    settings.rewardedSeconds = 0.0;
    ASSERT_TRUE(net.configure(settings));
    Ads& ads = setUpManager();
    frames(1);  // the loads complete at the first tick
    constexpr int kRounds = 20;
    // A bound on a hang, not a timing: each round normally takes a handful of frames.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The total is cumulative: after round n it must be exactly n * 100. A lost report leaves it
    // short until the time limit, and a doubled one overshoots and fails the equality below.
    for (int round = 1; round <= kRounds; ++round) {
        ASSERT_TRUE(ads.rewardBasedVideo->isLoaded()) << "round " << round;
        ads.ShowRewardBasedVideo(3);
        // The report comes from another thread, so the number of frames it takes is not fixed. The
        // loop therefore waits for the total instead of counting frames.
        while (store().getInt("TotalGold") < round * 100 && std::chrono::steady_clock::now() < giveUp)
            frames(1);
        ASSERT_EQ(store().getInt("TotalGold"), round * 100) << "round " << round;
        frames(1);  // the next rewarded ad's load completes
    }
    // Lets the network's thread deliver whatever it still has; the frames after it would turn a
    // stray report into an extra grant, which the last check would catch.
    net.waitUntilIdle();
    frames(2);
    EXPECT_EQ(store().getInt("TotalGold"), kRounds * 100);
}

// ---------------------------------------------------------------- handlers and their log lines

TEST_F(AdsRewardTest, EachEventOfTheRewardedAdWritesItsLine) {
    Ads& ads = setUpManager();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> lines;
    };
    // The steps depend on each other and must run in this order. The last one fails to show
    // because the first show already put a new rewarded ad in the manager's field, and nothing has
    // completed that ad's load.
    const std::vector<Step> steps{
        {"load", [&] { net.completePendingLoads(); }, {"HandleRewardedAdLoaded event received"}},
        {"show", [&] { ads.ShowRewardBasedVideo(1); }, {"HandleRewardedAdOpening event received"}},
        {"reward",
         [&] { net.earnReward("coins", 10.0); },
         {"HandleRewardedAdRewarded event received for 10 coins"}},
        {"close", [&] { net.closeFullScreen(); }, {"HandleRewardedAdClosed event received"}},
        {"show unloaded",
         [&] { ads.ShowRewardBasedVideo(1); },
         {"HandleRewardedAdFailedToShow event received with message: The rewarded ad is not loaded yet."}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Remembers where the log stood, so that each step is compared only with the lines it
        // added itself.
        const std::size_t mark = logLines().size();
        step.act();
        std::vector<std::string> handlerLines;
        const std::vector<std::string> all = logLines();
        // Other parts may log during a step too; only lines starting with "Handle" are compared,
        // and their number and order must match exactly.
        for (std::size_t i = mark; i < all.size(); ++i)
            if (all[i].starts_with("Handle")) handlerLines.push_back(all[i]);
        EXPECT_EQ(handlerLines, step.lines);
    }
}

struct AmountCase {
    double amount;
    const char* type;
    const char* line;
};

class RewardLineTest : public AdsTest, public ::testing::WithParamInterface<AmountCase> {};

// The amount and type reach the log line as the network reported them. No frame is run, so the
// line has to be written by the report itself and not by the later grant.
TEST_P(RewardLineTest, TheAmountIsWrittenInItsShortestDecimalForm) {
    const AmountCase& c = GetParam();
    Ads& ads = setUpManager();
    net.completePendingLoads();
    ads.ShowRewardBasedVideo(0);
    ASSERT_TRUE(net.earnReward(c.type, c.amount));
    EXPECT_TRUE(logged(c.line)) << "expected: " << c.line;
}

// 0.1 must not appear with trailing zeros, nor 1e6 in exponent form. An empty type still leaves
// the space after the amount.
INSTANTIATE_TEST_SUITE_P(
    Amounts, RewardLineTest,
    ::testing::Values(AmountCase{10.0, "coins", "HandleRewardedAdRewarded event received for 10 coins"},
                      AmountCase{2.5, "gems", "HandleRewardedAdRewarded event received for 2.5 gems"},
                      AmountCase{0.1, "coins", "HandleRewardedAdRewarded event received for 0.1 coins"},
                      AmountCase{1e6, "coins", "HandleRewardedAdRewarded event received for 1000000 coins"},
                      AmountCase{0.0, "", "HandleRewardedAdRewarded event received for 0 "}));

// ---------------------------------------------------------------- lifetimes

TEST_F(AdsRewardTest, AReplacedRewardedAdPlaysOnReportsAndIsReleasedWhenItCloses) {
    Ads& ads = setUpManager();
    net.completePendingLoads();
    // A weak pointer watches the ad without keeping it alive. A shared one held here would make
    // the expiry check below fail.
    std::weak_ptr<adsdk::RewardedAd> shown = ads.rewardBasedVideo;
    ads.ShowRewardBasedVideo(2);
    EXPECT_NE(ads.rewardBasedVideo, shown.lock()) << "a new rewarded ad is requested at once";
    // The manager now holds the new ad, so the one on screen lives on only because the network
    // keeps it until it closes.
    EXPECT_FALSE(shown.expired());
    ASSERT_TRUE(net.earnReward("coins", 1.0));
    ASSERT_TRUE(net.closeFullScreen());
    EXPECT_TRUE(shown.expired());
    // The ad is gone, but the flag and the type outlive it, so type 2 still brings its 5000.
    frames(1);
    EXPECT_EQ(store().getInt("TotalScore"), 5000);
}

// The rewarded ad's handlers can run after the manager has been freed, so they must not reach into
// it. They may only log and raise the flag.
TEST_F(AdsRewardTest, ARewardReportedAfterTheManagerIsGoneIsLoggedAndTouchesNothingElse) {
    Ads& ads = setUpManager();
    net.completePendingLoads();
    ads.ShowRewardBasedVideo(0);
    engine.destroy(ads.gameObject());
    frames(1);  // frees the manager
    ASSERT_EQ(adsState().instance, nullptr);
    ASSERT_TRUE(net.earnReward("coins", 10.0));
    ASSERT_TRUE(net.closeFullScreen());
    EXPECT_TRUE(logged("HandleRewardedAdRewarded event received for 10 coins"));
    EXPECT_TRUE(logged("HandleRewardedAdClosed event received"));
    // The flag stays up because no manager is left to take it down at a frame and grant the
    // reward.
    EXPECT_TRUE(adsState().callbackCalled->load());
    EXPECT_FALSE(store().hasKey("TotalScore"));
}

}  // namespace
}  // namespace hr::test
