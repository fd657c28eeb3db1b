#pragma once
// A stop zone at a crossing: while the player's truck ("Player") or a car tagged "Enemy" is in
// the zone, the one traffic vehicle it holds halts where it is; when such an object leaves,
// the vehicle drives on. Each contact acts at once and nothing is counted: with the truck
// and an "Enemy" car both inside, the first of them to leave lets the vehicle go. So a
// vehicle must never carry "Enemy" when its own path runs through its stop zone: it would
// halt itself there for good.

#include "platform/engine/behaviour.h"
#include "platform/traffic/traffic_vehicle.h"

namespace hr {

class TrafficStop : public Behaviour {
  public:
    /// The vehicle this zone halts.
    Ref<TrafficVehicle> traffic;

    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

  private:
    void setMoving(bool moving);
};

}  // namespace hr
