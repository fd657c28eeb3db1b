// The desktop's and the phone's habits at the input router and the window: a game
// controller's buttons, stick and triggers as keys, Escape and the phone's back key as
// "back" where they pause nothing, the window losing focus or the app going to the
// background pausing the mission, F11 and Alt+Enter switching to full screen.

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/window.h"
#include "platform/engine/registry.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

/// Every key event the game receives, as "down NAME" and "up NAME".
class KeyLog final : public EngineModule {
  public:
    explicit KeyLog(Engine&) {}
    // Keeps only key presses and releases; input events of other types are dropped, so an empty
    // log says that no key arrived, not that no input did.
    void onInput(const InputEvent& e) override {
        if (e.type == InputEvent::Type::KeyDown) seen.push_back("down " + e.key);
        if (e.type == InputEvent::Type::KeyUp) seen.push_back("up " + e.key);
    }
    std::vector<std::string> seen;
};

/// A stand-in mission controller with a pause operation.
class AwayMission : public Component {
  public:
    // Counts every call and stops the engine's time, so a second pause of a mission already
    // stopped would show as 2.
    void pause() {
        ++pauses;
        engine().setTimeScale(0);
    }
    int pauses = 0;
};

// The tests never call pause() themselves. The operation bound here to the name "pause" makes it
// reachable by name, and the count shows whether an event led to it.
HR_REGISTER_COMPONENT(AwayMission) {
    registry.add<AwayMission>("DeviceTestAwayMission").op("pause", &AwayMission::pause);
}

// The event starts zeroed, so cbutton.state stays 0 (SDL_RELEASED) for a press too; only the type
// tells a press from a release.
SDL_Event controllerButton(bool down, Uint8 button) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

// `share` is the part of full travel, from -1 to 1, since a larger value would not fit Sint16. For
// example -0.6 gives -19660 after the cast drops the fraction, and 1 gives 32767.
SDL_Event controllerAxis(Uint8 axis, float share) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = static_cast<Sint16>(share * 32767.0f);
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event typed(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class RouterTest : public DeviceFixture {
  protected:
    // The base goes first: it installs the modules and sets the scenes folder that load() needs to
    // find "Menu". No mission is created here, so a test starts with nothing to pause unless it
    // calls runningMission().
    void SetUp() override {
        DeviceFixture::SetUp();
        load("Menu");
        log = &engine.module<KeyLog>();
        router.setPauseObserver([this] { ++observed; });
    }
    /// The keys the game received in the next frame.
    std::vector<std::string> nextFrame() {
        // Cleared before the frame, not after it: the tests call handle() first, so what is
        // returned must have been delivered by the frame itself. A key handed over already inside
        // handle() would be wiped here and missed.
        log->seen.clear();
        frames(1);
        // Returned as a copy, so a test can keep the press list while the next call clears the
        // log.
        return log->seen;
    }
    AwayMission& runningMission() { return engine.createObject("Mission").addComponent<AwayMission>(); }

    // Holds on to the engine of the base class, which is built before this member and destroyed
    // after it.
    device::InputRouter router{engine, nullptr};
    // Not owned; null until SetUp has fetched the module from the engine.
    KeyLog* log = nullptr;
    int observed = 0;
};

struct ButtonCase {
    const char* name;
    Uint8 button;
    const char* key;  ///< the key the game sees; empty for none
};

// RouterTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ControllerButtonTest : public RouterTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ControllerButtonTest, PressAndReleaseArriveAsTheKey) {
    const ButtonCase& c = GetParam();
    router.handle(controllerButton(true, c.button));
    const std::vector<std::string> down = nextFrame();
    router.handle(controllerButton(false, c.button));
    const std::vector<std::string> up = nextFrame();
    if (std::string(c.key).empty()) {
        EXPECT_TRUE(down.empty() && up.empty());
        return;
    }
    // Stops the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(down.empty());
    // Only the first entry is compared: for the buttons that become escape, "back" follows in the
    // same frame, as no mission is running. The release list is compared whole, so "back" must be
    // over before the button is let go.
    EXPECT_EQ(down.front(), std::string("down ") + c.key);
    EXPECT_EQ(up, std::vector<std::string>{std::string("up ") + c.key});
}

