#pragma once
// The level selection screens: one mechanism, one class per mode made from the mode's row
// (shell/modes.h). Each screen shows its mode's level buttons, opens the ones that saved
// progress makes available, records the level pressed in the mode's class-wide `levelno` and,
// 1.5 s of scaled game time later, loads the mode's mission scene. Its back button returns to
// "ModeSelections".
//
// The screens differ only by their mode's row: the level keys read at start (none for
// parking, which has no progress), the `levelno` set and the mission scene loaded. Each is
// registered under its row's `levelScene` ("DayLevel"), the name its scene gives the class.
//
// Entry i of `levels` opens when its key i holds exactly 1: its button becomes interactable and
// its child at position 0 (the lock) is hidden. The screen never closes an entry, and reads no
// key at or past the end of the table. Which level a button stands for is its binding
// ("Screen.levelselec 3"); the screen never derives it from a table position.

#include "platform/engine/behaviour.h"
#include "platform/engine/registry.h"
#include "shell/modes.h"

namespace hr {

class LevelSelection : public Behaviour {
  public:
    /// The level buttons; each entry carries a Button and a lock as its child at position 0.
    ObjectTable levels;
    /// Shown while the mission loads.
    ObjectRef loading;

    /// Time scale 1, the screen kept awake, then the entries that progress makes available.
    void start() override;
    /// Records `level` as the mode's selected level (no range test) and starts a run of the
    /// loading phase.
    void levelselec(int level);
    /// The name the level buttons bind `levelselec` by.
    static constexpr const char* kPickOp = "levelselec";
    /// A new, unstarted run: show `loading`, wait 1.5 s of scaled game time, load the mission.
    Phase loadingpanel();
    /// Loads "ModeSelections" at once; `levelno` keeps its value and a loading run is dropped.
    void levelback();

  protected:
    explicit LevelSelection(const ModeRow& mode) : mode_(mode) {}

  private:
    const ModeRow& mode_;
};

/// The level selection screen of the mode `Row`.
template <const ModeRow& Row>
class LevelScreen final : public LevelSelection {
  public:
    LevelScreen() : LevelSelection(Row) {}
    /// The mode's selected level; 0 at process start, read by its mission.
    static int levelno;

    /// Registers the screen under the row's level scene, with `levelno` as its selection.
    static void registerIn(Registry& registry) {
        registry.add<LevelScreen>(Row.levelScene)
            .field("levels", &LevelScreen::levels)
            .field("loading", &LevelScreen::loading)
            .op(kPickOp, &LevelScreen::levelselec)
            .op("levelback", &LevelScreen::levelback)
            .phase("loadingpanel", &LevelScreen::loadingpanel);
        registry.addSelection(Row.levelScene, &levelno);
    }
};

template <const ModeRow& Row>
constinit int LevelScreen<Row>::levelno = 0;

/// Registers the level screen of every mode in the list.
template <const ModeRow&... Rows>
void registerLevelScreens(Registry& registry, ModeList<Rows...>) {
    (LevelScreen<Rows>::registerIn(registry), ...);
}

// The screens by the names their scenes give them.
using DayLevel = LevelScreen<kDayMode>;
using SnowLevel = LevelScreen<kSnowMode>;
using RainyLevel = LevelScreen<kRainMode>;
using CityLevels = LevelScreen<kCityMode>;
using ParkingLevel = LevelScreen<kParkingMode>;

}  // namespace hr
