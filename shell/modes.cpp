#include "shell/modes.h"

#include "shell/level_selection.h"

namespace hr {

constinit const ModeRow kDayMode{.name = "day",
                                 .levelno = &DayLevel::levelno,
                                 .progressPrefix = "DayLevel",
                                 .levelScene = "DayLevel",
                                 .missionScene = "DayMode",
                                 .missionClass = "DayMode"};
constinit const ModeRow kSnowMode{.name = "snow",
                                  .levelno = &SnowLevel::levelno,
                                  .progressPrefix = "SnowLevel",
                                  .levelScene = "SnowLevel",
                                  .missionScene = "SnowMode",
                                  .missionClass = "SnowMode"};
constinit const ModeRow kRainMode{.name = "rain",
                                  .levelno = &RainyLevel::levelno,
                                  .progressPrefix = "RainyLevel",
                                  .levelScene = "RainyLevel",
                                  .missionScene = "RainyMode",
                                  .missionClass = "RainyMod"};
constinit const ModeRow kCityMode{.name = "city",
                                  .levelno = &CityLevels::levelno,
                                  .progressPrefix = "CityLevels",
                                  .levelScene = "CityLevels",
                                  .missionScene = "CityMode",
                                  .missionClass = "CityMode"};
// No operation writes parking progress.
constinit const ModeRow kParkingMode{.name = "parking",
                                     .levelno = &ParkingLevel::levelno,
                                     .progressPrefix = nullptr,
                                     .levelScene = "ParkingLevel",
                                     .missionScene = "ParkingMode",
                                     .missionClass = "ParkingMode"};

namespace {
constexpr const ModeRow* kRows[] = {&kDayMode, &kSnowMode, &kRainMode, &kCityMode, &kParkingMode};
}  // namespace

std::span<const ModeRow* const> modeRows() {
    return kRows;
}

}  // namespace hr
