#pragma once
// LevelTick: a tick on a level button once that level is finished. It reads the level's
// progress key ("DayLevel0" for the first day level) when the screen starts and shows `tick`
// when the key holds 1, hides it otherwise. Which buttons open stays the level screen's
// affair.
//
// Scene fields: key, tick (the badge object, saved hidden).

#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class LevelTick : public Behaviour {
  public:
    std::string key;
    ObjectRef tick;

    void start() override;
    std::string validate() const override;
};

}  // namespace hr
