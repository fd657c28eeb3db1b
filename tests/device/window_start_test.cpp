// What a window's start puts where: the sound device is in place before the first scene
// loads (so that its first sound plays), and the game controllers start only once the first
// frame is shown, so that the first frame does not wait for them.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "app/window.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

TEST(WindowStartTest, SoundBeforeTheFirstSceneAndControllersAfterTheFirstFrame) {
    // A window on SDL's dummy drivers: drawn by the software renderer, shown nowhere.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(fixtureDir("device"), error)) << error;
    {
        app::Device device(engine, false, false, app::DisplayOptions{});
        ASSERT_EQ(device.status(), 0);
        EXPECT_EQ(dynamic_cast<NullAudioBackend*>(&engine.module<AudioSystem>().backend()), nullptr)
            << "the window's device came up without its sound";
        EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u)
            << "the controllers started before the first frame";
        std::unique_ptr<app::WindowLoop> loop = device.startWindow("Menu");
        ASSERT_NE(loop, nullptr);
        ASSERT_TRUE(loop->step());
        ASSERT_EQ(loop->framesShown(), 1u);
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "no controllers after the first frame";
        ASSERT_TRUE(loop->step());
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    }
    // The device's SDL session ended with SDL_Quit; the suite's other tests draw on the video
    // SDL had before.
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace hr::test
