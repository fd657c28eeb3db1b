#pragma once
// The trucks' trigger routers, one per mode, as rows (see trigger_router.h). A router's class
// name and its manager's class come from its mode's row (shell/modes.h). The delivery routers
// share their rows but for the police posts and the weather:
//
//   tag           Player (day)                 SnowPlayer            RainyPlayer
//   complete      start complete               same                  same
//   fail          start fail                   same                  same
//   Load          start Load, remove           same                  same
//   checkpoint1   start checkpoint, remove     same                  same
//   map           remove                       same                  same
//   choki         remove, start Choki          (ignored)             remove, start Choki
//   lastchoki     start DriverReached, remove  same                  same
//   props         +500 TotalCash, remove       same                  same
//   animals       +300 TotalCash, remove       same                  same
//   weather       -                            snowoff/snowon:       Rainoff/Rainon:
//                                              hide/show Snow        hide/show Rain
//
// The city router (CityPlayer) tests "complete" and "fail" (start the phase), "checkpoint1"
// (start checkpoint, remove), "map" (remove) and "Load" (remove, then start Load). The
// parking router (FreePlayer) knows "fail" only, and removes nothing.

#include <span>

#include "missions/city_mode.h"
#include "missions/day_mode.h"
#include "missions/parking_mode.h"
#include "missions/rainy_mod.h"
#include "missions/snow_mode.h"
#include "missions/trigger_router.h"

namespace hr {

extern const RouterInfo kPlayerRouter;
extern const RouterInfo kSnowPlayerRouter;
extern const RouterInfo kRainyPlayerRouter;
extern const RouterInfo kCityPlayerRouter;
extern const RouterInfo kFreePlayerRouter;

/// Every router class, for the scene check.
std::span<const RouterInfo* const> routerInfos();

/// The day router, registered as "Player".
class DayPlayer final : public RouterOf<DayMode> {
  public:
    DayPlayer() : RouterOf(kPlayerRouter) {}
};

class SnowPlayer final : public RouterOf<SnowMode> {
  public:
    /// The snow weather object, switched by the zones "snowoff" and "snowon".
    ObjectRef Snow;
    SnowPlayer() : RouterOf(kSnowPlayerRouter) {}
    GameObject* weatherObject() const override { return Snow.get(); }
};

class RainyPlayer final : public RouterOf<RainyMod> {
  public:
    /// The rain weather object, switched by the zones "Rainoff" and "Rainon".
    ObjectRef Rain;
    RainyPlayer() : RouterOf(kRainyPlayerRouter) {}
    GameObject* weatherObject() const override { return Rain.get(); }
};

class CityPlayer final : public RouterOf<CityMode> {
  public:
    CityPlayer() : RouterOf(kCityPlayerRouter) {}
};

class FreePlayer final : public RouterOf<ParkingMode> {
  public:
    FreePlayer() : RouterOf(kFreePlayerRouter) {}
};

}  // namespace hr
