#pragma once
// The trucks' trigger routers, one per mission kind, as rows (see trigger_router.h). The
// delivery routers share their rows but for the police posts and the weather:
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

#include <span>

#include "missions/day_mode.h"
#include "missions/rainy_mod.h"
#include "missions/snow_mode.h"
#include "missions/trigger_router.h"

namespace hr {

extern const RouterInfo kPlayerRouter;
extern const RouterInfo kSnowPlayerRouter;
extern const RouterInfo kRainyPlayerRouter;

/// Every router class, for the scene check.
std::span<const RouterInfo* const> routerInfos();

class Player final : public RouterOf<DayMode> {
  public:
    Player() : RouterOf(kPlayerRouter) {}
};

class SnowPlayer final : public RouterOf<SnowMode> {
  public:
    /// The snow weather object, switched by the zones "snowoff" and "snowon".
    GameObject* Snow = nullptr;
    SnowPlayer() : RouterOf(kSnowPlayerRouter) {}
    GameObject* weatherObject() const override { return Snow; }
};

class RainyPlayer final : public RouterOf<RainyMod> {
  public:
    /// The rain weather object, switched by the zones "Rainoff" and "Rainon".
    GameObject* Rain = nullptr;
    RainyPlayer() : RouterOf(kRainyPlayerRouter) {}
    GameObject* weatherObject() const override { return Rain; }
};

}  // namespace hr
