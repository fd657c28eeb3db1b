// What the renderer draws: panels shown and hidden, button looks, the world and the
// minimap, ad banners and full-screen ads. Assertions read regions and colours of frames
// drawn by the software renderer.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial_ad.h"
#include "platform/adsdk/network.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_watch.h"
#include "platform/engine/shape.h"
#include "platform/engine/store.h"
#include "platform/ui/image.h"
#include "platform/ui/minimap.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

const Color kBackground{0x1e, 0x3a, 0x5a, 255};
const Color kPanel{0xf0, 0xf0, 0xf0, 255};
const Color kPlay{0x2a, 0x9a, 0x3a, 255};
const Color kTruck{0xff, 0x20, 0x20, 255};
const Color kMarker{0x20, 0x40, 0xff, 255};

using RenderTest = DeviceFixture;

TEST_F(RenderTest, HiddenPanelIsNotDrawnAndShownPanelCoversItsRect) {
    load("Menu");
    // Inside the panel's rect (640x360 centre, 600x400) but clear of the play button.
    EXPECT_TRUE(nearColour(draw(400, 220), kBackground)) << describe(screen.pixel(400, 220));
    object("Canvas/Panel").setActive(true);
    EXPECT_TRUE(nearColour(draw(400, 220), kPanel)) << describe(screen.pixel(400, 220));
    // Its rounded corner leaves the very corner pixel to the background.
    EXPECT_TRUE(nearColour(screen.pixel(341, 161), kBackground)) << describe(screen.pixel(341, 161));
    object("Canvas").setActive(false);
    // With the canvas hidden nothing of the UI is drawn: the empty ground colour remains.
    EXPECT_FALSE(nearColour(draw(400, 220), kPanel));
    EXPECT_FALSE(nearColour(screen.pixel(400, 220), kBackground));
}

TEST_F(RenderTest, ButtonLooksFollowPressedAndInteractable) {
    load("Menu");
    // Left of the PLAY label, inside the button and its outline.
    const int x = 500, y = 380;
    EXPECT_TRUE(nearColour(draw(x, y), kPlay)) << describe(screen.pixel(x, y));
    button("Canvas/Play").setPressed(true);
    const Color pressed = draw(x, y);
    EXPECT_LT(pressed.g, kPlay.g - 20) << describe(pressed);
    EXPECT_GT(pressed.g, 20) << describe(pressed);
    button("Canvas/Play").setPressed(false);
    button("Canvas/Play").setInteractable(false);
    const Color grey = draw(x, y);
    EXPECT_LE(std::abs(grey.r - grey.g), 12) << describe(grey);
    EXPECT_LE(std::abs(grey.g - grey.b), 12) << describe(grey);
}

TEST_F(RenderTest, TextIsDrawnInItsRect) {
    load("Menu");
    // The bold title in yellow sits in its rect at the top (y 40..120) and nowhere below.
    screen.draw(engine, nullptr);
    const Color title{0xff, 0xd0, 0x40, 255};
    EXPECT_GT(countColour(190, 40, 900, 80, title), 500);
    EXPECT_EQ(countColour(190, 130, 900, 60, title), 0);
}

TEST_F(RenderTest, WorldIsDrawnInZOrderAroundTheViewCentre) {
    load("Drive");
    // The default view is centred on the origin, where the truck stands on the road.
    EXPECT_TRUE(nearColour(draw(640, 360), kTruck)) << describe(screen.pixel(640, 360));
    // The road runs to the left of the truck.
    EXPECT_TRUE(nearColour(screen.pixel(200, 360), {0x50, 0x50, 0x50, 255}))
        << describe(screen.pixel(200, 360));
    // Putting the truck under the road hides it there.
    object("Truck").setZ(-1);
    EXPECT_FALSE(nearColour(draw(640, 360), kTruck));
    object("Truck").setActive(false);
    EXPECT_FALSE(nearColour(draw(640, 360), kTruck));
}

