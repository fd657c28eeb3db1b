/*
 * Turns the trigger contacts of objects tagged "Player" into the animator bool "open", true on
 * entry and false on exit; without an animator a contact ends in a warning instead.
 */
#include "world/animation_gate.h"

#include "platform/engine/registry.h"

namespace hr {

void AnimationGate::onTriggerEnter(GameObject& other) {
    if (other.tag() == "Player") set(true);
}

void AnimationGate::onTriggerExit(GameObject& other) {
    if (other.tag() == "Player") set(false);
}

void AnimationGate::set(bool open) {
    if (parkinggate == nullptr) return warnMissing("the parking gate's animator (parkinggate)");
    parkinggate->setBool("open", open);
}

HR_REGISTER_COMPONENT(AnimationGate) {
    registry.add<AnimationGate>("AnimationGate").field("parkinggate", &AnimationGate::parkinggate);
}

}  // namespace hr
