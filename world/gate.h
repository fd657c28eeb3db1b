#pragma once
// A barrier on the road: it opens while the player's truck is in its zone and closes as soon
// as the truck has left, through a bool of its animator (the barrier's animation, part of the
// scene, does the lifting and lowering). Only objects tagged "Player" count; the gate keeps no
// count, so the first of two trucks to leave closes it.
//
// One barrier, two scene names: `Gate` (the road's gates, bool "gate", field `gate`) and
// `AnimationGate` (a parking lot's entrance, bool "open", field `parkinggate`).

#include "platform/engine/animator.h"
#include "platform/engine/behaviour.h"

namespace hr {

class BarrierZone : public Behaviour {
  public:
    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

  protected:
    /// `parameter`: the animator's bool that opens the barrier; `missing`: what a warning
    /// calls the animator when the scene gives none.
    BarrierZone(const char* parameter, const char* missing) : parameter_(parameter), missing_(missing) {}
    virtual Animator* animator() const = 0;

  private:
    void set(bool open);
    const char* parameter_;
    const char* missing_;
};

class Gate : public BarrierZone {
  public:
    /// The barrier's animator; its bool "gate" opens it while true.
    Ref<Animator> gate;

    Gate() : BarrierZone("gate", "the gate's animator (gate)") {}

  protected:
    Animator* animator() const override { return gate; }
};

}  // namespace hr
