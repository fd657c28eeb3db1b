#pragma once
// The day truck's trigger router (see trigger_router.h for its table).

#include "missions/day_mode.h"
#include "missions/trigger_router.h"

namespace hr {

class Player : public TriggerRouter<DayMode> {};

}  // namespace hr
