/*
 * Checks how an ad's size, position and screen become a rectangle in pixels. The table calls
 * bannerRect directly, with the screen as a plain argument, so each case stands alone. The fixture
 * tests then go through a network, whose own screen supplies the orientation for adaptive sizes
 * and the area that visible banners are placed on. There the order of calls matters: a snapshot
 * reflects the screen size at the moment it is taken, so it has to be taken again after a change.
 */
#include <gtest/gtest.h>

#include "platform/adsdk/ad_size.h"
#include "platform/adsdk/banner_view.h"
#include "tests/adsdk/adsdk_fixture.h"

namespace hr::adsdk {
namespace {

// One row of the table. The expected rectangle is written as left, top, width, height, with the
// origin at the top left of the screen.
struct RectCase {
    const char* name;
    AdSize size;
    AdPosition position;
    ScreenSize screen;
    PixelRect expected;
};

class BannerRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(BannerRectTest, RectFollowsSizePositionAndScreen) {
    const RectCase& c = GetParam();
    EXPECT_EQ(bannerRect(c.size, c.position, c.screen), c.expected);
}

// The screen most rows use. Rows with a size of their own need one where a smart or portrait
// banner comes out differently.
const ScreenSize canvas{1280, 720};

// Centred banners get half the free width on the left: (1280 - 320) / 2 = 480. Bottom ones start
// at the screen height less their own: 720 - 50 = 670. An odd remainder rounds towards the left,
// also below zero: 959 / 2 gives 479, and -3 / 2 gives -2, where plain integer division would give
// -1.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BannerRectTest,
    ::testing::Values(
        RectCase{"bannerTop", AdSize::banner(), AdPosition::Top, canvas, {480, 0, 320, 50}},
        RectCase{"bannerBottom", AdSize::banner(), AdPosition::Bottom, canvas, {480, 670, 320, 50}},
        RectCase{"mediumRectangleBottomLeft",
                 AdSize::mediumRectangle(),
                 AdPosition::BottomLeft,
                 canvas,
                 {0, 470, 300, 250}},
        RectCase{"iabBannerBottomRight",
                 AdSize::iabBanner(),
                 AdPosition::BottomRight,
                 canvas,
                 {812, 660, 468, 60}},
        RectCase{
            "smartOnCanvasBottom", AdSize::smartBanner(), AdPosition::Bottom, canvas, {406, 660, 468, 60}},
        RectCase{"smartOnShortScreen", AdSize::smartBanner(), AdPosition::Top, {800, 400}, {240, 0, 320, 50}},
        RectCase{
            "smartOnTallScreen", AdSize::smartBanner(), AdPosition::Top, {1920, 1080}, {596, 0, 728, 90}},
        RectCase{"adaptiveFullWidthLandscape",
                 AdSize::anchoredAdaptive(1280, Orientation::Landscape),
                 AdPosition::Top,
                 canvas,
                 {0, 0, 1280, 90}},
        RectCase{"adaptiveNarrowLandscapeClampsTo50",
                 AdSize::anchoredAdaptive(600, Orientation::Landscape),
                 AdPosition::Top,
                 canvas,
                 {340, 0, 600, 50}},
        RectCase{"adaptivePortrait",
                 AdSize::anchoredAdaptive(400, Orientation::Portrait),
                 AdPosition::Bottom,
                 {400, 800},
                 {0, 740, 400, 60}},
        RectCase{
            "oddFreeWidthRoundsLeft", AdSize::custom(321, 50), AdPosition::Top, canvas, {479, 0, 321, 50}},
        RectCase{"widerThanScreenRoundsLeft",
                 AdSize::custom(1283, 50),
                 AdPosition::Top,
                 canvas,
                 {-2, 0, 1283, 50}}),
    [](const ::testing::TestParamInfo<RectCase>& p) { return std::string(p.param.name); });

using AdSizeTest = testing::AdSdkTest;

// The same call gives a landscape or a portrait size depending on the network's screen at that
// moment.
TEST_F(AdSizeTest, CurrentOrientationAdaptiveFollowsTheNetworksScreen) {
    EXPECT_EQ(AdSize::currentOrientationAnchoredAdaptive(1280, net),
              AdSize::anchoredAdaptive(1280, Orientation::Landscape));
    ASSERT_TRUE(net.setScreenSize({720, 1280}));
    EXPECT_EQ(AdSize::currentOrientationAnchoredAdaptive(720, net),
              AdSize::anchoredAdaptive(720, Orientation::Portrait));
    // A zero width is refused, and the previous screen size stays in force.
    EXPECT_FALSE(net.setScreenSize({0, 720}));
    EXPECT_EQ(net.screenSize(), (ScreenSize{720, 1280}));
}

TEST_F(AdSizeTest, SnapshotPlacesVisibleBannersOnTheNetworksScreen) {
    auto smart = BannerView::create("smart-unit", AdSize::smartBanner(), AdPosition::Bottom, net);
    auto rect = BannerView::create("rect-unit", AdSize::mediumRectangle(), AdPosition::BottomLeft, net);
    // Hiding is what keeps this banner out of the snapshot. A visible banner is listed even before
    // it has loaded, with its loaded flag false.
    rect->hide();
    smart->loadAd(AdRequest{});
    net.completePendingLoads();

    auto banners = net.bannersOnScreen();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, "smart-unit");
    EXPECT_EQ(banners[0].label, "Test ad 468x60");
    // Centred at the bottom of 1280x720: (1280 - 468) / 2 = 406 and 720 - 60 = 660.
    EXPECT_EQ(banners[0].rect, (PixelRect{406, 660, 468, 60}));
    EXPECT_TRUE(banners[0].loaded);

    // A smart banner takes its size from the screen it is drawn on, not the one it was made on.
    ASSERT_TRUE(net.setScreenSize({1920, 1080}));
    banners = net.bannersOnScreen();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].label, "Test ad 728x90");
    // The larger size moves both edges: (1920 - 728) / 2 = 596 and 1080 - 90 = 990.
    EXPECT_EQ(banners[0].rect, (PixelRect{596, 990, 728, 90}));
}

}  // namespace
}  // namespace hr::adsdk
