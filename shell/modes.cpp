/*
 * Defines one constant row per mode and the two ways to reach them at run time, as a list or by
 * short name. Each row points at the `levelno` of the LevelScreen class made from that same row,
 * so the rows are constant but the level behind them is not: a write through `level()` changes the
 * screen class's own variable. `constinit` has the rows filled in before any dynamic
 * initialisation, so code that runs at start-up may read them.
 */
#include "shell/modes.h"

#include <cstring>

#include "shell/level_selection.h"

namespace hr {

constinit const ModeRow kDayMode{.name = "day",
                                 .levelno = &LevelScreen<kDayMode>::levelno,
                                 .progressPrefix = "DayLevel",
                                 .levelScene = "DayLevel",
                                 .missionScene = "DayMode",
                                 .missionClass = "DayMode",
                                 .router = "Player",
                                 .selectionOp = "daymode",
                                 .botPlan = BotPlan::Road};
constinit const ModeRow kSnowMode{.name = "snow",
                                  .levelno = &LevelScreen<kSnowMode>::levelno,
                                  .progressPrefix = "SnowLevel",
                                  .levelScene = "SnowLevel",
                                  .missionScene = "SnowMode",
                                  .missionClass = "SnowMode",
                                  .router = "SnowPlayer",
                                  .selectionOp = "snowmode",
                                  .botPlan = BotPlan::Road};
// The names follow no common pattern, so none can be built from another: here the scene is
// "RainyMode" and the class "RainyMod".
constinit const ModeRow kRainMode{.name = "rain",
                                  .levelno = &LevelScreen<kRainMode>::levelno,
                                  .progressPrefix = "RainyLevel",
                                  .levelScene = "RainyLevel",
                                  .missionScene = "RainyMode",
                                  .missionClass = "RainyMod",
                                  .router = "RainyPlayer",
                                  .selectionOp = "rainymode",
                                  .botPlan = BotPlan::Road};
// The plural is part of the saved keys: level 3 is stored under "CityLevels3", and another prefix
// would leave existing progress unread.
constinit const ModeRow kCityMode{.name = "city",
                                  .levelno = &LevelScreen<kCityMode>::levelno,
                                  .progressPrefix = "CityLevels",
                                  .levelScene = "CityLevels",
                                  .missionScene = "CityMode",
                                  .missionClass = "CityMode",
                                  .router = "CityPlayer",
                                  .selectionOp = "citymode",
                                  .botPlan = BotPlan::Road};
// No operation writes parking progress, and the mode selection reaches parking by a link.
constinit const ModeRow kParkingMode{.name = "parking",
                                     .levelno = &LevelScreen<kParkingMode>::levelno,
                                     .progressPrefix = nullptr,
                                     .levelScene = "ParkingLevel",
                                     .missionScene = "ParkingMode",
                                     .missionClass = "ParkingMode",
                                     .router = "FreePlayer",
                                     .selectionOp = nullptr,
                                     .botPlan = BotPlan::Parking};

// The span views a static array, so it stays valid for the whole run.
std::span<const ModeRow* const> modeRows() {
    return GameModes::rows;
}

// Compares exactly, so "Day" does not find "day". `name` must not be null, since strcmp reads it.
// The result points at the shared row, which the caller does not own.
const ModeRow* findMode(std::span<const ModeRow* const> rows, const char* name) {
    for (const ModeRow* row : rows)
        if (std::strcmp(row->name, name) == 0) return row;
    return nullptr;
}

}  // namespace hr
