#pragma once
// ModeSelection: the screen between the vehicle garage and the level selection screens, one
// button per mode. Each operation loads its scene at once. The parking button is a SceneLink
// of the same scene, since there is no mode operation for parking.

#include "platform/engine/behaviour.h"

namespace hr {

class ModeSelection : public Behaviour {
  public:
    /// The screen kept awake and the time scale set to 1.
    void start() override;
    /// Loads "DayLevel".
    void daymode();
    /// Loads "SnowLevel".
    void snowmode();
    /// Loads "RainyLevel".
    void rainymode();
    /// Loads "CityLevels".
    void citymode();
    /// Loads "Garage", the vehicle garage.
    void Back();
};

}  // namespace hr
