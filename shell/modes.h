#pragma once
// The game's five modes, one row each. A row is the only place where a mode's selected level,
// progress keys, level selection scene and mission scene are named together: the missions,
// the loading bays, the level screens, the scene check and the autoplay bot all read it.
//
//   mode     selected level          progress keys        level selection  mission
//   day      DayLevel::levelno       "DayLevel" + n       "DayLevel"       "DayMode"
//   snow     SnowLevel::levelno      "SnowLevel" + n      "SnowLevel"      "SnowMode"
//   rain     RainyLevel::levelno     "RainyLevel" + n     "RainyLevel"     "RainyMode"
//   city     CityLevels::levelno     "CityLevels" + n     "CityLevels"     "CityMode"
//   parking  ParkingLevel::levelno   none                 "ParkingLevel"   "ParkingMode"
//
// The level selection scene's screen class has the scene's name ("CityLevels").

#include <span>

namespace hr {

struct ModeRow {
    /// The mode's short name ("day"), as the command line and messages give it.
    const char* name;
    /// The selected level of the mode: `levelno` of its level selection class.
    int* levelno;
    /// Prefix of the mode's level keys ("DayLevel" + n); nullptr for a mode without progress.
    const char* progressPrefix;
    /// The level selection scene, which `next` loads after the last level.
    const char* levelScene;
    /// The mission scene, which the level selection loads.
    const char* missionScene;
    /// The class of the mission scene's controller.
    const char* missionClass;

    int& level() const { return *levelno; }
};

extern const ModeRow kDayMode;
extern const ModeRow kSnowMode;
extern const ModeRow kRainMode;
extern const ModeRow kCityMode;
extern const ModeRow kParkingMode;

/// Every mode, in the order above.
std::span<const ModeRow* const> modeRows();

}  // namespace hr