TEST_F(RenderTest, WeatherFallsOverTheWorldUnderTheUiAndGoesTheFrameItIsHidden) {
    load("Weather");
    const Color flake{0xff, 0xff, 0xff, 255};
    const Color drop{0xa0, 0xc8, 0xff, 255};
    const Color bar{0xff, 0x80, 0x00, 255};
    screen.draw(engine, nullptr);
    // Flakes over the ground below the bar, none drawn over the interface.
    EXPECT_GT(countColour(0, 100, 1280, 620, flake), 400);
    EXPECT_EQ(countColour(0, 0, 1280, 100, flake), 0);
    EXPECT_GT(countColour(0, 0, 1280, 100, bar), 1280 * 90);
    // Hidden, it is gone from the very next picture, without a frame stepped between.
    object("Snow").setActive(false);
    screen.draw(engine, nullptr);
    EXPECT_EQ(countColour(0, 100, 1280, 620, flake), 0);
    object("Rain").setActive(true);
    screen.draw(engine, nullptr);
    EXPECT_GT(countColour(0, 100, 1280, 620, drop), 400);
    // The field moves from one frame to the next.
    std::vector<Color> first;
    for (int x = 0; x < 1280; x += 3) first.push_back(screen.pixel(x, 400));
    frames(3);
    screen.draw(engine, nullptr);
    int changed = 0;
    for (int x = 0, i = 0; x < 1280; x += 3, ++i)
        changed += nearColour(screen.pixel(x, 400), first[i]) ? 0 : 1;
    EXPECT_GT(changed, 5);
}

TEST_F(RenderTest, ActiveCameraDecidesWhatIsInView) {
    load("Drive");
    const Color goal{0x20, 0xc0, 0x40, 255};
    // The main camera looks at the truck; the goal is 100 m away, far off screen.
    EXPECT_TRUE(nearColour(draw(640, 360), kTruck)) << describe(screen.pixel(640, 360));
    screen.draw(engine, nullptr);
    EXPECT_EQ(countColour(0, 0, 1280, 720, goal), 0);
    // Enabling the deeper goal camera switches the view: the goal is in the middle, its
    // 10 m square is 180 px across at 40 m of height on 720 px.
    object("GoalCamera").getComponent<Camera>()->setEnabled(true);
    screen.draw(engine, nullptr);
    const Color centre = screen.pixel(640, 330);
    EXPECT_GT(centre.g, 120) << describe(centre);
    EXPECT_LT(centre.r, 80) << describe(centre);
    EXPECT_FALSE(nearColour(screen.pixel(640, 360 + 120), centre));
    // Hiding its object hands the view back to the main camera.
    object("GoalCamera").setActive(false);
    EXPECT_TRUE(nearColour(draw(640, 360), kTruck)) << describe(screen.pixel(640, 360));
}

TEST_F(RenderTest, MinimapShowsTheWorldInsideItsRect) {
    load("Drive");
    // Map: 240x160 at the top right (x 1030..1270, y 10..170), 240 m across, centred on
    // (30, 15): 1 px per metre. The marker at (40, 30) lands 10 px right, 15 px up of centre.
    screen.draw(engine, nullptr);
    EXPECT_TRUE(nearColour(screen.pixel(1150 + 10, 90 - 15), kMarker)) << describe(screen.pixel(1160, 75));
    // The truck at (0, 0) is marked 30 px left, 15 px down of centre.
    const Color truckDot = screen.pixel(1150 - 30, 90 + 15);
    EXPECT_GT(truckDot.r, 200) << describe(truckDot);
    // Following the truck puts its mark in the middle.
    object("Canvas/Map").getComponent<Minimap>()->followTruck = true;
    screen.draw(engine, nullptr);
    EXPECT_GT(screen.pixel(1150, 90).r, 200) << describe(screen.pixel(1150, 90));
    EXPECT_LT(screen.pixel(1150, 90).b, 80) << describe(screen.pixel(1150, 90));
}

