#include "world/gate.h"

#include "platform/engine/registry.h"

namespace hr {

void Gate::onTriggerEnter(GameObject& other) {
    if (other.tag() == "Player") set(true);
}

void Gate::onTriggerExit(GameObject& other) {
    if (other.tag() == "Player") set(false);
}

void Gate::set(bool open) {
    if (gate == nullptr) return warnMissing("the gate's animator (gate)");
    gate->setBool("gate", open);
}

HR_REGISTER_COMPONENT(Gate) {
    registry.add<Gate>("Gate").field("gate", &Gate::gate);
}

}  // namespace hr