INSTANTIATE_TEST_SUITE_P(Buttons, ControllerButtonTest,
                         ::testing::Values(ButtonCase{"dpad_up", SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
                                           ButtonCase{"dpad_down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
                                           ButtonCase{"dpad_left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
                                           ButtonCase{"dpad_right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                      "right"},
                                           ButtonCase{"a", SDL_CONTROLLER_BUTTON_A, "return"},
                                           ButtonCase{"b", SDL_CONTROLLER_BUTTON_B, "escape"},
                                           ButtonCase{"back", SDL_CONTROLLER_BUTTON_BACK, "escape"},
                                           ButtonCase{"start", SDL_CONTROLLER_BUTTON_START, "escape"},
                                           ButtonCase{"x", SDL_CONTROLLER_BUTTON_X, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

// The stick and the triggers hold their key past half their travel and let it go below 30 %,
// so that a stick resting near the threshold does not flicker.
TEST_F(RouterTest, StickSteersAndTriggersDriveWithAMarginBeforeTheRelease) {
    struct Step {
        Uint8 axis;
        float share;
        std::vector<std::string> keys;
    };
    // The rows build on each other and must stay in order. -0.45 and -0.35 both lie between the
    // two thresholds: the first presses nothing from rest, the second keeps the left key held
    // since -0.6. In the lists the first word is the press or release and the second the key, so
    // "up up" releases the up key.
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -0.45f, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -0.6f, {"down left"}},
        {SDL_CONTROLLER_AXIS_LEFTX, -0.35f, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, -0.2f, {"up left"}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.9f, {"down right"}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.0f, {"up right"}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f, {"down up"}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.1f, {"up up"}},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f, {"down down"}},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f, {"up down"}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 1.0f, {}},
    };
    for (const Step& s : steps) {
        router.handle(controllerAxis(s.axis, s.share));
        // The cast makes the axis print as a number; a Uint8 would print as a character.
        EXPECT_EQ(nextFrame(), s.keys) << "axis " << int(s.axis) << " at " << s.share;
    }
}

// Escape, the phone's back key and a controller's B: they pause a running mission; where
// they pause nothing the game gets "back" as well.
TEST_F(RouterTest, EscapeIsBackWhereItPausesNothing) {
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        router.handle(keyEvent(true, code));
        router.handle(keyEvent(false, code));
        // Both events are handled before one frame runs, yet "back" is pressed and released inside
        // the escape press, before its release.
        EXPECT_EQ(nextFrame(), (std::vector<std::string>{"down escape", "down back", "up back", "up escape"}))
            << code;
    }
    AwayMission& mission = runningMission();
    router.handle(controllerButton(true, SDL_CONTROLLER_BUTTON_B));
    router.handle(controllerButton(false, SDL_CONTROLLER_BUTTON_B));
    // Checked before any frame has run: the pause must happen within handle(), while the keys wait
    // for the next frame.
    EXPECT_EQ(mission.pauses, 1);
    EXPECT_EQ(nextFrame(), (std::vector<std::string>{"down escape", "up escape"}));
    // Paused, the next Escape pauses nothing: it is back (the pause panel's resume).
    router.handle(keyEvent(true, SDLK_ESCAPE));
    router.handle(keyEvent(false, SDLK_ESCAPE));
    EXPECT_EQ(mission.pauses, 1);
    // Keys still arrive although the mission has set the time scale to 0; without that a paused
    // game could not be resumed by key.
    EXPECT_EQ(nextFrame(), (std::vector<std::string>{"down escape", "down back", "up back", "up escape"}));
}

struct AwayCase {
    const char* name;
    SDL_Event event;
    bool pauses;
};

class AwayTest : public RouterTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AwayTest, LeavingTheGamePausesTheRunningMission) {
    const AwayCase& c = GetParam();
    AwayMission& mission = runningMission();
    router.handle(c.event);
    EXPECT_EQ(mission.pauses, c.pauses ? 1 : 0);
    EXPECT_EQ(observed, c.pauses ? 1 : 0) << "a recording must hold the pause";
    // Unlike Escape, which pauses and still reaches the game as a key, leaving the game is seen
    // only through the pause.
    EXPECT_TRUE(nextFrame().empty()) << "no key reaches the game";
}

INSTANTIATE_TEST_SUITE_P(
    Events, AwayTest,
    ::testing::Values(AwayCase{"focus_lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
                      AwayCase{"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
                      AwayCase{"will_enter_background", typed(SDL_APP_WILLENTERBACKGROUND), true},
                      AwayCase{"did_enter_background", typed(SDL_APP_DIDENTERBACKGROUND), true},
                      AwayCase{"focus_gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
                      AwayCase{"foreground", typed(SDL_APP_DIDENTERFOREGROUND), false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RouterTest, NoPauseWhenAwayForTheBotOrInAReplay) {
    AwayMission& mission = runningMission();
    router.setPauseWhenAway(false);
    router.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(mission.pauses, 0);
    // Switched back on first, so that the next zero can come only from the ignored input. The last
    // event, with both settings restored, does pause and so proves that the mission could have
    // been paused all along.
    router.setPauseWhenAway(true);
    router.setInputIgnored(true);
    router.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(mission.pauses, 0) << "a replay plays the recorded pauses only";
    router.setInputIgnored(false);
    router.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(mission.pauses, 1);
}

SDL_Event keyWith(SDL_Keycode key, Uint16 mod) {
    SDL_Event e = keyEvent(true, key);
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(RouterTest, F11AndAltEnterSwitchFullScreenAndStayOutOfTheGame) {
    std::string error;
    const std::unique_ptr<device::Window> window = device::Window::open({}, error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_FALSE(window->fullscreen());
    // `fullscreen` is the state expected after the event, not whether the event switches it.
    struct Press {
        SDL_Event event;
        bool fullscreen;
        std::vector<std::string> keys;
    };
    // Each switch flips the state left by the row before, starting from a window that is not full
    // screen. The plain Return at the end changes nothing and does reach the game, which shows
    // that Alt makes the difference.
    const Press presses[] = {
        {keyWith(SDLK_F11, KMOD_NONE), true, {}},
        {keyWith(SDLK_F11, KMOD_NONE), false, {}},
        {keyWith(SDLK_RETURN, KMOD_LALT), true, {}},
        {keyWith(SDLK_RETURN, KMOD_RALT), false, {}},
        {keyWith(SDLK_RETURN, KMOD_NONE), false, {"down return"}},
    };
    for (const Press& p : presses) {
        // SDL_PushEvent takes a pointer to a non-const event, and the table is const.
        SDL_Event e = p.event;
        // 1 means queued; 0 would mean that an event filter dropped it, and a negative value an
        // error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // Goes through the window's own polling instead of router.handle(), since the full screen
        // state belongs to the window; the router is passed along for the keys meant for the game.
        window->pollEvents(engine, router);
        EXPECT_EQ(window->fullscreen(), p.fullscreen) << SDL_GetKeyName(p.event.key.keysym.sym);
        EXPECT_EQ(nextFrame(), p.keys) << SDL_GetKeyName(p.event.key.keysym.sym);
    }
}

}  // namespace
}  // namespace hr::test
