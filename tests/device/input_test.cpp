// Window events to the game: the letterbox mapping of window points to canvas points, taps
// on covered and disabled buttons, touches without their mouse copies, keys and Escape.

#include "platform/device/letterbox.h"
#include "platform/engine/registry.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

::testing::Environment* const kSdl = ::testing::AddGlobalTestEnvironment(new SdlDummyEnvironment);

struct LetterboxCase {
    const char* name;
    device::WindowGeometry geometry;
    Vec2 window;  ///< where the tap lands, window coordinates
    Vec2 canvas;  ///< where the game must see it
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, WindowPointMapsToCanvasPoint) {
    const LetterboxCase& c = GetParam();
    const Vec2 got = device::windowToCanvas(c.window, c.geometry.windowWidth, c.geometry.windowHeight,
                                            c.geometry.outputWidth, c.geometry.outputHeight);
    EXPECT_NEAR(got.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(got.y, c.canvas.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, LetterboxTest,
    ::testing::Values(
        LetterboxCase{"same_size_centre", {1280, 720, 1280, 720}, {640, 360}, {640, 360}},
        LetterboxCase{"same_size_corner", {1280, 720, 1280, 720}, {0, 0}, {0, 0}},
        LetterboxCase{"scaled_up", {1920, 1080, 1920, 1080}, {1920, 1080}, {1280, 720}},
        LetterboxCase{"scaled_down", {640, 360, 640, 360}, {160, 90}, {320, 180}},
        // Taller than 16:9: bars above and below (1000 wide, canvas 562.5 tall, 218.75 bar).
        LetterboxCase{"bars_top_bottom", {1000, 1000, 1000, 1000}, {500, 218.75f}, {640, 0}},
        LetterboxCase{"bars_top_bottom_bottom_edge", {1000, 1000, 1000, 1000}, {0, 781.25f}, {0, 720}},
        // Wider than 16:9: bars left and right (720 tall at scale 1, bars of 360).
        LetterboxCase{"bars_left_right", {2000, 720, 2000, 720}, {360, 100}, {0, 100}},
        LetterboxCase{"bars_left_right_on_bar", {2000, 720, 2000, 720}, {100, 100}, {-260, 100}},
        // High-DPI: events in window points, the output has twice the pixels.
        LetterboxCase{"high_dpi", {1280, 720, 2560, 1440}, {320, 180}, {320, 180}},
        LetterboxCase{"high_dpi_letterboxed", {800, 800, 1600, 1600}, {400, 400}, {640, 360}}),
    [](const ::testing::TestParamInfo<LetterboxCase>& p) { return std::string(p.param.name); });

class TapTest : public DeviceFixture, public ::testing::WithParamInterface<device::WindowGeometry> {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        load("Menu");
        router = std::make_unique<device::InputRouter>(engine, nullptr);
        router->setGeometry(GetParam());
    }
    /// The window point showing canvas point `canvas` in this geometry.
    Vec2 windowPointOf(Vec2 canvas) const {
        const device::WindowGeometry& g = GetParam();
        const device::Letterbox box = device::Letterbox::fit(g.outputWidth, g.outputHeight);
        const Vec2 out = box.toOutput(canvas);
        return {out.x * g.windowWidth / g.outputWidth, out.y * g.windowHeight / g.outputHeight};
    }
    void tap(Vec2 canvas) {
        const Vec2 w = windowPointOf(canvas);
        router->handle(mouseButton(true, w.x, w.y));
        router->handle(mouseButton(false, w.x, w.y));
        frames(1);
    }
    std::unique_ptr<device::InputRouter> router;
};

TEST_P(TapTest, TapOnCoveredButtonReachesTheTopOne) {
    // "Over" (1120..1240 x 590..680) lies on top of "Under" (1040..1240 x 590..680).
    tap({1180, 635});
    EXPECT_EQ(button("Canvas/Over").clicks(), 1);
    EXPECT_EQ(button("Canvas/Under").clicks(), 0);
    EXPECT_TRUE(object("Canvas/Badge").activeSelf());
    // The part of "Under" that is not covered still takes taps.
    tap({1070, 635});
    EXPECT_EQ(button("Canvas/Under").clicks(), 1);
    EXPECT_EQ(button("Canvas/Over").clicks(), 1);
}

TEST_P(TapTest, NonInteractableButtonIgnoresTaps) {
    tap({140, 635});  // "Locked"
    EXPECT_EQ(button("Canvas/Locked").clicks(), 0);
    EXPECT_FALSE(object("Canvas/Panel").activeSelf());
    button("Canvas/Locked").setInteractable(true);
    tap({140, 635});
    EXPECT_EQ(button("Canvas/Locked").clicks(), 1);
    EXPECT_TRUE(object("Canvas/Panel").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TapTest,
                         ::testing::Values(device::WindowGeometry{1280, 720, 1280, 720},
                                           device::WindowGeometry{1920, 1080, 1920, 1080},
                                           device::WindowGeometry{1000, 1000, 1000, 1000},
                                           device::WindowGeometry{2400, 720, 2400, 720},
                                           device::WindowGeometry{1280, 720, 2560, 1440}));

using TouchTest = DeviceFixture;

TEST_F(TouchTest, FingerTapClicksOnceAndItsMouseCopyIsIgnored) {
    load("Menu");
    device::InputRouter router(engine, nullptr);
    router.setGeometry({1280, 720, 1280, 720});
    // A finger on the play button, with the mouse events SDL makes of it.
    router.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    router.handle(mouseButton(true, 640, 360, SDL_TOUCH_MOUSEID));
    router.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    router.handle(mouseButton(false, 640, 360, SDL_TOUCH_MOUSEID));
    frames(1);
    EXPECT_EQ(button("Canvas/Play").clicks(), 1);
}

TEST_F(TouchTest, SecondFingerIsASecondPointerAndTheFirstStaysPrimary) {
    load("Menu");
    device::InputRouter router(engine, nullptr);
    router.setGeometry({1280, 720, 1280, 720});
    router.handle(finger(SDL_FINGERDOWN, 100, 0.1f, 0.9f));
    router.handle(finger(SDL_FINGERDOWN, 200, 0.9f, 0.5f));
    frames(1);
    ASSERT_EQ(engine.input().touches().size(), 2u);
    EXPECT_TRUE(engine.input().pointerHeld());
    EXPECT_NEAR(engine.input().pointerPosition().x, 128.0f, 0.01f);
    // The first lifts; a new finger takes the free primary slot.
    router.handle(finger(SDL_FINGERUP, 100, 0.1f, 0.9f));
    router.handle(finger(SDL_FINGERDOWN, 300, 0.5f, 0.5f));
    frames(1);
    ASSERT_EQ(engine.input().touches().size(), 2u);
    EXPECT_NEAR(engine.input().pointerPosition().x, 640.0f, 0.01f);
}

TEST_F(TouchTest, KeysArriveByName) {
    load("Menu");
    device::InputRouter router(engine, nullptr);
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_UP, "up"}, {SDLK_DOWN, "down"}, {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"}, {SDLK_w, "w"},
        {SDLK_a, "a"},   {SDLK_s, "s"},       {SDLK_d, "d"},       {SDLK_SPACE, "space"}};
    for (const auto& [code, name] : keys) {
        router.handle(keyEvent(true, code));
        frames(1);
        EXPECT_TRUE(engine.input().keyHeld(name)) << name;
        router.handle(keyEvent(false, code));
        frames(1);
        EXPECT_FALSE(engine.input().keyHeld(name)) << name;
    }
}

// A key held through a long wait (a checkpoint scene) once stopped driving while the
// on-screen pedal still worked: its press was lost while it stayed held, and every repeat
// after that was dropped, so the game saw it released until it was pressed anew.
TEST_F(TouchTest, AKeyHeldAfterItsPressWasLostComesBackWithItsRepeats) {
    load("Menu");
    device::InputRouter router(engine, nullptr);
    auto repeat = [](SDL_Keycode code) {
        SDL_Event e = keyEvent(true, code);
        e.key.repeat = 1;
        return e;
    };
    router.handle(keyEvent(true, SDLK_UP));
    router.handle(repeat(SDLK_UP));
    frames(1);
    EXPECT_TRUE(engine.input().keyHeld("up"));
    // The window system sends a release in the middle of the hold; the key stays down.
    router.handle(keyEvent(false, SDLK_UP));
    frames(1);
    EXPECT_FALSE(engine.input().keyHeld("up"));
    router.handle(repeat(SDLK_UP));
    frames(1);
    EXPECT_TRUE(engine.input().keyHeld("up")) << "the repeat of a key the game does not hold presses it";
    router.handle(keyEvent(false, SDLK_UP));
    frames(1);
    EXPECT_FALSE(engine.input().keyHeld("up"));
}

/// A stand-in mission controller with a pause operation.
class PausingMission : public Component {
  public:
    void pause() {
        ++pauses;
        engine().setTimeScale(0);
    }
    int pauses = 0;
};

HR_REGISTER_COMPONENT(PausingMission) {
    registry.add<PausingMission>("DeviceTestPausingMission").op("pause", &PausingMission::pause);
}

TEST_F(TouchTest, EscapePausesTheRunningMission) {
    load("Menu");
    device::InputRouter router(engine, nullptr);
    // Without a mission Escape is only a key.
    router.handle(keyEvent(true, SDLK_ESCAPE));
    frames(1);
    EXPECT_TRUE(engine.input().keyHeld("escape"));
    EXPECT_EQ(engine.timeScale(), 1.0);
    router.handle(keyEvent(false, SDLK_ESCAPE));

    GameObject& controller = engine.createObject("Mission");
    auto& mission = controller.addComponent<PausingMission>();
    controller.setActive(false);
    router.handle(keyEvent(true, SDLK_ESCAPE));
    router.handle(keyEvent(false, SDLK_ESCAPE));
    EXPECT_EQ(mission.pauses, 0) << "a hidden mission is not paused";
    controller.setActive(true);
    router.handle(keyEvent(true, SDLK_ESCAPE));
    router.handle(keyEvent(false, SDLK_ESCAPE));
    EXPECT_EQ(mission.pauses, 1);
    EXPECT_EQ(engine.timeScale(), 0.0);
}

// Regression: Escape over the fail or complete panel paused again, and the pause panel's
// resume then started the game under the frozen panel.
TEST_F(TouchTest, EscapeDoesNothingWhilePlayIsFrozen) {
    load("Menu");
    device::InputRouter router(engine, nullptr);
    GameObject& controller = engine.createObject("Mission");
    auto& mission = controller.addComponent<PausingMission>();
    engine.setTimeScale(0.0);  // a stop panel is up
    router.handle(keyEvent(true, SDLK_ESCAPE));
    router.handle(keyEvent(false, SDLK_ESCAPE));
    EXPECT_EQ(mission.pauses, 0);
    engine.setTimeScale(1.0);
    router.handle(keyEvent(true, SDLK_ESCAPE));
    router.handle(keyEvent(false, SDLK_ESCAPE));
    EXPECT_EQ(mission.pauses, 1);
}

}  // namespace
}  // namespace hr::test
