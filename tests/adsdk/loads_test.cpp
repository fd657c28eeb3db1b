// Manual mode: loads wait for the test's hand and fill by the network's rules.

#include <gtest/gtest.h>

#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial_ad.h"
#include "platform/adsdk/rewarded_ad.h"
#include "tests/adsdk/adsdk_fixture.h"

namespace hr::adsdk {
namespace {

using LoadsTest = testing::AdSdkTest;

TEST_F(LoadsTest, LoadsStayPendingUntilCompletedOrFailed) {
    auto banner = BannerView::create("banner-unit", AdSize::banner(), AdPosition::Top, net);
    auto inter = InterstitialAd::create("inter-unit", net);
    banner->loadAd(AdRequest{});
    inter->loadAd(AdRequest{});

    // Manual mode: time passing does nothing.
    net.tick(60.0);
    EXPECT_EQ(net.pendingLoadCount(), 2);
    EXPECT_EQ(net.ad(banner->adId())->loadState, LoadState::Loading);
    EXPECT_FALSE(inter->isLoaded());

    EXPECT_EQ(net.completePendingLoads(), 2);
    EXPECT_EQ(net.pendingLoadCount(), 0);
    EXPECT_EQ(net.ad(banner->adId())->loadState, LoadState::Loaded);
    EXPECT_TRUE(inter->isLoaded());

    // A new request on a loaded ad drops the loaded state at once, before the new load has an
    // outcome.
    inter->loadAd(AdRequest{});
    EXPECT_FALSE(inter->isLoaded());
    // Only the interstitial's second load is pending, as the banner's was completed above, hence
    // 1.
    EXPECT_EQ(net.failPendingLoads(), 1);
    EXPECT_EQ(net.ad(inter->adId())->loadState, LoadState::Failed);
    // A failed load has left the queue, so there is nothing to complete and the count is 0.
    EXPECT_EQ(net.completePendingLoads(), 0);
}

// One rewarded load: expectLoaded needs both fill switched on and a unit id that is not empty.
struct FillCase {
    const char* name;
    std::string adUnitId;
    bool fill;
    bool expectLoaded;
};

class FillTest : public testing::AdSdkTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, RewardedLoadReportsOutcome) {
    const FillCase& c = GetParam();
    net.setFill(c.fill);
    auto ad = RewardedAd::create(c.adUnitId, net);
    watch(*ad);
    ad->loadAd(AdRequest{});
    // loadAd itself reports nothing; the outcome event arrives during completePendingLoads, so
    // watch has to be attached before that call.
    EXPECT_TRUE(events().empty());
    net.completePendingLoads();

    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].name, c.expectLoaded ? "loaded" : "failed to load");
    EXPECT_EQ(events()[0].thread, mainThread);
    EXPECT_EQ(ad->isLoaded(), c.expectLoaded);
    if (!c.expectLoaded) {
        // A failure must carry some text, but its wording is left open so that it can change
        // without breaking the test.
        EXPECT_FALSE(events()[0].detail.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FillTest,
                         ::testing::Values(FillCase{"fills", "rewarded-unit", true, true},
                                           FillCase{"fillOff", "rewarded-unit", false, false},
                                           FillCase{"emptyUnitNeverFills", "", true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoadsTest, FillOffAppliesToLoadsAlreadyPending) {
    auto inter = InterstitialAd::create("inter-unit", net);
    inter->loadAd(AdRequest{});
    // Switched off after the request was made: fill is decided when the load completes, not when
    // loadAd is called.
    net.setFill(false);
    net.completePendingLoads();
    EXPECT_FALSE(inter->isLoaded());
}

// Runs the same seeded settings on two separate networks and compares the outcomes load by load.
TEST_F(LoadsTest, FillRateIsRepeatableForASeed) {
    auto run = [](Network& n) {
        NetworkSettings s;
        s.fillRate = 0.5;
        s.seed = 42;
        EXPECT_TRUE(n.configure(s));
        std::vector<bool> filled;
        // Each load is completed before the next is requested, so entry i is the outcome of
        // request i and the two runs line up.
        for (int i = 0; i < 32; ++i) {
            auto ad = InterstitialAd::create("inter-unit", n);
            ad->loadAd(AdRequest{});
            n.completePendingLoads();
            filled.push_back(ad->isLoaded());
        }
        return filled;
    };
    Network other;
    const std::vector<bool> first = run(net);
    EXPECT_EQ(run(other), first);
    // Two runs that always fill, or never do, would also be equal, so both outcomes must occur. At
    // an even chance, 32 equal outcomes in a row come up about once in two billion runs.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

// The bad fill rate must take the rest of the settings down with it: a configure that stored
// fields one by one before checking could leave the 3 second latency behind.
TEST_F(LoadsTest, OutOfRangeSettingsAreRefusedWhole) {
    const NetworkSettings before = net.settings();
    NetworkSettings bad;
    bad.fillRate = 1.5;
    bad.loadLatencySeconds = 3.0;
    EXPECT_FALSE(net.configure(bad));
    EXPECT_EQ(net.settings().fillRate, before.fillRate);
    EXPECT_EQ(net.settings().loadLatencySeconds, before.loadLatencySeconds);
}

}  // namespace
}  // namespace hr::adsdk
