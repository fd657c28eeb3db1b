// The window's frame loop a step at a time, as a platform's frame callback would drive it:
// each step runs one frame, the loop ends when the bot says so or the window is closed.

#include <SDL2/SDL.h>

#include "app/window.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

class WindowLoopTest : public DeviceFixture {
  protected:
    app::DisplayOptions display;
};

TEST_F(WindowLoopTest, EachStepRunsOneFrameUntilTheBotStops) {
    app::Device device(engine, false, false, display);
    ASSERT_EQ(device.status(), 0);
    int asked = 0;
    ASSERT_TRUE(device.startWindow("Menu", [&asked] { return ++asked <= 3; }));
    int steps = 0;
    while (device.stepWindow()) ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(device.windowFrames(), 3);
    EXPECT_FALSE(device.stepWindow()) << "a finished loop stays finished";
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheLoopAndQuits) {
    app::Device device(engine, false, false, display);
    ASSERT_EQ(device.status(), 0);
    ASSERT_TRUE(device.startWindow("Menu"));
    ASSERT_TRUE(device.stepWindow());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(device.stepWindow());
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(device.windowFrames(), 1);
}

TEST_F(WindowLoopTest, NoStartWithoutAWindowOrWithAnUnknownScene) {
    {
        app::Device device(engine, false, false, display);
        ASSERT_EQ(device.status(), 0);
        EXPECT_FALSE(device.startWindow("NoSuchScene"));
        EXPECT_FALSE(device.stepWindow());
    }
    app::Device headless(engine, true, false, display);
    EXPECT_FALSE(headless.startWindow("Menu"));
    EXPECT_FALSE(headless.stepWindow());
}

}  // namespace
}  // namespace hr::test
