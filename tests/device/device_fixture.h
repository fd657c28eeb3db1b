#pragma once
// Drawing and input tests without a display: SDL's dummy video driver, frames drawn by the
// software renderer on a surface, pixels read back. Engines step frames of 1/60 s by hand.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "platform/device/input_router.h"
#include "platform/device/offscreen.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {

/// SDL's video on the dummy driver for the whole test program.
class SdlDummyEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

inline bool nearColour(Color a, Color b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(Color c) {
    return '(' + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class DeviceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("device"), error)) << error;
        ASSERT_TRUE(screen.ok());
    }
    void load(const std::string& scene) {
        ASSERT_TRUE(engine.loadScene(scene));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }
    GameObject& object(const std::string& path) {
        GameObject* o = engine.activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Button& button(const std::string& path) { return *object(path).getComponent<Button>(); }
    Color draw(int x, int y) {
        screen.draw(engine, nullptr);
        return screen.pixel(x, y);
    }
    /// Counts pixels of `colour` in a rect of the last frame.
    int countColour(int x, int y, int w, int h, Color colour) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += nearColour(screen.pixel(i, j), colour) ? 1 : 0;
        return n;
    }

    Engine engine;
    device::Offscreen screen;
};

/// SDL events as the window would deliver them, in window coordinates.
inline SDL_Event mouseButton(bool down, float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    return e;
}

inline SDL_Event finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}

inline SDL_Event keyEvent(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

}  // namespace hr::test
