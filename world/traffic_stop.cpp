/*
 * Passes the contacts of objects tagged "Player" or "Enemy" on to one traffic vehicle, as a halt
 * on entry and a start on exit.
 */
#include "world/traffic_stop.h"

#include "platform/engine/registry.h"

namespace hr {

void TrafficStop::onTriggerEnter(GameObject& other) {
    if (other.tag() == "Player") setMoving(false);
    if (other.tag() == "Enemy") setMoving(false);
}

void TrafficStop::onTriggerExit(GameObject& other) {
    if (other.tag() == "Player") setMoving(true);
    if (other.tag() == "Enemy") setMoving(true);
}

void TrafficStop::setMoving(bool moving) {
    // The zone may have no vehicle; a contact then only warns.
    if (traffic == nullptr) return warnMissing("the stop's traffic vehicle (traffic)");
    traffic->setMoving(moving);
}

HR_REGISTER_COMPONENT(TrafficStop) {
    registry.add<TrafficStop>("TrafficStop").field("traffic", &TrafficStop::traffic);
}

}  // namespace hr
