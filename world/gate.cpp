/*
 * Turns trigger contacts into one animator bool: both handlers go through set(), which asks the
 * subclass for its animator at each contact and writes the bool named at construction.
 */
#include "world/gate.h"

#include "platform/engine/registry.h"
#include "world/animation_gate.h"

namespace hr {

void BarrierZone::onTriggerEnter(GameObject& other) {
    if (other.tag() == "Player") set(true);
}

void BarrierZone::onTriggerExit(GameObject& other) {
    if (other.tag() == "Player") set(false);
}

void BarrierZone::set(bool open) {
    Animator* barrier = animator();
    // The warning uses the subclass's own wording, so it tells which scene field is empty.
    if (barrier == nullptr) return warnMissing(missing_);
    barrier->setBool(parameter_, open);
}

HR_REGISTER_COMPONENT(Gate) {
    registry.add<Gate>("Gate").field("gate", &Gate::gate);
    registry.add<AnimationGate>("AnimationGate").field("parkinggate", &AnimationGate::parkinggate);
}

}  // namespace hr
