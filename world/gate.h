#pragma once
// A barrier on the road: it opens while the player's truck is in its zone and closes as soon
// as the truck has left, through the bool "gate" of its animator (the barrier's animation,
// part of the scene, does the lifting and lowering). Only objects tagged "Player" count;
// the gate keeps no count, so the first of two trucks to leave closes it.

#include "platform/engine/animator.h"
#include "platform/engine/behaviour.h"

namespace hr {

class Gate : public Behaviour {
  public:
    /// The barrier's animator; its bool "gate" opens it while true.
    Animator* gate = nullptr;

    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

  private:
    void set(bool open);
};

}  // namespace hr
