// The ad placement surface: the remove-ads gate, banner shows and hides, destroys and the
// interstitial show.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ads/ads_fixture.h"

namespace hr::test {
namespace {

using AdsPlacementTest = AdsTest;

// ---------------------------------------------------------------- the remove-ads gate

struct GateCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::optional<int> removeAds;  ///< nullopt: the key is missing
    bool adsShown;
};

class RemoveAdsGateTest : public AdsTest, public ::testing::WithParamInterface<GateCase> {};

// The hides run before the shows on purpose: with ads off the views are then already hidden, so
// one found on screen afterwards can only come from a show that got past the gate.
TEST_P(RemoveAdsGateTest, ShowsPassOnlyAtZeroHidesAlwaysHideRewardedIsNotGated) {
    const GateCase& c = GetParam();
    Ads& ads = setUpManager();
    // An interstitial is shown only once loaded; without this the cases with ads on would find no
    // full screen ad.
    net.completePendingLoads();
    if (c.removeAds) store().setInt("RemoveAds", *c.removeAds);
    // New banner views are visible, so every hide has something to hide.
    ASSERT_EQ(bannersShown(ads).size(), kBannerKinds.size());

    for (const BannerKindCase& kind : kBannerKinds) {
        (ads.*kind.hide)();
        EXPECT_FALSE(onScreen(ads.*kind.field)) << kind.name << " still shown after its hide";
    }
    for (const BannerKindCase& kind : kBannerKinds) {
        (ads.*kind.show)();
        EXPECT_EQ(onScreen(ads.*kind.field), c.adsShown) << kind.name;
    }

    // Holding the old ad keeps its address in use, so a replacement cannot compare equal by
    // reusing the memory.
    const auto held = ads.interstitial;
    ads.ShowInterstitial();
    EXPECT_EQ(net.fullScreen().has_value(), c.adsShown);
    EXPECT_EQ(ads.interstitial != held, c.adsShown) << "a new interstitial is requested only when ads are on";
    // Takes the interstitial off the screen in the cases with ads on, so that the full screen ad
    // read below can only be the rewarded one. With ads off nothing is open, hence the ignored
    // result.
    net.closeFullScreen();

    ads.ShowRewardBasedVideo(0);
    const auto full = net.fullScreen();
    ASSERT_TRUE(full.has_value()) << "the rewarded video is shown whatever the flag says";
    EXPECT_EQ(full->kind, adsdk::AdKind::Rewarded);
}

// Only a missing key or 0 lets the shows pass: 2 and -1 block as 1 does, so a gate written as `==
// 1` or `> 0` would fail here.
INSTANTIATE_TEST_SUITE_P(Flags, RemoveAdsGateTest,
                         ::testing::Values(GateCase{"missing", std::nullopt, true}, GateCase{"zero", 0, true},
                                           GateCase{"one", 1, false}, GateCase{"two", 2, false},
                                           GateCase{"negative", -1, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The manager is set up once and not again between steps, so going back to 0 must bring the ads
// back within the same run.
TEST_F(AdsPlacementTest, AChangedFlagTakesEffectAtTheNextCall) {
    Ads& ads = setUpManager();
    net.completePendingLoads();
    struct Step {
        int removeAds;
        bool smallShown;
        bool interstitialRequested;
    };
    const std::vector<Step> steps{{0, true, true}, {1, false, false}, {3, false, false}, {0, true, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE("RemoveAds " + std::to_string(step.removeAds));
        // Without this hide, a banner left on screen by the step before would make a blocked show
        // look as if it had passed.
        ads.HideSmallBanner();
        store().setInt("RemoveAds", step.removeAds);
        ads.ShowSmallBanner();
        EXPECT_EQ(onScreen(ads.bannerView), step.smallShown);
        // Loads are completed only once, so in the last step the held interstitial is still
        // loading. It is replaced all the same, which is why the request is checked and not the
        // screen.
        const auto held = ads.interstitial;
        ads.ShowInterstitial();
        EXPECT_EQ(ads.interstitial != held, step.interstitialRequested);
        net.closeFullScreen();
    }
}

// ---------------------------------------------------------------- absent and present views

TEST_F(AdsPlacementTest, BeforeTheSetUpEveryOperationDoesNothing) {
    // Fetching the manager does not initialise it: no ad exists yet for the operations to act on.
    Ads& ads = Ads::Instance(engine);
    const std::vector<void (Ads::*)()> operations{
        &Ads::ShowSmallBanner,          &Ads::HideSmallBanner,     &Ads::ShowAdaptiveBanner,
        &Ads::HideAdaptiveBanner,       &Ads::ShowSmartBanner,     &Ads::HideSmartBanner,
        &Ads::ShowRectangleBanner,      &Ads::HideRectangleBanner, &Ads::ShowSmallRectangleBanner,
        &Ads::HideSmallRectangleBanner, &Ads::HideAllAds,          &Ads::DestroyAdmobBannerTop,
        &Ads::DestroyAdmobRectangle,    &Ads::ShowInterstitial,    &Ads::HideInterstitial,
        &Ads::DestroyInterstitial,
    };
    for (auto operation : operations) (ads.*operation)();
    EXPECT_TRUE(net.calls().empty());
    EXPECT_TRUE(net.ads().empty());
    // The check answers true even while the network holds no ad.
    EXPECT_TRUE(ads.CheckRewardedVideo());
}

TEST_F(AdsPlacementTest, EachShowAndHideMovesOnlyItsOwnKind) {
    Ads& ads = setUpManager();
    // New views start visible; hiding them first lets the exact list comparison below catch a show
    // that also moves a second kind.
    ads.HideAllAds();
    for (const BannerKindCase& kind : kBannerKinds) {
        SCOPED_TRACE(kind.name);
        (ads.*kind.show)();
        EXPECT_EQ(bannersShown(ads), std::vector<std::string>{kind.name});
        (ads.*kind.hide)();
        EXPECT_TRUE(bannersShown(ads).empty());
    }
}

TEST_F(AdsPlacementTest, HideAllAdsHidesSmartSmallAdaptiveRectangleSmallRectangleInThatOrder) {
    Ads& ads = setUpManager();
    // The set-up has already made calls, so the count so far is the index at which the calls of
    // the hide begin.
    const std::size_t mark = net.calls().size();
    ads.HideAllAds();
    std::vector<int> hidden;
    for (const adsdk::CallRecord& call : callsSince(mark)) {
        EXPECT_EQ(call.call, "BannerView.hide");
        hidden.push_back(call.adId);
    }
    // This order is not that of `kBannerKinds`, which starts with small and adaptive, so the ids
    // are listed by hand.
    const std::vector<int> expected{ads.TopadaptivebannerView->adId(), ads.bannerView->adId(),
                                    ads.adaptivebannerView->adId(), ads.rectBannerView->adId(),
                                    ads.rectsmallBannerView->adId()};
    EXPECT_EQ(hidden, expected);
    EXPECT_TRUE(bannersShown(ads).empty());
}

TEST_F(AdsPlacementTest, HideInterstitialNeverCallsTheNetwork) {
    Ads& ads = setUpManager();
    net.completePendingLoads();
    const std::size_t mark = net.calls().size();
    ads.HideInterstitial();
    EXPECT_TRUE(callsSince(mark).empty());
    // The hide does not use up the ad: it stays loaded for a later show.
    EXPECT_TRUE(ads.interstitial->isLoaded());
}

// ---------------------------------------------------------------- destroys

struct DestroyCase {
    const char* name;
    void (Ads::*destroy)();
    std::shared_ptr<adsdk::BannerView> Ads::*field;
    void (Ads::*show)();
    void (Ads::*hide)();
};

class BannerDestroyTest : public AdsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(BannerDestroyTest, TheKindShowsNothingForTheRestOfTheRunOthersKeepWorking) {
    const DestroyCase& c = GetParam();
    Ads& ads = setUpManager();
    net.completePendingLoads();
    (ads.*c.destroy)();
    // The manager still holds the destroyed view, so the network still knows its id; a released ad
    // would give an empty result.
    const auto destroyed = info(ads.*c.field);
    ASSERT_TRUE(destroyed.has_value());
    EXPECT_TRUE(destroyed->destroyed);
    (ads.*c.show)();
    // A show neither revives the view nor puts a new one in its field, and the hide and second
    // show below change nothing about that.
    EXPECT_FALSE(onScreen(ads.*c.field));
    (ads.*c.hide)();
    (ads.*c.show)();
    EXPECT_FALSE(onScreen(ads.*c.field));

    // Hidden first, so that each remaining kind must be brought up by its own show and not by its
    // initial visibility.
    ads.HideAllAds();
    for (const BannerKindCase& kind : kBannerKinds) {
        // The kinds are matched by member pointer because the two tables name them differently
        // ("Top" here is "small" there).
        if (kind.field == c.field) continue;
        (ads.*kind.show)();
        EXPECT_TRUE(onScreen(ads.*kind.field)) << kind.name;
    }
}

// "Top" destroys `bannerView`, the small banner, and not `TopadaptivebannerView`, which belongs to
// the smart one.
INSTANTIATE_TEST_SUITE_P(Views, BannerDestroyTest,
                         ::testing::Values(DestroyCase{"Top", &Ads::DestroyAdmobBannerTop, &Ads::bannerView,
                                                       &Ads::ShowSmallBanner, &Ads::HideSmallBanner},
                                           DestroyCase{"Rectangle", &Ads::DestroyAdmobRectangle,
                                                       &Ads::rectBannerView, &Ads::ShowRectangleBanner,
                                                       &Ads::HideRectangleBanner}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsPlacementTest, ADestroyedInterstitialIsNotShownAndTheNextPlacementRequestsAnother) {
    Ads& ads = setUpManager();
    // With the load completed, it is the destroy and not a missing load that keeps the ad off the
    // screen.
    net.completePendingLoads();
    const auto destroyed = ads.interstitial;
    ads.DestroyInterstitial();
    ads.ShowInterstitial();
    EXPECT_FALSE(net.fullScreen().has_value());
    ASSERT_NE(ads.interstitial, destroyed);
    EXPECT_EQ(info(ads.interstitial)->loadState, adsdk::LoadState::Loading);
}

// ---------------------------------------------------------------- interstitial

TEST_F(AdsPlacementTest, ShowInterstitialTwiceInQuickSuccessionShowsOnceAndReplacesTwice) {
    Ads& ads = setUpManager();
    net.completePendingLoads();
    auto first = ads.interstitial;
    // The weak pointer watches for the ad's release without delaying it.
    std::weak_ptr<adsdk::InterstitialAd> firstWatch = first;

    ads.ShowInterstitial();
    auto second = ads.interstitial;
    ASSERT_NE(second, first);
    ASSERT_TRUE(net.fullScreen().has_value());
    EXPECT_EQ(net.fullScreen()->adId, first->adId());
    EXPECT_EQ(info(second)->loadState, adsdk::LoadState::Loading);

    // `second` is still loading, so it cannot be shown; it gives way to `third` while `first`
    // stays on screen.
    ads.ShowInterstitial();
    const auto third = ads.interstitial;
    ASSERT_NE(third, second);
    EXPECT_EQ(net.fullScreen()->adId, first->adId()) << "the second call shows nothing";
    EXPECT_EQ(info(third)->loadState, adsdk::LoadState::Loading);

    // The abandoned one is released at once; the one on screen only when it closes.
    const int secondId = second->adId();
    // The ids are copied while the ads exist, as the network is asked about them after the
    // pointers are gone.
    const int firstId = first->adId();
    std::weak_ptr<adsdk::InterstitialAd> secondWatch = second;
    // Drop the test's own references, so that only the manager and the network hold ads.
    first.reset();
    second.reset();
    EXPECT_TRUE(secondWatch.expired());
    EXPECT_FALSE(net.ad(secondId).has_value());
    // The manager has moved on to `third`, so only the network's own reference keeps `first` alive
    // until the close.
    EXPECT_FALSE(firstWatch.expired());
    ASSERT_TRUE(net.closeFullScreen());
    EXPECT_TRUE(firstWatch.expired());
    EXPECT_FALSE(net.ad(firstId).has_value());
}

TEST_F(AdsPlacementTest, AnInterstitialThatFailedToLoadIsNotShownButRequestedAgain) {
    Ads& ads = setUpManager();
    net.failPendingLoads();
    const auto failed = ads.interstitial;
    // Scans the whole call log each time, so the result covers the show calls since the test
    // began.
    auto shows = [&] {
        std::vector<std::string> out;
        for (const adsdk::CallRecord& c : net.calls())
            if (c.call == "InterstitialAd.show") out.push_back(c.details);
        return out;
    };
    ads.ShowInterstitial();
    EXPECT_FALSE(net.fullScreen().has_value());
    EXPECT_NE(ads.interstitial, failed);
    // The manager asks only a loaded ad to show: the network is never asked in vain.
    EXPECT_EQ(shows(), std::vector<std::string>{});
    // Finishes the load of the replacement requested above: a failed load costs that one
    // placement, and the next can show again.
    net.completePendingLoads();
    ads.ShowInterstitial();
    EXPECT_TRUE(net.fullScreen().has_value());
    // One entry in total: the first placement added none, and the second was accepted by the
    // network.
    EXPECT_EQ(shows(), std::vector<std::string>{"shown"});
}

}  // namespace
}  // namespace hr::test
