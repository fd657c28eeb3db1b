// Automatic mode: the main loop's tick drives loads and the rewarded countdown.

#include <gtest/gtest.h>

#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/rewarded_ad.h"
#include "tests/adsdk/adsdk_fixture.h"

namespace hr::adsdk {
namespace {

// The two durations and the tick lengths used below are exact in binary, so their sums meet the
// limits exactly and no tolerance is needed.
class AutomaticTest : public testing::AdSdkTest {
  protected:
    void SetUp() override {
        AdSdkTest::SetUp();
        NetworkSettings s;
        s.mode = NetworkMode::Automatic;
        s.loadLatencySeconds = 0.5;
        s.rewardedSeconds = 5.0;
        ASSERT_TRUE(net.configure(s));
    }
};

TEST_F(AutomaticTest, LoadsCompleteAfterTheLatency) {
    auto banner = BannerView::create("banner-unit", AdSize::banner(), AdPosition::Top, net);
    auto rewarded = RewardedAd::create("rewarded-unit", net);
    watch(*rewarded);
    banner->loadAd(AdRequest{});
    rewarded->loadAd(AdRequest{});

    // Half the latency: the banner is already listed as visible, but not yet as loaded.
    net.tick(0.25);
    EXPECT_FALSE(net.bannersOnScreen().at(0).loaded);
    EXPECT_TRUE(events().empty());
    // Neither an empty nor a negative tick may move the clock. If the negative one counted, the
    // next 0.25 would no longer complete the loads.
    net.tick(0.0);
    net.tick(-1.0);
    EXPECT_EQ(net.pendingLoadCount(), 2);

    net.tick(0.25);
    EXPECT_TRUE(net.bannersOnScreen().at(0).loaded);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].name, "loaded");
    // Load events arrive on the thread that calls tick, unlike the reward and the close.
    EXPECT_EQ(events()[0].thread, mainThread);
}

TEST_F(AutomaticTest, RewardedCountsDownThenRewardAndCloseArriveOnTheSdkThread) {
    auto held = RewardedAd::create("rewarded-unit", net);
    watch(*held);
    held->loadAd(AdRequest{});
    net.tick(0.5);
    held->show();
    const std::weak_ptr<RewardedAd> shown = held;
    // With the test's own reference gone, only the network keeps the ad alive, and the weak
    // pointer shows when it lets go.
    held.reset();

    net.tick(4.75);
    auto screen = net.fullScreen();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->kind, AdKind::Rewarded);
    EXPECT_DOUBLE_EQ(screen->secondsLeft, 0.25);
    EXPECT_FALSE(screen->canClose);
    // Gives a reward sent too early the time to arrive, so that the comparison below would see it.
    net.waitUntilIdle();
    const std::vector<std::string> playing{"loaded", "opening"};
    EXPECT_EQ(eventNames(), playing);

    net.tick(0.25);
    EXPECT_FALSE(net.fullScreen().has_value());
    // The tick ends the video, but the reward and the close are delivered on the other thread, so
    // the list is complete only after this wait.
    net.waitUntilIdle();
    const std::vector<std::string> finished{"loaded", "opening", "earned reward", "closed"};
    EXPECT_EQ(eventNames(), finished);
    const auto seen = events();
    EXPECT_EQ(seen[2].thread, net.sdkThreadId());
    EXPECT_NE(seen[2].thread, mainThread);
    EXPECT_EQ(seen[2].detail, "coins " + std::to_string(10.0));
    EXPECT_EQ(seen[3].thread, net.sdkThreadId());
    EXPECT_TRUE(shown.expired()) << "the network lets go of the ad once it has closed";
}

}  // namespace
}  // namespace hr::adsdk
