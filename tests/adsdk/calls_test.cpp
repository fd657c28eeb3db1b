// What the network records of the calls it gets, and what destroy leaves of an ad.

#include <gtest/gtest.h>

#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial_ad.h"
#include "platform/adsdk/mobile_ads.h"
#include "platform/adsdk/rewarded_ad.h"
#include "tests/adsdk/adsdk_fixture.h"

namespace hr::adsdk {
namespace {

using CallsTest = testing::AdSdkTest;

// A call record without its ad number, so that expected lists can be written down without knowing
// the numbers in advance.
struct Row {
    std::string call;
    std::string adUnitId;
    std::string details;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rows(const std::vector<CallRecord>& records) {
    std::vector<Row> out;
    for (const CallRecord& r : records) out.push_back({r.call, r.adUnitId, r.details});
    return out;
}

// GoogleTest finds this through the argument's namespace and uses it to print rows readably when a
// comparison fails.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.call << " '" << row.adUnitId << "' " << row.details;
}

// Runs through calls of each ad kind and compares both the network's own list and the observer's
// copy with one expected list, so the two must agree in content and order.
TEST_F(CallsTest, RecordsEveryCallInOrderAndTellsTheObserver) {
    std::vector<CallRecord> observed;
    net.setObserver([&](const CallRecord& r) { observed.push_back(r); });

    bool initialised = false;
    MobileAds::setRequestConfiguration(RequestConfiguration{}, net);
    MobileAds::initialize([&](const InitializationStatus& status) { initialised = status.ready; }, net);
    auto banner = BannerView::create("banner-unit", AdSize::banner(), AdPosition::Top, net);
    auto adaptive = BannerView::create("banner-unit", AdSize::anchoredAdaptive(1280, Orientation::Landscape),
                                       AdPosition::Top, net);
    banner->loadAd(AdRequest{});
    banner->hide();
    auto inter = InterstitialAd::create("inter-unit", net);
    // Even a query is recorded, with its answer as the details.
    inter->isLoaded();
    // An interstitial that is not loaded only leaves a record, whereas the rewarded ad's record
    // also carries its failure message.
    inter->show();
    auto rewarded = RewardedAd::create("rewarded-unit", net);
    rewarded->show();

    const std::vector<Row> expected{
        {"MobileAds.setRequestConfiguration", "", "no settings"},
        {"MobileAds.initialize", "", ""},
        {"BannerView.create", "banner-unit", "320x50 top"},
        {"BannerView.create", "banner-unit", "adaptive 1280x90 landscape top"},
        {"BannerView.loadAd", "banner-unit", ""},
        {"BannerView.hide", "banner-unit", ""},
        {"InterstitialAd.create", "inter-unit", ""},
        {"InterstitialAd.isLoaded", "inter-unit", "false"},
        {"InterstitialAd.show", "inter-unit", "not loaded"},
        {"RewardedAd.create", "rewarded-unit", ""},
        {"RewardedAd.show", "rewarded-unit", "failed: The rewarded ad is not loaded yet."},
    };
    EXPECT_EQ(rows(net.calls()), expected);
    EXPECT_EQ(rows(observed), expected);
    // The first two records belong to MobileAds, so index 2 is the creation of the first banner.
    EXPECT_EQ(net.calls()[2].adId, banner->adId());
    // Both views use the same unit, so only the ad number tells them apart.
    EXPECT_NE(banner->adId(), adaptive->adId());
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(net.isInitialized());
    ASSERT_TRUE(net.requestConfiguration().has_value());
    EXPECT_FALSE(net.requestConfiguration()->hasSettings());
}

TEST_F(CallsTest, DestroyedBannerIgnoresLaterCalls) {
    auto banner = BannerView::create("banner-unit", AdSize::banner(), AdPosition::Top, net);
    banner->loadAd(AdRequest{});
    banner->destroy();
    EXPECT_EQ(net.pendingLoadCount(), 0) << "destroy drops the pending load";

    // Drops the records made so far, so that the final count covers just the four calls made after
    // the destroy.
    net.clearCalls();
    banner->show();
    banner->loadAd(AdRequest{});
    banner->hide();
    banner->destroy();

    EXPECT_TRUE(net.bannersOnScreen().empty());
    EXPECT_EQ(net.pendingLoadCount(), 0);
    // The network keeps its entry for a destroyed ad, so its state can still be looked up by
    // number.
    const AdInfo info = *net.ad(banner->adId());
    EXPECT_TRUE(info.destroyed);
    EXPECT_FALSE(info.shown);
    for (const CallRecord& r : net.calls()) EXPECT_EQ(r.details, "ignored: destroyed") << r.call;
    // Without this count the loop above would also pass on an empty list.
    EXPECT_EQ(net.calls().size(), 4u);
}

// The load completes before the destroy, so the interstitial was ready to show and the false
// answer afterwards is the work of destroy alone. A new load request must not be queued either.
TEST_F(CallsTest, DestroyedInterstitialNeverLoadsOrShows) {
    auto inter = InterstitialAd::create("inter-unit", net);
    inter->loadAd(AdRequest{});
    net.completePendingLoads();
    inter->destroy();
    EXPECT_FALSE(inter->isLoaded());
    inter->show();
    inter->loadAd(AdRequest{});
    EXPECT_FALSE(net.fullScreen().has_value());
    EXPECT_EQ(net.pendingLoadCount(), 0);
}

TEST_F(CallsTest, NewBannerAppearsOnceLoadedUnlessHidden) {
    auto shownView = BannerView::create("a", AdSize::banner(), AdPosition::Top, net);
    auto hiddenView = BannerView::create("b", AdSize::banner(), AdPosition::Bottom, net);
    // Hidden before its load is even requested: completing the load must not bring it up.
    hiddenView->hide();
    shownView->loadAd(AdRequest{});
    hiddenView->loadAd(AdRequest{});
    net.completePendingLoads();
    auto banners = net.bannersOnScreen();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, "a");