TEST_F(RenderTest, MinimapDrawsTheLevelFromOnePictureWithTheNextStopMarked) {
    load("Drive");
    // The goal (a tagged zone that goes once passed) at (100, 30) lands 70 px right and 15 px
    // up of the map's centre (1150, 90); the picture leaves it out.
    const Color goal = draw(1220, 75);
    EXPECT_LT(goal.g, 150) << describe(goal);
    // Marked as the next stop, it shows there as an amber ring round a dark dot.
    object("Canvas/Map").getComponent<Minimap>()->setMark(Vec2{100, 30});
    const Color mark = draw(1224, 75);
    EXPECT_GT(mark.r, 200) << describe(mark);
    EXPECT_GT(mark.g, 150) << describe(mark);
    EXPECT_LT(mark.b, 100) << describe(mark);
    // The level is drawn once: a shape hidden later stays in the map's picture of the scene,
    // until the scene starts again.
    object("Marker").setActive(false);
    EXPECT_TRUE(nearColour(draw(1160, 75), kMarker)) << describe(screen.pixel(1160, 75));
    load("Drive");
    object("Marker").setActive(false);
    EXPECT_FALSE(nearColour(draw(1160, 75), kMarker)) << describe(screen.pixel(1160, 75));
}

TEST_F(RenderTest, MinimapPictureHoldsSeeThroughShapesAndLeavesTheFrameAlone) {
    load("Drive");
    // A see-through marker (blue at half strength over the road's end) is drawn into the
    // map's picture, not blended into the frame at the picture's own pixels.
    object("Marker").getComponent<Shape>()->color = {32, 64, 255, 128};
    const Color mark = draw(1160, 75);
    EXPECT_GT(mark.b, 120) << describe(mark);
    EXPECT_GT(mark.b, mark.r + 40) << describe(mark);
    // Drawn without the map, the frame is the same where the world shows.
    device::Offscreen plain;
    object("Canvas/Map").setActive(false);
    plain.draw(engine, nullptr);
    object("Canvas/Map").setActive(true);
    int differ = 0;
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1000; x += 2) differ += screen.pixel(x, y) == plain.pixel(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0);
}

TEST_F(RenderTest, SceneFileFaultsAreDrawnOverTheInterfaceUntilTheSceneLoads) {
    SceneWatch& watch = engine.module<SceneWatch>();
    load("Menu");
    object("Canvas/Panel").setActive(true);
    // Where the panel's top meets the faults' box, below the banner's strip.
    EXPECT_TRUE(nearColour(draw(400, 180), kPanel)) << describe(screen.pixel(400, 180));
    watch.onSceneLoadFailed("Menu", {SceneFault{"Menu.yaml", 12, "an object has no key \"colour\""}}, {});
    const Color over = draw(400, 180);
    EXPECT_LT(over.r + over.g + over.b, 150) << "the interface shows through: " << describe(over);
    // The lines are there to be read: light text on the dark box.
    EXPECT_GT(countColour(60, 110, 1160, 80, {255, 255, 255, 255}), 300);
    EXPECT_TRUE(nearColour(screen.pixel(400, 400), kPanel)) << "the box is only as tall as its lines";
    ASSERT_TRUE(engine.loadScene("Menu"));
    object("Canvas/Panel").setActive(true);
    EXPECT_TRUE(nearColour(draw(400, 180), kPanel)) << describe(screen.pixel(400, 180));
}

// A full disk during play: while the saved progress cannot be written the player sees why over
// the game, and once a write succeeds again the message goes.
TEST_F(RenderTest, AFailedSaveIsToldOverTheInterfaceUntilSavingWorksAgain) {
    std::string folder = (std::filesystem::temp_directory_path() / "haulroad-render-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    std::string error;
    std::unique_ptr<Store> store = Store::open(folder + "/progress.db", error);
    ASSERT_NE(store, nullptr) << error;
    engine.setStore(std::move(store));
    load("Menu");
    object("Canvas/Panel").setActive(true);
    EXPECT_TRUE(nearColour(draw(400, 180), kPanel)) << describe(screen.pixel(400, 180));
    {
        // Files may not grow: writes fail as on a full disk.
        const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit full = old;
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
        for (int i = 0; i < 200; ++i) engine.store().setInt("DayLevel" + std::to_string(i), 1);
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
    }
    EXPECT_NE(engine.store().writeProblem(), "");
    const Color over = draw(400, 180);
    EXPECT_LT(over.r + over.g + over.b, 150) << "the interface shows through: " << describe(over);
    EXPECT_GT(countColour(60, 110, 1160, 80, {255, 255, 255, 255}), 100);
    engine.store().setInt("TotalCash", 5);
    EXPECT_EQ(engine.store().writeProblem(), "");
    EXPECT_TRUE(nearColour(draw(400, 180), kPanel)) << describe(screen.pixel(400, 180));
    engine.setStore(nullptr);
    std::filesystem::remove_all(folder);
}

class AdOverlayTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        load("Menu");
    }
    adsdk::Network net;
};

