#pragma once
// The barrier at a parking lot's entrance: the road's barrier (world/gate.h) under its own
// scene name, opened through the bool "open" of its animator. Only objects tagged "Player"
// count, and nothing is counted: the first truck to leave closes it.

#include "world/gate.h"

namespace hr {

class AnimationGate : public BarrierZone {
  public:
    /// The barrier's animator; its bool "open" opens it while true.
    Ref<Animator> parkinggate;

    AnimationGate() : BarrierZone("open", "the parking gate's animator (parkinggate)") {}

  protected:
    Animator* animator() const override { return parkinggate; }
};

}  // namespace hr
