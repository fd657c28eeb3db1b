#include "platform/traffic/traffic_vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"
#include "platform/physics/rigidbody.h"

namespace hr {

namespace {
/// Close enough to a waypoint to head for the next one, metres.
constexpr float kArrival = 0.5f;
}  // namespace

std::string TrafficVehicle::validate() const {
    if (!(speed >= 0.0f)) return "speed cannot be negative";
    if (!(turnRate > 0.0f)) return "turnRate must be above 0";
    return {};
}

void TrafficVehicle::awake() {
    engine().module<PhysicsWorld>().addStepper(*this, *this);
}

void TrafficVehicle::onDestroy() {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->removeStepper(*this);
}

void TrafficVehicle::stand(Rigidbody* rb) {
    if (rb == nullptr) return;
    rb->setVelocity({});
    rb->setAngularVelocity(0.0f);
}

void TrafficVehicle::setMoving(bool moving) {
    moving_ = moving;
    engine().trace().record("traffic", {{"object", gameObject().path()}, {"moving", moving}});
    // Halting takes the body's speed away now, so that the next step does not carry it on.
    if (!moving) stand(gameObject().getComponent<Rigidbody>());
}

Vec2 TrafficVehicle::waypoint(std::size_t index) const {
    const GameObject* parent = gameObject().parent();
    if (!relative || parent == nullptr) return waypoints[index];
    return parent->toWorld(waypoints[index]);
}

void TrafficVehicle::physicsStep(double seconds) {
    GameObject& self = gameObject();
    // A component lives as long as its object: once found, the body is kept (one added
    // later is still found while there is none).
    if (body_ == nullptr) body_ = self.getComponent<Rigidbody>();
    Rigidbody* rb = body_;
    if (rb != nullptr && rb->bodyType() != Rigidbody::Type::Dynamic) rb = nullptr;
    const float dt = static_cast<float>(seconds);
    if (!moving_ || waypoints.empty()) return stand(rb);

    const Vec2 here = self.position();
    // The way to the waypoint last looked at, kept for the step when it is the one headed for.
    Vec2 to;
    float distance = 0.0f;
    std::size_t measured = waypoints.size();
    while (next_ < waypoints.size()) {
        to = waypoint(next_) - here;
        distance = to.length();
        measured = next_;
        if (!(distance < kArrival)) break;
        ++next_;
        if (next_ == waypoints.size() && loop) next_ = 0;
        if (waypoints.size() == 1) break;
    }
    if (next_ >= waypoints.size()) return stand(rb);
    if (measured != next_) {
        to = waypoint(next_) - here;
        distance = to.length();
    }

    const float wanted = std::atan2(to.y, to.x) * kRadToDeg;
    const float heading = self.rotation();
    const float turn = std::clamp(signedDegrees(wanted - heading), -turnRate * dt, turnRate * dt);
    // Never overshoot the waypoint within one step.
    const float step = std::min(speed, distance / dt);
    const Vec2 velocity = Vec2{1.0f, 0.0f}.rotated(heading + turn) * step;
    if (rb != nullptr) {
        rb->setVelocity(velocity);
        rb->setAngularVelocity(turn / dt);
    } else {
        self.setPosition(here + velocity * dt);
        self.setRotation(heading + turn);
    }
}

HR_REGISTER_COMPONENT(TrafficVehicle) {
    registry.add<TrafficVehicle>("TrafficVehicle")
        .field("waypoints", &TrafficVehicle::waypoints)
        .field("speed", &TrafficVehicle::speed)
        .field("loop", &TrafficVehicle::loop)
        .field("moving", &TrafficVehicle::moving_)
        .field("turnRate", &TrafficVehicle::turnRate)
        .field("relative", &TrafficVehicle::relative)
        .op("halt", &TrafficVehicle::halt)
        .op("go", &TrafficVehicle::go);
}

}  // namespace hr
