#pragma once
// The autoplay bot (--autoplay): plays the game as a person would, only through taps on the
// on-screen buttons and the on-screen driving controls of the chosen control scheme (or the
// tilt of the device). It goes from the first scene through both garages, the mode
// selection and a level selection into a mission, presses start, drives along the level's
// Route, chooses a cargo, waits out the held phases and presses next on the complete panel.
//
// The bot is in rooms: the menus (autoplay_menus.h), the driving of the mode's plan
// (autoplay_drivers.h), the control actuator of the chosen scheme (autoplay_controls.h) and
// what it sees on screen (autoplay_screen.h); this session ties them together, watches the
// mission's panels and closes full-screen ads. With `human` a person drives instead
// (autoplay_human.h): each level once from each seeded start, a line per level of how the
// first tries went; the menus, the panels and the hands on the controls are the same.
//
// It prints one line per milestone and finishes when it has completed the levels it set out
// to play; with no progress for 60 s of play it gives up, naming the scene, the level and
// the last milestone.

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shell/modes.h"

namespace hr {
class Engine;
}

namespace hr::app {

struct AutoplayOptions {
    std::string mode = "day";  ///< the name of one of `modes`
    int levels = 0;            ///< how many levels to play; 0: every level of the mode
    int scheme = 0;            ///< the control scheme to drive with: 0 buttons, 1 tilt, 2 wheel
    /// Play like a person (autoplay_human.h), once from each seeded start of `seedText`: a
    /// seed, a list (1,2,3) or a range (1-10); empty: the start of seed 1.
    bool human = false;
    std::string seedText;
    /// The modes the bot knows: the game's, or others a test brings.
    std::span<const ModeRow* const> modes = modeRows();
};

class Autoplay {
  public:
    Autoplay(Engine& engine, AutoplayOptions options, std::ostream& out);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// Looks at the screen and queues this frame's taps and touches. Call before each frame.
    void beforeFrame();
    bool finished() const;
    /// 0 when every level it set out to play was completed, 1 when it gave up.
    int exitCode() const;

    /// True for a known mode name.
    static bool validMode(const std::string& mode);
    /// The game's modes by name, in their rows' order.
    static std::vector<std::string> modeNames();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Runs the bot headless, frames of 1/60 s as fast as the machine allows, until it finishes.
int runAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out);

}  // namespace hr::app
