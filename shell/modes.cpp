#include "shell/modes.h"

#include "shell/level_selection.h"

namespace hr {

constinit const ModeRow kDayMode{"day", &DayLevel::levelno, "DayLevel", "DayLevel", "DayMode", "DayMode"};
constinit const ModeRow kSnowMode{"snow",      &SnowLevel::levelno, "SnowLevel",
                                  "SnowLevel", "SnowMode",          "SnowMode"};
constinit const ModeRow kRainMode{"rain",       &RainyLevel::levelno, "RainyLevel",
                                  "RainyLevel", "RainyMode",          "RainyMod"};
constinit const ModeRow kCityMode{"city",       &CityLevels::levelno, "CityLevels",
                                  "CityLevels", "CityMode",           "CityMode"};
// No operation writes parking progress.
constinit const ModeRow kParkingMode{"parking",      &ParkingLevel::levelno, nullptr,
                                     "ParkingLevel", "ParkingMode",          "ParkingMode"};

namespace {
constexpr const ModeRow* kRows[] = {&kDayMode, &kSnowMode, &kRainMode, &kCityMode, &kParkingMode};
}  // namespace

std::span<const ModeRow* const> modeRows() {
    return kRows;
}

const ModeRow* findMode(std::string_view name) {
    for (const ModeRow* row : kRows)
        if (name == row->name) return row;
    return nullptr;
}

}  // namespace hr
