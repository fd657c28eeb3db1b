/*
 * Checks the events a rewarded ad reports, in which order and on which thread, as the test loads,
 * shows, rewards and closes it through net. Load, opening and failed-to-show events arrive on the
 * test's main thread, while rewards and closes arrive on the network's SDK thread. The calls that
 * trigger those wait for the handlers, so a test can read the recorded events straight afterwards.
 * Further cases cover shows that cannot succeed, an ad replaced while on screen, and a handler
 * that calls back into net.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/adsdk/rewarded_ad.h"
#include "tests/adsdk/adsdk_fixture.h"

namespace hr::adsdk {
namespace {

using RewardedTest = testing::AdSdkTest;

// The load completes before any watch is attached, so tests starting here never see a "loaded"
// event in their lists.
std::shared_ptr<RewardedAd> loadedRewarded(Network& net) {
    auto ad = RewardedAd::create("rewarded-unit", net);
    ad->loadAd(AdRequest{});
    net.completePendingLoads();
    return ad;
}

TEST_F(RewardedTest, EventsComeInOrderRewardAndCloseOnTheSdkThread) {
    auto ad = RewardedAd::create("rewarded-unit", net);
    watch(*ad);
    ad->loadAd(AdRequest{});
    net.completePendingLoads();
    ad->show();
    EXPECT_TRUE(net.earnReward("coins", 10.0));
    EXPECT_TRUE(net.closeFullScreen());

    const std::vector<std::string> expected{"loaded", "opening", "earned reward", "closed"};
    EXPECT_EQ(eventNames(), expected);
    const auto seen = events();
    // Fatal on a mismatch, because the lines below index up to seen[3].
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].thread, mainThread);
    EXPECT_EQ(seen[1].thread, mainThread);
    EXPECT_NE(seen[2].thread, mainThread);
    EXPECT_EQ(seen[2].thread, net.sdkThreadId());
    // The detail is the reward type, a space and the amount as std::to_string writes it, with six
    // decimals: "coins 10.000000".
    EXPECT_EQ(seen[2].detail, "coins " + std::to_string(10.0));
    EXPECT_EQ(seen[3].thread, net.sdkThreadId());
}

TEST_F(RewardedTest, EarnRewardReturnsOnlyAfterTheHandlerReturned) {
    auto ad = loadedRewarded(net);
    // Atomic because the handler writes it on the SDK thread, and the wait that would otherwise
    // order the write before the read is the very thing tested.
    std::atomic<bool> handlerDone{false};
    ad->onUserEarnedReward.subscribe([&](const Reward&) {
        // Give a caller that does not wait every chance to run ahead.
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        handlerDone = true;
    });
    ad->show();
    ASSERT_TRUE(net.earnReward("gems", 2.5));
    EXPECT_TRUE(handlerDone.load());
}

TEST_F(RewardedTest, EarnRewardWithNothingOnScreenReportsNothing) {
    auto ad = loadedRewarded(net);
    watch(*ad);
    EXPECT_FALSE(net.earnReward("coins", 10.0));
    EXPECT_TRUE(events().empty());
}

// ShownAndClosed stands for an ad that is used up: it did load, but its one show is spent.
enum class Before { NotRequested, Loading, ShownAndClosed };

struct FailedShowCase {
    const char* name;
    Before before;
};

class RewardedFailedShowTest : public testing::AdSdkTest,
                               public ::testing::WithParamInterface<FailedShowCase> {};

TEST_P(RewardedFailedShowTest, ReportsFailedToShowWithAMessage) {
    auto ad = RewardedAd::create("rewarded-unit", net);
    if (GetParam().before != Before::NotRequested) ad->loadAd(AdRequest{});
    if (GetParam().before == Before::ShownAndClosed) {
        net.completePendingLoads();
        ad->show();
        net.closeFullScreen();
    }
    // Watched only now, so the "opening" and "closed" of the earlier show stay out of the list and
    // the single event is the refused show's.
    watch(*ad);
    ad->show();

    const auto seen = events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "failed to show");
    EXPECT_EQ(seen[0].thread, mainThread);
    EXPECT_FALSE(seen[0].detail.empty());
    EXPECT_FALSE(net.fullScreen().has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedFailedShowTest,
                         ::testing::Values(FailedShowCase{"neverLoaded", Before::NotRequested},
                                           FailedShowCase{"stillLoading", Before::Loading},
                                           FailedShowCase{"alreadyShown", Before::ShownAndClosed}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RewardedTest, ReplacedWhileShownStillReportsAndIsReleasedAfterClose) {
    auto held = loadedRewarded(net);
    // Only the first ad is watched, so every event listed at the end comes from it and none from
    // the replacement.
    watch(*held);
    held->show();
    const std::weak_ptr<RewardedAd> shown = held;

    // What the ad manager does right after the show: a new rewarded ad takes the old one's place.
    held = RewardedAd::create("rewarded-unit", net);
    held->loadAd(AdRequest{});

    ASSERT_FALSE(shown.expired());
    EXPECT_EQ(net.fullScreen()->kind, AdKind::Rewarded);
    // The test no longer holds the shown ad, yet its handlers must still run for the reward and
    // the close.
    EXPECT_TRUE(net.earnReward("coins", 10.0));
    EXPECT_TRUE(net.closeFullScreen());
    EXPECT_TRUE(shown.expired());

    const std::vector<std::string> expected{"opening", "earned reward", "closed"};
    EXPECT_EQ(eventNames(), expected);
}

TEST_F(RewardedTest, HandlerOnTheSdkThreadMayCallTheNetwork) {
    auto ad = loadedRewarded(net);
    // A plain bool is enough here: earnReward returns after the handler has, so the write is
    // finished before the read.
    bool nested = false;
    // Only "outer" reports again; the nested "inner" reward reaches this same handler, fails the
    // comparison and ends the recursion.
    ad->onUserEarnedReward.subscribe([&](const Reward& reward) {
        // A second report from inside a handler runs inline instead of waiting for itself.
        if (reward.type == "outer") nested = net.earnReward("inner", 1.0);
    });
    watch(*ad);
    ad->show();
    ASSERT_TRUE(net.earnReward("outer", 1.0));
    EXPECT_TRUE(nested);
    // One "earned reward" for outer and one for inner; the ad is never closed, so no "closed"
    // follows.
    const std::vector<std::string> expected{"opening", "earned reward", "earned reward"};
    EXPECT_EQ(eventNames(), expected);
}

}  // namespace
}  // namespace hr::adsdk