TEST_F(AdOverlayTest, ShownBannerPaintsItsRectAndHiddenOneDoesNot) {
    struct Case {
        adsdk::AdSize size;
        adsdk::AdPosition position;
    };
    const Case cases[] = {{adsdk::AdSize::banner(), adsdk::AdPosition::Top},
                          {adsdk::AdSize::mediumRectangle(), adsdk::AdPosition::BottomLeft},
                          {adsdk::AdSize::iabBanner(), adsdk::AdPosition::Bottom}};
    for (const Case& c : cases) {
        auto banner = adsdk::BannerView::create("unit-test-banner", c.size, c.position, net);
        banner->loadAd({});
        net.completePendingLoads();
        const adsdk::PixelRect r = net.bannersOnScreen().at(0).rect;
        screen.draw(engine, &net);
        // A corner area just inside the border (clear of the label) has the banner's paper colour.
        const Color inside = screen.pixel(r.x + r.width - 6, r.y + r.height - 6);
        EXPECT_TRUE(nearColour(inside, {250, 246, 222, 255})) << c.size.describe() << " " << describe(inside);
        // Its label is written in it.
        EXPECT_GT(countColour(r.x, r.y, r.width, r.height, {30, 30, 30, 255}), 20) << c.size.describe();
        banner->hide();
        screen.draw(engine, &net);
        const Color hidden = screen.pixel(r.x + r.width - 6, r.y + r.height - 6);
        EXPECT_FALSE(nearColour(hidden, {250, 246, 222, 255}))
            << c.size.describe() << " " << describe(hidden);
        banner->destroy();
    }
}

TEST_F(AdOverlayTest, FullScreenAdCoversTheGameAndTakesEveryTap) {
    auto ad = adsdk::InterstitialAd::create("unit-test-interstitial", net);
    ad->loadAd({});
    net.completePendingLoads();
    ad->show();
    ASSERT_TRUE(net.fullScreen().has_value());
    screen.draw(engine, &net);
    EXPECT_FALSE(nearColour(screen.pixel(500, 380), kPlay));
    EXPECT_FALSE(nearColour(screen.pixel(20, 700), kBackground));

    device::InputRouter router(engine, &net);
    // A tap on the play button under the ad does nothing.
    router.handle(mouseButton(true, 640, 360));
    router.handle(mouseButton(false, 640, 360));
    frames(1);
    EXPECT_EQ(button("Canvas/Play").clicks(), 0);
    EXPECT_TRUE(net.fullScreen().has_value());
    // The close button closes it; the tap does not reach the game either.
    const Vec2 close = device::fullScreenAdCloseButton().centre();
    router.handle(mouseButton(true, close.x, close.y));
    router.handle(mouseButton(false, close.x, close.y));
    frames(1);
    EXPECT_FALSE(net.fullScreen().has_value());
    screen.draw(engine, &net);
    EXPECT_TRUE(nearColour(screen.pixel(500, 380), kPlay));
    // Then taps reach the game again.
    router.handle(mouseButton(true, 640, 360));
    router.handle(mouseButton(false, 640, 360));
    frames(1);
    EXPECT_EQ(button("Canvas/Play").clicks(), 1);
}

TEST_F(AdOverlayTest, ButtonHeldWhenAnAdAppearsIsReleasedWithoutAClick) {
    device::InputRouter router(engine, &net);
    router.handle(mouseButton(true, 640, 360));
    frames(1);
    EXPECT_TRUE(button("Canvas/Play").pressed());
    auto ad = adsdk::InterstitialAd::create("unit-test-interstitial", net);
    ad->loadAd({});
    net.completePendingLoads();
    ad->show();
    router.handle(mouseButton(false, 640, 360));
    frames(1);
    EXPECT_FALSE(button("Canvas/Play").pressed());
    EXPECT_EQ(button("Canvas/Play").clicks(), 0);
}

}  // namespace
}  // namespace hr::test
