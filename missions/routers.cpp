/*
 * Holds the trigger tables of the trucks: each row ties a zone's tag to a phase to start, a
 * removal, a payment or a weather switch. Shared rows are joined at compile time into one table
 * per delivery mode. Each RouterInfo binds a table to its mode's class names, and the router
 * classes are registered under those names. routerInfos() lists the same tables for other code,
 * such as the run record, which reads coin values from them.
 */
#include "missions/routers.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/engine/registry.h"
#include "shell/modes.h"

namespace hr {

namespace {

using Remove = RouterRow::Remove;
using Weather = RouterRow::Weather;

/// The rows of the parts, one after the other.
template <std::size_t... N>
constexpr auto join(const RouterRow (&... parts)[N]) {
    // The size is the sum of the parts: 5 + 1 + 3 = 9 rows for the day router, and 11 for rain
    // with its two weather rows.
    std::array<RouterRow, (N + ...)> rows{};
    // The comma fold runs left to right, so `at` is the number of rows already copied: 0, 5, then
    // 6 for the day router's parts.
    std::size_t at = 0;
    ((std::copy(std::begin(parts), std::end(parts), rows.begin() + at), at += N), ...);
    return rows;
}

// The rows every delivery router begins with, and those after its police post row.
constexpr RouterRow kDeliveryHead[] = {
    {"complete", "complete"},        {"fail", "fail"},
    {"Load", "Load", Remove::After}, {"checkpoint1", "checkpoint", Remove::After},
    {"map", {}, Remove::Before},
};
// A part of its own, so that a mode can leave it out without repeating the rows around it.
constexpr RouterRow kPolicePost[] = {{"choki", "Choki", Remove::Before}};
// The cash in these rows is also what coinValue() in missions/run_record.cpp reports, so a change
// here reaches the run's summary as well.
constexpr RouterRow kDeliveryTail[] = {
    {"lastchoki", "DriverReached", Remove::After},
    {"props", {}, Remove::After, 500},
    {"animals", {}, Remove::After, 300},
};
constexpr RouterRow kSnowWeather[] = {
    {"snowoff", {}, Remove::Never, 0, Weather::Hide},
    {"snowon", {}, Remove::Never, 0, Weather::Show},
};
constexpr RouterRow kRainWeather[] = {
    {"Rainoff", {}, Remove::Never, 0, Weather::Hide},
    {"Rainon", {}, Remove::Never, 0, Weather::Show},
};

constexpr auto kPlayerRows = join(kDeliveryHead, kPolicePost, kDeliveryTail);
// The snow levels have no working police posts: a "choki" zone there does nothing.
constexpr auto kSnowPlayerRows = join(kDeliveryHead, kDeliveryTail, kSnowWeather);
constexpr auto kRainyPlayerRows = join(kDeliveryHead, kPolicePost, kDeliveryTail, kRainWeather);

constexpr RouterRow kCityPlayerRows[] = {
    {"complete", "complete"},
    {"fail", "fail"},
    {"checkpoint1", "checkpoint", Remove::After},
    {"map", {}, Remove::Before},
    {"Load", "Load", Remove::Before},
};

constexpr RouterRow kFreePlayerRows[] = {{"fail", "fail"}};

}  // namespace

// Read from the rows when the program starts; the routers' registration below follows in
// this file, and the rows themselves are constants.
const RouterInfo kPlayerRouter{kDayMode.router, kDayMode.missionClass, nullptr, kPlayerRows};
const RouterInfo kSnowPlayerRouter{kSnowMode.router, kSnowMode.missionClass, "Snow", kSnowPlayerRows};
const RouterInfo kRainyPlayerRouter{kRainMode.router, kRainMode.missionClass, "Rain", kRainyPlayerRows};
const RouterInfo kCityPlayerRouter{kCityMode.router, kCityMode.missionClass, nullptr, kCityPlayerRows};
const RouterInfo kFreePlayerRouter{kParkingMode.router, kParkingMode.missionClass, nullptr, kFreePlayerRows};

namespace {
// A router added above must be listed here too, or routerInfos() and the searches over it will not
// see its rows.
const RouterInfo* const kRouters[] = {&kPlayerRouter, &kSnowPlayerRouter, &kRainyPlayerRouter,
                                      &kCityPlayerRouter, &kFreePlayerRouter};
}  // namespace

std::span<const RouterInfo* const> routerInfos() {
    return kRouters;
}

HR_REGISTER_COMPONENT(DayPlayer) {
    registry.add<DayPlayer>(kPlayerRouter.router).field("Manager", &DayPlayer::Manager);
    // Only the snow and rain routers register `weatherField`; it is null in the others'
    // RouterInfo.
    registry.add<SnowPlayer>(kSnowPlayerRouter.router)
        .field("Manager", &SnowPlayer::Manager)
        .field(kSnowPlayerRouter.weatherField, &SnowPlayer::Snow);
    registry.add<RainyPlayer>(kRainyPlayerRouter.router)
        .field("Manager", &RainyPlayer::Manager)
        .field(kRainyPlayerRouter.weatherField, &RainyPlayer::Rain);
    registry.add<CityPlayer>(kCityPlayerRouter.router).field("Manager", &CityPlayer::Manager);
    registry.add<FreePlayer>(kFreePlayerRouter.router).field("Manager", &FreePlayer::Manager);
}

}  // namespace hr
