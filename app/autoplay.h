#pragma once
// The autoplay bot (--autoplay): plays the game as a person would, only through taps on the
// on-screen buttons and the on-screen driving controls of the chosen control scheme (or the
// tilt of the device). It goes from the first scene through both garages, the mode
// selection and a level selection into a mission, presses start, drives along the level's
// Route, chooses a cargo, waits out the held phases and presses next on the complete panel.
//
// It prints one line per milestone and finishes when it has completed the levels it set out
// to play; with no progress for 60 s of play it gives up, naming the scene, the level and
// the last milestone.

#include <iosfwd>
#include <memory>
#include <string>

namespace hr {
class Engine;
}

namespace hr::app {

struct AutoplayOptions {
    std::string mode = "day";  ///< day, snow, rain, city or parking
    int levels = 0;            ///< how many levels to play; 0: every level of the mode
    int scheme = 0;            ///< the control scheme to drive with: 0 buttons, 1 tilt, 2 wheel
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

  private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Runs the bot headless, frames of 1/60 s as fast as the machine allows, until it finishes.
int runAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out);

}  // namespace hr::app
