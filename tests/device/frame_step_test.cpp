// The window's frame loop as a step a platform's frame callback can drive: one frame per step
// with the window's events, nothing run or drawn while the app is in the background and the
// time away not played after it, and the loop's end on every way out.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/window.h"
#include "platform/device/files.h"
#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// The device's SDL session ends with SDL_Quit; the suite's other tests in this process draw
/// on the video SDL had before.
void restoreSdl() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

class WindowLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A window on SDL's dummy driver: drawn by the software renderer, shown nowhere.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("device"), error)) << error;
        device = std::make_unique<app::Device>(engine, false, false, app::DisplayOptions{});
        ASSERT_EQ(device->status(), 0);
    }
    void TearDown() override {
        device.reset();
        restoreSdl();
    }

    static void push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }
    bool shown(const std::string& path) {
        GameObject* o = engine.activeScene()->find(path);
        return o != nullptr && o->activeInScene();
    }

    Engine engine;
    std::unique_ptr<app::Device> device;
};

TEST_F(WindowLoopTest, EachStepRunsOneFrameWithTheEventsBeforeIt) {
    std::unique_ptr<app::WindowLoop> loop = device->startWindow("Menu");
    ASSERT_NE(loop, nullptr);
    const std::uint64_t start = engine.frameCount();
    ASSERT_TRUE(loop->step());
    EXPECT_EQ(engine.frameCount(), start + 1);
    // The first frame has no frame before it to measure from.
    EXPECT_EQ(engine.unscaledDeltaTime(), 1.0 / 60.0);
    EXPECT_FALSE(shown("Canvas/Panel"));
    // The window is 1280x720, the canvas's size: PLAY is at the centre.
    click(640, 360);
    ASSERT_TRUE(loop->step());
    EXPECT_EQ(engine.frameCount(), start + 2);
    EXPECT_TRUE(shown("Canvas/Panel"));
    EXPECT_GE(loop->secondsToNextStep(), 0.0);
    EXPECT_LE(loop->secondsToNextStep(), 1.0 / 60.0);
}

struct AwayCase {
    const char* name;
    Uint32 leave, comeBack;
};

class WindowLoopAwayTest : public WindowLoopTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(WindowLoopAwayTest, NothingRunsWhileAwayAndTheTimeAwayIsNotPlayed) {
    const AwayCase& c = GetParam();
    std::unique_ptr<app::WindowLoop> loop = device->startWindow("Menu");
    ASSERT_NE(loop, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->step());
    const std::uint64_t before = engine.frameCount();
    push(c.leave);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(loop->step());
        EXPECT_TRUE(loop->away());
        EXPECT_EQ(loop->secondsToNextStep(), 1.0 / 60.0);
    }
    EXPECT_EQ(engine.frameCount(), before);
    push(c.comeBack);
    ASSERT_TRUE(loop->step());
    EXPECT_FALSE(loop->away());
    EXPECT_EQ(engine.frameCount(), before + 1);
    // However long it was away, the first frame back runs a 60th of a second.
    EXPECT_EQ(engine.unscaledDeltaTime(), 1.0 / 60.0);
    ASSERT_TRUE(loop->step());
    EXPECT_EQ(engine.frameCount(), before + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, WindowLoopAwayTest,
    ::testing::Values(AwayCase{"will_and_will", SDL_APP_WILLENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND},
                      AwayCase{"did_and_did", SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND},
                      AwayCase{"will_and_did", SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}),
    [](const auto& row) { return std::string(row.param.name); });

struct EndCase {
    const char* name;
    Uint32 event;
};

class WindowLoopEndTest : public WindowLoopTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WindowLoopEndTest, TheLoopEndsBeforeAnotherFrameAndStaysEnded) {
    std::unique_ptr<app::WindowLoop> loop = device->startWindow("Menu");
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->step());
    const std::uint64_t before = engine.frameCount();
    push(GetParam().event);
    EXPECT_FALSE(loop->step());
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_FALSE(loop->step());
    EXPECT_EQ(engine.frameCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowLoopEndTest,
                         ::testing::Values(EndCase{"quit", SDL_QUIT},
                                           // A phone's system ends the app.
                                           EndCase{"terminating", SDL_APP_TERMINATING}),
                         [](const auto& row) { return std::string(row.param.name); });

