// Menus without a mouse: Tab, Shift+Tab and the arrows move the focus through the buttons a
// tap could reach, in reading order; Enter clicks the focused one; the ring shows where it is.

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/device/focus_ring.h"
#include "platform/engine/registry.h"
#include "platform/ui/ui_module.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

/// A stand-in mission controller: its pause operation marks a running mission.
class FocusTestMission : public Component {
  public:
    void pause() {}
};

HR_REGISTER_COMPONENT(FocusTestMission) {
    registry.add<FocusTestMission>("DeviceTestFocusMission").op("pause", &FocusTestMission::pause);
}

class FocusTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        load("Menu");
        router.setGeometry({1280, 720, 1280, 720});
    }
    void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e = keyEvent(true, key);
        e.key.keysym.mod = mod;
        router.handle(e);
        e.type = SDL_KEYUP;
        router.handle(e);
        frames(1);
    }
    /// The focused button's object name, or "" for none.
    std::string focus() {
        const Button* b = engine.module<UiModule>().focused();
        return b != nullptr ? b->gameObject().name() : "";
    }

    device::InputRouter router{engine, nullptr};
};

// The fixture's menu: Play in the middle; Locked (not interactable) bottom left; Under bottom
// right, its centre covered by Over. Only Play and Over can take the focus.
TEST_F(FocusTest, TabWalksTheReachableButtonsInReadingOrderAndWraps) {
    EXPECT_EQ(focus(), "") << "no focus before a key asks for it";
    const std::pair<Uint16, const char*> steps[] = {{KMOD_NONE, "Play"},
                                                    {KMOD_NONE, "Over"},
                                                    {KMOD_NONE, "Play"},
                                                    {KMOD_LSHIFT, "Over"},
                                                    {KMOD_LSHIFT, "Play"}};
    for (const auto& [mod, expected] : steps) {
        press(SDLK_TAB, mod);
        EXPECT_EQ(focus(), expected) << (mod == KMOD_NONE ? "tab" : "shift+tab");
    }
    press(SDLK_DOWN);
    EXPECT_EQ(focus(), "Over");
    press(SDLK_LEFT);
    EXPECT_EQ(focus(), "Play");
}

TEST_F(FocusTest, EnterClicksTheFocusedButtonAndAPointerDropsTheFocus) {
    press(SDLK_RETURN);
    EXPECT_EQ(button("Canvas/Over").clicks() + button("Canvas/Play").clicks(), 0) << "Enter without focus";
    press(SDLK_TAB);
    press(SDLK_TAB);
    press(SDLK_RETURN);
    EXPECT_EQ(button("Canvas/Over").clicks(), 1);
    EXPECT_TRUE(object("Canvas/Badge").activeSelf());
    router.handle(mouseButton(true, 10, 10));
    router.handle(mouseButton(false, 10, 10));
    frames(1);
    EXPECT_EQ(focus(), "");
    press(SDLK_RETURN);
    EXPECT_EQ(button("Canvas/Over").clicks(), 1);
}

TEST_F(FocusTest, AShownPanelTakesTheFocusOffWhatItCovers) {
    press(SDLK_TAB);
    ASSERT_EQ(focus(), "Play");
    press(SDLK_RETURN);  // Play shows the panel over itself
    ASSERT_TRUE(object("Canvas/Panel").activeSelf());
    EXPECT_EQ(focus(), "") << "the focus stays on a covered button";
    press(SDLK_TAB);
    EXPECT_NE(focus(), "Play");
}

TEST_F(FocusTest, WhileAMissionRunsTheArrowsDriveAndOnlyTabMovesTheFocus) {
    engine.createObject("Mission").addComponent<FocusTestMission>();
    press(SDLK_DOWN);
    EXPECT_EQ(focus(), "");
    press(SDLK_TAB);
    EXPECT_EQ(focus(), "Play");
    engine.setTimeScale(0.0);  // a pause panel is up: the arrows are the menu's again
    press(SDLK_DOWN);
    EXPECT_EQ(focus(), "Over");
}

TEST_F(FocusTest, TheRingIsDrawnAroundTheFocusedButtonOnly) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return Color{p[0], p[1], p[2], p[3]};
    };
    const Color ring{device::kFocusRingRgb[0], device::kFocusRingRgb[1], device::kFocusRingRgb[2], 255};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    device::drawFocusRing(renderer, engine, 1280, 720);
    EXPECT_FALSE(nearColour(pixel(475, 360), ring)) << "no ring without focus";

    press(SDLK_TAB);  // Play: x 480..800, y 310..410
    device::drawFocusRing(renderer, engine, 1280, 720);
    EXPECT_TRUE(nearColour(pixel(475, 360), ring)) << describe(pixel(475, 360));
    EXPECT_TRUE(nearColour(pixel(640, 305), ring)) << describe(pixel(640, 305));
    EXPECT_FALSE(nearColour(pixel(640, 360), ring)) << "the ring leaves the button itself alone";
    EXPECT_FALSE(nearColour(pixel(1180, 635), ring)) << "only the focused button has a ring";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace hr::test
