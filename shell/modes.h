#pragma once
// The game's modes, one row each (shell/modes.cpp). A row is the only place where a mode is
// named: its selected level, progress keys, level selection screen, mission scene and
// controller, the truck's router, the mode selection's button and how the bot plays it. The
// missions, the loading bays, the level screens, the mode selection, the routers, the scene
// check, the command line and the autoplay bot all read it.
//
// The level selection scene's screen class has the scene's name ("CityLevels"); its
// class-wide `levelno` is the mode's selected level. The screen classes are made from the rows
// (shell/level_selection.h), as are the mode selection's operations. A new mode is its row
// (declared below and listed in `GameModes`), its controller and its scenes.

#include <span>

namespace hr {

/// How the bot plays a mode's levels once the mission has started.
enum class BotPlan {
    Road,     ///< along the level's Route to its end, choosing a cargo when asked
    Parking,  ///< into the level's marked bay, and stand there
};

struct ModeRow {
    /// The mode's short name ("day"), as the command line and messages give it.
    const char* name;
    /// The selected level of the mode: `levelno` of its level selection class.
    int* levelno;
    /// Prefix of the mode's level keys ("DayLevel" + n); nullptr for a mode without progress.
    const char* progressPrefix;
    /// The level selection scene and the class of its screen; `next` loads it after the last
    /// level.
    const char* levelScene;
    /// The mission scene, which the level selection loads.
    const char* missionScene;
    /// The class of the mission scene's controller.
    const char* missionClass;
    /// The class of the truck's trigger router, whose `Manager` is a `missionClass`.
    const char* router;
    /// The mode selection's operation that loads `levelScene`; nullptr when the screen reaches
    /// it through a SceneLink instead.
    const char* selectionOp;
    /// How the bot drives the mode's levels.
    BotPlan botPlan;

    int& level() const { return *levelno; }
};

extern const ModeRow kDayMode;
extern const ModeRow kSnowMode;
extern const ModeRow kRainMode;
extern const ModeRow kCityMode;
extern const ModeRow kParkingMode;

/// A list of modes known when the program is built, for what is made once per mode (the level
/// screen classes, the mode selection's operations).
template <const ModeRow&... Rows>
struct ModeList {
    static constexpr const ModeRow* rows[] = {&Rows...};
};

/// The game's modes, in the order above.
using GameModes = ModeList<kDayMode, kSnowMode, kRainMode, kCityMode, kParkingMode>;

/// Every mode, in the order above.
std::span<const ModeRow* const> modeRows();

/// The mode of that short name among `rows`, or nullptr.
const ModeRow* findMode(std::span<const ModeRow* const> rows, const char* name);

}  // namespace hr
