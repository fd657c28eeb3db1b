#pragma once
// What every mission controller shares: the truck of the selected vehicle and what is done to
// it (start pose, drag, engine volume), the panels of the stops, the `fail` phase, the
// buttons `pause`, `resume`, `retry`, `menu`, `Horn` and the three control schemes, the
// banner pairs around a stop and the time scale.
//
//   MissionShell                 CityMode (no opening: its own Load, checkpoint, complete)
//     OpeningMission             ParkingMode (the opening, then free driving)
//       DeliveryRoad             DayMode, SnowMode, RainyMod
//
// Each layer declares only the fields that every class built on it has, under the names the
// scenes use; a mission class declares the rest. Which fields a class has, and in what order,
// is written in that class's registration, from runs of fields
// that the layers offer (registerLevelTables, registerControlsAndHorn, ...); the layers
// register their operations (registerShellOperations and the like).
//
// A controller keeps no state: how far the player has come shows only in which objects are
// shown, the truck's drag and the time scale.

#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/phase.h"
#include "platform/engine/registry.h"
#include "platform/vehicle/control_selector.h"
#include "shell/modes.h"

namespace hr {

class MissionShell : public Behaviour {
  public:
    ObjectRef failpanel;
    ObjectRef pausepanel;
    /// The in-game interface (on-screen driving controls and buttons).
    ObjectRef UI;
    /// Per level: the level's root object; its length is the mode's number of levels.
    ObjectTable levels;
    /// Per level: the truck's start pose.
    ObjectTable positions;
    /// Per vehicle: the trucks.
    ObjectTable players;
    Ref<ControlSelector> controls;
    Ref<AudioSource> horn;

    /// Timed phase: hold the truck, and 2 s later the fail panel (on the right of the screen,
    /// while the camera slides the truck to the left of it).
    Phase fail();
    /// Where the truck stands across the canvas once a fail is framed, canvas pixels from the
    /// left: clear of the fail panel on the right and of the rectangle banner bottom left.
    static constexpr float kFailTruckX = 360.0f;
    void pause();
    void resume();
    void retry();
    void menu();
    void Horn();
    void steering();
    void Tilt();
    void buttons();

    /// The truck of the selected vehicle, or nullptr (with one warning).
    GameObject* truck();
    /// The mission's mode: its selected level and its keys.
    const ModeRow& mode() const { return mode_; }

  protected:
    explicit MissionShell(const ModeRow& mode) : mode_(mode) {}

    /// The mode's selected level n.
    int levelIndex() const { return mode_.level(); }
    /// Entry n of a per-level table, or empty with one warning.
    NamedObject atLevel(const ObjectTable& table) { return entry(table, levelIndex()); }

    // ---- scene start
    /// The screen kept awake and the time scale at 1.
    void keepAwake();
    /// The truck moved to the level's start pose, then shown.
    void placeTruck();
    /// keepAwake, then the level's `minimap`[n] and its root `levels`[n] shown and the truck
    /// placed: the start of every mission that shows its level.
    void openLevel(const ObjectTable& minimap);
    /// The small banner replaces the adaptive one.
    void showSmallBanner();

    // ---- the truck and the scene objects
    void setDrag(float drag);
    void setEngineVolume(float volume);
    void enableAnimator(GameObject* object, std::string_view what);
    void enableAnimator(NamedObject object) { enableAnimator(object.object, object.name); }
    void enableAnimator(const ObjectRef& field) { enableAnimator(field.get(), fieldName(&field)); }
    /// Enables or disables the camera carried by `carrier` (the main camera).
    void setCamera(GameObject* carrier, std::string_view what, bool enabled);
    void setCamera(const ObjectRef& field, bool enabled) {
        setCamera(field.get(), fieldName(&field), enabled);
    }
    /// Shows or hides the truck's first child (the camera of a cut scene).
    void setTruckCutCamera(bool shown);

    // ---- stops and ends
    /// After a stop panel: the small banner gives way to the rectangle and an interstitial.
    void showStopAds();
    /// Stores 1 under the mode's level key of n, with the run's new bests in the same
    /// transaction (missions/run_record.h).
    void markLevelCompleted();
    /// `next`: level n + 1 from its start, or the level selection after the last level.
    void nextLevel();
    /// `level`: the mode's level selection, and nothing else (no ad call, the time scale as
    /// it is: the level screen sets it when it starts).
    void loadLevelSelection();

  private:
    /// Runs beside `fail`: the following camera slides over 0.9 s until the truck stands at
    /// kFailTruckX.
    Phase frameTheFail();

    const ModeRow& mode_;
};

/// Registers `levels`, `positions` and `players`, which every mission lists together.
template <class T>
void registerLevelTables(ClassBuilder<T>& b) {
    b.field("levels", &T::levels, IndexedBy::Level)
        .field("positions", &T::positions, IndexedBy::Level)
        .field("players", &T::players, IndexedBy::Vehicle);
}

/// Registers `controls` and `horn`, the last fields of every mission.
template <class T>
void registerControlsAndHorn(ClassBuilder<T>& b) {
    b.field("controls", &T::controls).field("horn", &T::horn);
}

/// Registers the operations of the shell.
template <class T>
void registerShellOperations(ClassBuilder<T>& b) {
    b.phase("fail", &T::fail)
        .op("pause", &T::pause)
        .op("resume", &T::resume)
        .op("retry", &T::retry)
        .op("menu", &T::menu)
        .op("Horn", &T::Horn)
        .op("steering", &T::steering)
        .op("Tilt", &T::Tilt)
        .op("buttons", &T::buttons);
}

}  // namespace hr