// A phone stopped in the background hands over the going and the coming back in one poll.
TEST_F(WindowLoopTest, AwayAndBackInOnePollRunsTheNextFrameAsTheFirst) {
    std::unique_ptr<app::WindowLoop> loop = device->startWindow("Menu");
    ASSERT_NE(loop, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->step());
    const std::uint64_t before = engine.frameCount();
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERBACKGROUND);
    push(SDL_APP_WILLENTERFOREGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    ASSERT_TRUE(loop->step());
    EXPECT_FALSE(loop->away());
    EXPECT_EQ(engine.frameCount(), before + 1);
    EXPECT_EQ(engine.unscaledDeltaTime(), 1.0 / 60.0);
}

TEST_F(WindowLoopTest, TheDesktopLoopRunsTheStepsUntilBeforeFrameSaysStop) {
    int asked = 0;
    const std::uint64_t start = engine.frameCount();
    EXPECT_EQ(device->runWindow("Menu", [&] { return ++asked < 4; }), 0);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(engine.frameCount(), start + 3);
}

TEST_F(WindowLoopTest, NoLoopForASceneThatDoesNotLoad) {
    EXPECT_EQ(device->startWindow("Nowhere"), nullptr);
    EXPECT_EQ(device->runWindow("Nowhere"), 1);
}

// The settings' choice of full screen, kept in the saved progress, is how the next window
// opens; --fullscreen opens full screen whatever was kept.
struct OpeningCase {
    const char* name;
    std::optional<int> kept;  ///< the kept choice, or none
    bool flag;                ///< --fullscreen
    bool fullScreen;
};

class WindowOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(WindowOpeningTest, TheWindowOpensAsChosenAndSwitchesWhenAsked) {
    const OpeningCase& c = GetParam();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        Engine engine;
        app::installModules(engine);
        if (c.kept) engine.store().setInt("FullScreen", *c.kept);
        app::DisplayOptions options;
        options.fullscreen = c.flag;
        app::Device device(engine, false, false, options);
        ASSERT_EQ(device.status(), 0);
        EXPECT_EQ(engine.fullScreen(), c.fullScreen);
        engine.setFullScreen(!c.fullScreen);
        EXPECT_EQ(engine.fullScreen(), !c.fullScreen);
        engine.setFullScreen(c.fullScreen);
        EXPECT_EQ(engine.fullScreen(), c.fullScreen);
    }
    restoreSdl();
}

INSTANTIATE_TEST_SUITE_P(Choices, WindowOpeningTest,
                         ::testing::Values(OpeningCase{"first_start", std::nullopt, false, false},
                                           OpeningCase{"window_kept", 0, false, false},
                                           OpeningCase{"full_screen_kept", 1, false, true},
                                           OpeningCase{"flag_over_a_kept_window", 0, true, true},
                                           // Only 1 means full screen, as for every kept flag.
                                           OpeningCase{"other_value_kept", 7, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(WindowLoopHeadlessTest, NoLoopWithoutAWindow) {
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(fixtureDir("device"), error)) << error;
    {
        app::Device device(engine, true, false, app::DisplayOptions{});
        ASSERT_EQ(device.status(), 0);
        EXPECT_EQ(device.startWindow("Menu"), nullptr);
    }
    restoreSdl();
}

TEST(DeviceFilesTest, TheGamesDataIsReadThroughSdlWhileTheDeviceLives) {
    Engine engine;
    app::installModules(engine);
    EXPECT_NE(dynamic_cast<const PlainFiles*>(&fileSource()), nullptr);
    {
        app::Device device(engine, true, false, app::DisplayOptions{});
        EXPECT_NE(dynamic_cast<const device::SdlFiles*>(&fileSource()), nullptr);
    }
    restoreSdl();
    EXPECT_NE(dynamic_cast<const PlainFiles*>(&fileSource()), nullptr);
}

}  // namespace
}  // namespace hr::test
