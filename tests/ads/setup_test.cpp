// The manager's identity, its one-time set-up, and the ad start-up of the fixture scene "AdStart".

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/initialize_ads_manager.h"
#include "platform/engine/trace.h"
#include "tests/ads/ads_fixture.h"

namespace hr::test {
namespace {

using AdsSetUpTest = AdsTest;

// Counts the live Ads components in the engine. Destroyed objects are skipped because they can
// still be listed until a frame frees them, and counting them would report two managers after a
// replacement.
int countManagers(Engine& engine) {
    int n = 0;
    engine.forEachObject([&](GameObject& o) {
        if (o.isDestroyed()) return;
        for (const auto& c : o.components())
            if (dynamic_cast<Ads*>(c.get()) != nullptr) ++n;
    });
    return n;
}

// ---------------------------------------------------------------- Instance

TEST_F(AdsSetUpTest, InstanceMakesOneKeptManagerNamedAdsManager) {
    // Starts in a scene without the ad start-up, so the manager checked here is the one Instance
    // makes.
    ASSERT_TRUE(engine.loadScene("Plain"));
    Ads& ads = Ads::Instance(engine);
    EXPECT_EQ(&Ads::Instance(engine), &ads);
    EXPECT_EQ(ads.gameObject().name(), "AdsManager");
    EXPECT_EQ(ads.typeName(), "Ads");
    // This scene's start-up asks for the manager too. It must find the existing one, which the
    // count of one confirms.
    ASSERT_TRUE(engine.loadScene("AdStart"));
    EXPECT_EQ(&Ads::Instance(engine), &ads) << "the manager survives scene loads";
    EXPECT_EQ(countManagers(engine), 1);
}

// Covers the gap between destroying an object and freeing it. Instance must not hand out the
// destroyed manager, and when that one is torn down a frame later it may clear the shared instance
// pointer only if the pointer still refers to itself.
TEST_F(AdsSetUpTest, ADestroyedManagerIsReplacedAndItsLateTeardownLeavesTheNewOneInPlace) {
    Ads& old = Ads::Instance(engine);
    engine.destroy(old.gameObject());
    Ads& replacement = Ads::Instance(engine);
    // Compared before the frame, while the old manager still occupies its memory and the two
    // addresses are bound to differ.
    EXPECT_NE(&replacement, &old);
    frames(1);  // frees the destroyed object
    EXPECT_EQ(adsState().instance, &replacement);
    EXPECT_EQ(&Ads::Instance(engine), &replacement);
}

// ---------------------------------------------------------------- InitializeAds

TEST_F(AdsSetUpTest, SetUpCallsTheNetworkInItsOrder) {
    // Pins the whole sequence of calls. The request configuration goes in before initialize, all
    // five banner views are created before the first of them loads, and the interstitial and the
    // rewarded ad follow, each created and then loaded.
    Ads& ads = setUpManager();
    auto id = [](const auto& ad) { return ad->adId(); };
    struct Expected {
        std::string call;
        // 0 for calls that concern the network as a whole and not one ad.
        int adId;
        std::string details;
    };
    // The banners load in a different order from their creation: adaptive, smart, small, then the
    // two rectangles. TopadaptivebannerView is the smart banner at the bottom.
    const std::vector<Expected> expected{
        {"MobileAds.setRequestConfiguration", 0, "no settings"},
        {"MobileAds.initialize", 0, ""},
        {"BannerView.create", id(ads.bannerView), "320x50 top"},
        {"BannerView.create", id(ads.adaptivebannerView), "adaptive 1280x90 landscape top"},
        {"BannerView.create", id(ads.TopadaptivebannerView), "smart bottom"},
        {"BannerView.create", id(ads.rectBannerView), "300x250 bottom-left"},
        {"BannerView.create", id(ads.rectsmallBannerView), "468x60 bottom-right"},
        {"BannerView.loadAd", id(ads.adaptivebannerView), ""},
        {"BannerView.loadAd", id(ads.TopadaptivebannerView), ""},
        {"BannerView.loadAd", id(ads.bannerView), ""},
        {"BannerView.loadAd", id(ads.rectBannerView), ""},
        {"BannerView.loadAd", id(ads.rectsmallBannerView), ""},
        {"InterstitialAd.create", id(ads.interstitial), ""},
        {"InterstitialAd.loadAd", id(ads.interstitial), ""},
        {"RewardedAd.create", id(ads.rewardBasedVideo), ""},
        {"RewardedAd.loadAd", id(ads.rewardBasedVideo), ""},
    };
    const std::vector<adsdk::CallRecord> calls = net.calls();
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(calls[i].call, expected[i].call);
        EXPECT_EQ(calls[i].adId, expected[i].adId);
        EXPECT_EQ(calls[i].details, expected[i].details);
    }
    EXPECT_TRUE(net.isInitialized());
}

TEST_F(AdsSetUpTest, TheBannerViewsCarryTheUnitsSizesAndPositionsOfTheirKinds) {
    Ads& ads = setUpManager();
    struct Row {
        const char* kind;
        // Pointer to the manager's member, so that one loop can check all five views.
        std::shared_ptr<adsdk::BannerView> Ads::*field;
        const char* unit;
        adsdk::AdSize size;
        adsdk::AdPosition position;
    };
    // Units are shared: the small and adaptive views use the banner unit, and both rectangle views
    // use the rectangle unit. What tells two views of one unit apart is their size or position.
    const std::vector<Row> rows{
        {"small", &Ads::bannerView, FixtureUnits::banner, adsdk::AdSize::banner(), adsdk::AdPosition::Top},
        {"adaptive", &Ads::adaptivebannerView, FixtureUnits::banner,
         adsdk::AdSize::anchoredAdaptive(net.screenSize().width, adsdk::Orientation::Landscape),
         adsdk::AdPosition::Top},
        {"smart", &Ads::TopadaptivebannerView, FixtureUnits::smart, adsdk::AdSize::smartBanner(),
         adsdk::AdPosition::Bottom},
        {"rectangle", &Ads::rectBannerView, FixtureUnits::rect, adsdk::AdSize::mediumRectangle(),
         adsdk::AdPosition::BottomLeft},
        {"small rectangle", &Ads::rectsmallBannerView, FixtureUnits::rect, adsdk::AdSize::iabBanner(),
         adsdk::AdPosition::BottomRight},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // The member access binds tighter than the pointer-to-member operator, so this reads the
        // view that the row's field points to.
        const auto i = info(ads.*row.field);
        ASSERT_TRUE(i.has_value());
        EXPECT_EQ(i->adUnitId, row.unit);
        EXPECT_EQ(i->size, row.size);
        EXPECT_EQ(i->position, row.position);
    }
    EXPECT_EQ(ads.interstitial->adUnitId(), FixtureUnits::interstitial);
    EXPECT_EQ(ads.rewardBasedVideo->adUnitId(), FixtureUnits::rewarded);
}

// The counts must be exactly one: a second subscription would run a handler twice for each event.
// A failed load has no handler, so it passes without a line from the manager.
TEST_F(AdsSetUpTest, TheRewardedAdHasOneHandlerOnEachEventButTheLoadFailure) {
    Ads& ads = setUpManager();
    const adsdk::RewardedAd& ad = *ads.rewardBasedVideo;
    EXPECT_EQ(ad.onAdLoaded.handlerCount(), 1u);
    EXPECT_EQ(ad.onAdOpening.handlerCount(), 1u);
    EXPECT_EQ(ad.onAdFailedToShow.handlerCount(), 1u);
    EXPECT_EQ(ad.onUserEarnedReward.handlerCount(), 1u);
    EXPECT_EQ(ad.onAdClosed.handlerCount(), 1u);
    EXPECT_EQ(ad.onAdFailedToLoad.handlerCount(), 0u);
}

TEST_F(AdsSetUpTest, ASecondSetUpDoesNothing) {
    Ads& ads = setUpManager();
    // Holding the old ads keeps their addresses in use, so a newly made ad could not pass the
    // comparison below by landing on the same address.
    const auto small = ads.bannerView;
    const auto interstitial = ads.interstitial;
    const std::size_t mark = net.calls().size();
    ads.InitializeAds();
    // RequestBanner is called directly as well, because it too must not replace views that already
    // exist.
    ads.RequestBanner();
    EXPECT_TRUE(callsSince(mark).empty());
    EXPECT_EQ(ads.bannerView, small);
    EXPECT_EQ(ads.interstitial, interstitial);
}

// ---------------------------------------------------------------- the start-up

struct StartUpCase {
    const char* name;
    std::optional<int> removeAds;  ///< nullopt: first run, no key
    // Expected flag after the start-up: the first run writes 0, and an existing value is left as
    // it is.
    int storedAfter;
    // Separate from the set-up, because a manager can be made and given its unit IDs without any
    // ads being created.
    bool managerMade;
    bool setUp;
};

class AdStartUpTest : public AdsTest, public ::testing::WithParamInterface<StartUpCase> {};

// Loading the scene runs the start-up, so the flag must be stored before that. The expectations
// then follow the chain from flag to manager to ads, each link with its own column in the table.
TEST_P(AdStartUpTest, DefaultsAndHonoursTheRemoveAdsFlag) {
    const StartUpCase& c = GetParam();
    // The first-run case leaves the key missing, which is different from storing 0.
    if (c.removeAds) store().setInt("RemoveAds", *c.removeAds);
    ASSERT_TRUE(engine.loadScene("AdStart"));

    EXPECT_TRUE(store().hasKey("RemoveAds"));
    EXPECT_EQ(store().getInt("RemoveAds"), c.storedAfter);
    EXPECT_EQ(adsState().instance != nullptr, c.managerMade);
    EXPECT_EQ(adsState().isInitialized, c.setUp);
    if (adsState().instance != nullptr) {
        const Ads& ads = *adsState().instance;
        EXPECT_EQ(ads.AdmobBannerID, FixtureUnits::banner);
        // AdmobAdaptiveBannerID carries the unit of the smart banner; the adaptive view itself
        // uses the banner unit.
        EXPECT_EQ(ads.AdmobAdaptiveBannerID, FixtureUnits::smart);
        EXPECT_EQ(ads.RectBannerID, FixtureUnits::rect);
        EXPECT_EQ(ads.AdmobIntersID, FixtureUnits::interstitial);
        EXPECT_EQ(ads.myAdmobRewardedID, FixtureUnits::rewarded);
        for (const BannerKindCase& kind : kBannerKinds) {
            SCOPED_TRACE(kind.name);
            // The views exist exactly when the set-up ran. In the case "Two" the manager is there
            // but its fields are null, and a null view has to count as not on screen.
            EXPECT_EQ(ads.*kind.field != nullptr, c.setUp);
            EXPECT_FALSE(onScreen(ads.*kind.field));
        }
    }
    if (!c.setUp) {
        EXPECT_TRUE(net.ads().empty());
    }
}

// 1 stops the start-up before it makes a manager. 2 does not, but only 0, stored or defaulted,
// leads to the set-up, so 2 ends with a manager that has unit IDs and no ads.
INSTANTIATE_TEST_SUITE_P(Flags, AdStartUpTest,
                         ::testing::Values(StartUpCase{"FirstRun", std::nullopt, 0, true, true},
                                           StartUpCase{"Zero", 0, 0, true, true},
                                           StartUpCase{"One", 1, 1, false, false},
                                           StartUpCase{"Two", 2, 2, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The hides must be the last five calls, after every create and load, so that no banner is left
// visible when the start-up ends.
TEST_F(AdsSetUpTest, StartUpHidesSmallSmartAdaptiveRectangleSmallRectangleLast) {
    ASSERT_TRUE(engine.loadScene("AdStart"));
    const Ads& ads = *adsState().instance;
    const std::vector<adsdk::CallRecord> calls = net.calls();
    // The loop starts at size minus 5, which is unsigned and would wrap around with fewer calls.
    ASSERT_GE(calls.size(), 5u);
    const std::vector<int> expected{ads.bannerView->adId(), ads.TopadaptivebannerView->adId(),
                                    ads.adaptivebannerView->adId(), ads.rectBannerView->adId(),
                                    ads.rectsmallBannerView->adId()};
    std::vector<int> last;
    for (std::size_t i = calls.size() - 5; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].call, "BannerView.hide");
        last.push_back(calls[i].adId);
    }
    EXPECT_EQ(last, expected);
}

// The manager made here never went through the start-up, so its unit IDs are empty and its ads
// were never created. Show and hide calls must cope with that and leave the network untouched.
TEST_F(AdsSetUpTest, WithAdsRemovedALaterPlacementMakesAManagerThatNeverShowsAnything) {
    store().setInt("RemoveAds", 1);
    ASSERT_TRUE(engine.loadScene("AdStart"));
    Ads& ads = Ads::Instance(engine);
    ads.HideAdaptiveBanner();
    ads.ShowSmallBanner();
    ads.ShowInterstitial();
    EXPECT_TRUE(ads.AdmobBannerID.empty());
    EXPECT_TRUE(net.ads().empty());
    EXPECT_TRUE(net.calls().empty());
}

// The manager outlives the scene, so running the start-up again meets one that is already set up.
// It must go straight to the hides, without creating or loading anything.
TEST_F(AdsSetUpTest, ASecondStartUpSetsNothingUpAgainAndHidesEveryBannerAgain) {
    ASSERT_TRUE(engine.loadScene("AdStart"));
    Ads& ads = *adsState().instance;
    // Completes the loads before the two banners are shown, as they would be in play.
    net.completePendingLoads();
    ads.ShowAdaptiveBanner();
    ads.ShowRectangleBanner();
    ASSERT_TRUE(engine.loadScene("Plain"));
    EXPECT_EQ(bannersShown(ads), (std::vector<std::string>{"adaptive", "rectangle"}))
        << "banners stay up across scene loads";

    const std::size_t mark = net.calls().size();
    ASSERT_TRUE(engine.loadScene("AdStart"));
    EXPECT_EQ(adsState().instance, &ads);
    const std::vector<adsdk::CallRecord> calls = callsSince(mark);
    // Exactly five calls, each of them a hide, also rules out any new create or load.
    EXPECT_EQ(calls.size(), 5u);
    for (const adsdk::CallRecord& call : calls) EXPECT_EQ(call.call, "BannerView.hide");
    EXPECT_TRUE(bannersShown(ads).empty());
    EXPECT_EQ(countManagers(engine), 1);
}

// Placements may run before the start-up. Their calls on a manager without ads do nothing, and the
// start-up later fills in that same manager instead of making a second one.
TEST_F(AdsSetUpTest, APlacementBeforeTheStartUpMadeTheManagerThatTheStartUpSetsUp) {
    ASSERT_TRUE(engine.loadScene("Plain"));
    Ads& early = Ads::Instance(engine);
    early.HideAdaptiveBanner();
    early.ShowSmallBanner();
    EXPECT_TRUE(net.calls().empty());

    ASSERT_TRUE(engine.loadScene("AdStart"));
    EXPECT_EQ(adsState().instance, &early);
    EXPECT_EQ(early.AdmobBannerID, FixtureUnits::banner);
    EXPECT_NE(early.bannerView, nullptr);
    EXPECT_EQ(countManagers(engine), 1);
}

// ---------------------------------------------------------------- the app's ad network module

TEST_F(AdsSetUpTest, EverySdkCallIsAnAdEventOfTheTrace) {
    // Guards the list in case a trace event arrives on a thread other than the test's.
    std::mutex mutex;
    std::vector<TraceEvent> events;
    const int listener = engine.trace().addListener([&](const TraceEvent& e) {
        std::lock_guard lock(mutex);
        if (e.event == "ad") events.push_back(e);
    });
    Ads& ads = setUpManager();
    // The listener refers to locals of this test, so it has to be removed before they go out of
    // scope.
    engine.trace().removeListener(listener);
    ASSERT_EQ(events.size(), net.calls().size());
    // The first two events are the request configuration and initialize, so index 2 is the
    // creation of the small banner.
    const TraceEvent& small = events[2];
    EXPECT_EQ(small.text("call"), "BannerView.create");
    // The trace holds its numbers as double, so the ad's number is converted for the comparison.
    EXPECT_EQ(small.number("ad"), static_cast<double>(ads.bannerView->adId()));
    EXPECT_EQ(small.text("unit"), FixtureUnits::banner);
    EXPECT_EQ(small.text("details"), "320x50 top");
}

// Loads must follow real time. If the network were ticked with scaled time, a time scale of 0
// would stop the latency from ever running out, and an interstitial asked for during a pause would
// never load.
TEST_F(AdsSetUpTest, InAutomaticModeLoadsCompleteInRealTimeEvenWhilePlayIsFrozen) {
    adsdk::NetworkSettings settings;
    settings.mode = adsdk::NetworkMode::Automatic;
    settings.loadLatencySeconds = 0.5;
    ASSERT_TRUE(net.configure(settings));
    Ads& ads = setUpManager();
    engine.setTimeScale(0.0);  // a pause panel asks for an interstitial with play frozen
    // The half second runs out between these two checks. Leaving a frame's margin on either side
    // keeps the result independent of rounding in the summed frame times.
    frames(29);
    EXPECT_FALSE(ads.interstitial->isLoaded());
    frames(2);
    EXPECT_TRUE(ads.interstitial->isLoaded());
}

}  // namespace
}  // namespace hr::test
