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
#include "missions/trigger_router.h"

namespace hr {

extern const RouterInfo kPlayerRouter;

/// Every router class, for the scene check.
std::span<const RouterInfo* const> routerInfos();

class Player final : public RouterOf<DayMode> {
  public:
    Player() : RouterOf(kPlayerRouter) {}
};

}  // namespace hr
