#pragma once
// The five level selection screens: one mechanism in five classes. Each screen shows its
// mode's level buttons, opens the ones that saved progress makes available, records the level
// pressed in the mode's class-wide `levelno` and, 1.5 s of scaled game time later, loads the
// mode's mission scene. Its back button returns to "ModeSelections".
//
// The classes differ only by their mode's row (shell/modes.h): the level keys read at start
// (none for parking, which has no progress), the `levelno` set and the mission scene loaded.
//
// Entry i of `levels` opens when its key i holds exactly 1: its button becomes interactable and
// its child at position 0 (the lock) is hidden. The screen never closes an entry, and reads no
// key at or past the end of the table. Which level a button stands for is its binding
// ("Screen.levelselec 3"); the screen never derives it from a table position.

#include <vector>

#include "platform/engine/behaviour.h"

namespace hr {

struct ModeRow;

class LevelSelection : public Behaviour {
  public:
    /// The level buttons; each entry carries a Button and a lock as its child at position 0.
    std::vector<GameObject*> levels;
    /// Shown while the mission loads.
    GameObject* loading = nullptr;

    /// Time scale 1, the screen kept awake, then the entries that progress makes available.
    void start() override;
    /// Records `level` as the mode's selected level (no range test) and starts a run of the
    /// loading phase.
    void levelselec(int level);
    /// A new, unstarted run: show `loading`, wait 1.5 s of scaled game time, load the mission.
    Phase loadingpanel();
    /// Loads "ModeSelections" at once; `levelno` keeps its value and a loading run is dropped.
    void levelback();

  protected:
    explicit LevelSelection(const ModeRow& mode) : mode_(mode) {}

  private:
    const ModeRow& mode_;
};

class DayLevel final : public LevelSelection {
  public:
    DayLevel();
    /// The selected day level; 0 at process start, read by the day mission.
    static int levelno;
};

class SnowLevel final : public LevelSelection {
  public:
    SnowLevel();
    /// The selected snow level.
    static int levelno;
};

class RainyLevel final : public LevelSelection {
  public:
    RainyLevel();
    /// The selected rain level.
    static int levelno;
};

class CityLevels final : public LevelSelection {
  public:
    CityLevels();
    /// The selected city level.
    static int levelno;
};

class ParkingLevel final : public LevelSelection {
  public:
    ParkingLevel();
    /// The selected parking level.
    static int levelno;
};

}  // namespace hr
