// The window's frame loop a step at a time, as a platform's frame callback would drive it:
// each step runs one frame, the loop ends when the bot says so or the window is closed.

#include <SDL2/SDL.h>

#include <memory>

#include "app/window.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

class WindowStepsTest : public DeviceFixture {
  protected:
    app::DisplayOptions display;
};

TEST_F(WindowStepsTest, EachStepRunsOneFrameUntilTheBotStops) {
    app::Device device(engine, false, false, display);
    ASSERT_EQ(device.status(), 0);
    int asked = 0;
    std::unique_ptr<app::WindowLoop> loop = device.startWindow("Menu", [&asked] { return ++asked <= 3; });
    ASSERT_NE(loop, nullptr);
    int steps = 0;
    while (loop->step()) ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(engine.frameCount(), 3u);
    EXPECT_FALSE(loop->step()) << "a finished loop stays finished";
}

TEST_F(WindowStepsTest, ClosingTheWindowEndsTheLoopAndQuits) {
    app::Device device(engine, false, false, display);
    ASSERT_EQ(device.status(), 0);
    std::unique_ptr<app::WindowLoop> loop = device.startWindow("Menu");
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->step());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(loop->step());
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.frameCount(), 1u);
}

TEST_F(WindowStepsTest, NoStartWithoutAWindowOrWithAnUnknownScene) {
    {
        app::Device device(engine, false, false, display);
        ASSERT_EQ(device.status(), 0);
        EXPECT_EQ(device.startWindow("NoSuchScene"), nullptr);
    }
    app::Device headless(engine, true, false, display);
    EXPECT_EQ(headless.startWindow("Menu"), nullptr);
}

}  // namespace
}  // namespace hr::test