    // The ad is already loaded, so show puts it on screen without another request.
    hiddenView->show();
    shownView->hide();
    banners = net.bannersOnScreen();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, "b");
}

TEST_F(CallsTest, AdsOutlivingTheirNetworkIgnoreCalls) {
    std::shared_ptr<InterstitialAd> inter;
    std::shared_ptr<RewardedAd> shownRewarded;
    std::weak_ptr<RewardedAd> rewardedOnScreen;
    {
        // Declared before the rewarded ad, so it is destroyed after it. By then the test's own
        // reference is gone, and the network's is the last one to be released.
        Network local;
        inter = InterstitialAd::create("inter-unit", local);
        auto rewarded = RewardedAd::create("rewarded-unit", local);
        rewarded->loadAd(AdRequest{});
        local.completePendingLoads();
        rewarded->show();
        rewardedOnScreen = rewarded;
    }
    EXPECT_TRUE(rewardedOnScreen.expired()) << "the network released the ad it had on screen";
    // The ad's network no longer exists at this point, so the call must find that out and do
    // nothing.
    inter->loadAd(AdRequest{});
    EXPECT_FALSE(inter->isLoaded());
    // Destroys the ad here, so that its teardown without a network is exercised as well.
    inter.reset();
}

// After a reset the network no longer knows the ad. Unlike a call on a destroyed ad, the show is
// not even recorded, and the earlier create has gone from the list too.
TEST_F(CallsTest, ResetForgetsAdsStillHeld) {
    auto banner = BannerView::create("banner-unit", AdSize::banner(), AdPosition::Top, net);
    net.reset();
    banner->show();
    EXPECT_TRUE(net.calls().empty());
    EXPECT_TRUE(net.ads().empty());
    EXPECT_TRUE(net.bannersOnScreen().empty());
}

// Both networks number their first ad 1, so a number means something only within its own network.
// State shared between the two would show up here as a call, load or banner on the wrong side.
TEST_F(CallsTest, TwoNetworksKeepTheirAdsCallsAndScreensApart) {
    Network other;
    auto here = BannerView::create("here-unit", AdSize::banner(), AdPosition::Top, net);
    auto there = BannerView::create("there-unit", AdSize::banner(), AdPosition::Top, other);
    EXPECT_EQ(here->adId(), 1) << "each network numbers its ads from 1";
    EXPECT_EQ(there->adId(), 1);
    there->loadAd(AdRequest{});
    here->hide();
    EXPECT_EQ(net.pendingLoadCount(), 0);
    // Returns how many loads it completed: the one requested here and none from the first network.
    EXPECT_EQ(other.completePendingLoads(), 1);

    EXPECT_EQ(rows(net.calls()), (std::vector<Row>{{"BannerView.create", "here-unit", "320x50 top"},
                                                   {"BannerView.hide", "here-unit", ""}}));
    EXPECT_EQ(rows(other.calls()), (std::vector<Row>{{"BannerView.create", "there-unit", "320x50 top"},
                                                     {"BannerView.loadAd", "there-unit", ""}}));
    EXPECT_TRUE(net.bannersOnScreen().empty());
    ASSERT_EQ(other.bannersOnScreen().size(), 1u);
    EXPECT_EQ(other.bannersOnScreen().front().adUnitId, "there-unit");

    // A reset of one leaves the other's ads working.
    other.reset();
    // The banner was hidden and never loaded; show alone is enough to list it again.
    here->show();
    ASSERT_EQ(net.bannersOnScreen().size(), 1u);
    EXPECT_EQ(net.bannersOnScreen().front().adUnitId, "here-unit");
}

}  // namespace
}  // namespace hr::adsdk
