#pragma once
// The barrier at a parking lot's entrance: it opens while the player's truck is in its zone
// and closes when the truck has left, through the bool "open" of its animator. Only objects
// tagged "Player" count, and nothing is counted: the first truck to leave closes it.

#include "platform/engine/animator.h"
#include "platform/engine/behaviour.h"

namespace hr {

class AnimationGate : public Behaviour {
  public:
    /// The barrier's animator; its bool "open" opens it while true.
    Animator* parkinggate = nullptr;

    void onTriggerEnter(GameObject& other) override;
    void onTriggerExit(GameObject& other) override;

  private:
    void set(bool open);
};

}  // namespace hr
