/*
 * Drives interstitial ads against the fixture's net, where a load rests until the test completes
 * or fails it. One table calls show() from each load state; the other tests follow an ad on screen
 * while it is replaced, rivalled by a second ad or destroyed. Results are read both from the ad
 * object and from net, by ad id or as the current full screen.
 */
#include <gtest/gtest.h>

#include "platform/adsdk/interstitial_ad.h"
#include "tests/adsdk/adsdk_fixture.h"

namespace hr::adsdk {
namespace {

using InterstitialTest = testing::AdSdkTest;

// Failed and Loaded pass through Loading first, since the test body calls loadAd for all but
// NotRequested.
enum class Before { NotRequested, Loading, Failed, Loaded };

struct ShowCase {
    const char* name;
    Before before;
    bool expectShown;
};

class InterstitialShowTest : public testing::AdSdkTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(InterstitialShowTest, ShowsOnlyWhenLoaded) {
    auto ad = InterstitialAd::create("inter-unit", net);
    if (GetParam().before != Before::NotRequested) ad->loadAd(AdRequest{});
    if (GetParam().before == Before::Failed) net.failPendingLoads();
    if (GetParam().before == Before::Loaded) net.completePendingLoads();

    ad->show();
    EXPECT_EQ(net.fullScreen().has_value(), GetParam().expectShown);
    EXPECT_EQ(net.ad(ad->adId())->shown, GetParam().expectShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialShowTest,
                         ::testing::Values(ShowCase{"notRequested", Before::NotRequested, false},
                                           ShowCase{"loading", Before::Loading, false},
                                           ShowCase{"failed", Before::Failed, false},
                                           ShowCase{"loaded", Before::Loaded, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(InterstitialTest, ReplacedWhileShownStaysAliveUntilClosed) {
    auto held = InterstitialAd::create("inter-unit", net);
    held->loadAd(AdRequest{});
    net.completePendingLoads();
    held->show();
    // A weak_ptr keeps the test from owning the ad; a shared copy would hold it alive and the
    // expiry check after the close would fail.
    const std::weak_ptr<InterstitialAd> shown = held;
    // Copied now, because held soon points at the replacement and the old object is gone after the
    // close.
    const int shownId = held->adId();

    // What the ad manager does: replace the held interstitial with a new request at once.
    held = InterstitialAd::create("inter-unit", net);
    held->loadAd(AdRequest{});

    // With held reassigned, nothing in the test owns the first ad, so it must be owned elsewhere
    // while on screen.
    ASSERT_FALSE(shown.expired());
    auto screen = net.fullScreen();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->kind, AdKind::Interstitial);
    EXPECT_EQ(screen->adId, shownId);
    EXPECT_TRUE(screen->canClose);
    EXPECT_FALSE(shown.lock()->isLoaded()) << "a shown interstitial is used up";

    EXPECT_TRUE(net.closeFullScreen());
    EXPECT_TRUE(shown.expired());
    EXPECT_FALSE(net.ad(shownId).has_value());
    EXPECT_FALSE(net.fullScreen().has_value());
    EXPECT_FALSE(net.closeFullScreen());
    // The replacement was untouched by the close.
    EXPECT_EQ(net.ad(held->adId())->loadState, LoadState::Loading);
}

TEST_F(InterstitialTest, SecondFullScreenAdWaitsForTheFirst) {
    auto first = InterstitialAd::create("inter-unit", net);
    auto second = InterstitialAd::create("inter-unit", net);
    first->loadAd(AdRequest{});
    second->loadAd(AdRequest{});
    net.completePendingLoads();
    first->show();
    second->show();
    EXPECT_EQ(net.fullScreen()->adId, first->adId());
    // An ad that took the screen would no longer be loaded, so the second show() used nothing up.
    EXPECT_TRUE(second->isLoaded());
}

TEST_F(InterstitialTest, DestroyedOnScreenStaysUntilClosed) {
    auto ad = InterstitialAd::create("inter-unit", net);
    ad->loadAd(AdRequest{});
    net.completePendingLoads();
    ad->show();
    ad->destroy();
    EXPECT_TRUE(net.fullScreen().has_value());
    EXPECT_TRUE(net.closeFullScreen());
    // Here the test still holds ad, and its record can be read after the close, unlike the
    // released ad's above.
    EXPECT_TRUE(net.ad(ad->adId())->destroyed);
}

}  // namespace
}  // namespace hr::adsdk
