/*
 * Ties an object's physics settings and motion to its Box2D body. awake enters the component in
 * the physics world and onDestroy takes it out; in between, body_ decides who answers. While it is
 * null the component's own fields do, with a live Box2D body that body does, and with a parked one
 * the values held in parked do. Setters store their value here and hand it on to a live body at
 * once.
 */
#include "platform/physics/rigidbody.h"

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"

namespace hr {

Rigidbody::Type Rigidbody::bodyType() const {
    // Asked by the vehicles' steppers every step: compared as views, the lengths first.
    const std::string_view type = type_;
    if (type == std::string_view("static")) return Type::Static;
    if (type == std::string_view("kinematic")) return Type::Kinematic;
    // Any other text counts as dynamic; validate() is what refuses it.
    return Type::Dynamic;
}

std::string Rigidbody::validate() const {
    if (type_ != "dynamic" && type_ != "static" && type_ != "kinematic")
        return "type must be dynamic, static or kinematic, not \"" + type_ + "\"";
    // Negated comparisons also refuse NaN, for which >= and > are both false.
    if (!(linearDrag_ >= 0.0f) || !(angularDrag_ >= 0.0f)) return "drag cannot be negative";
    if (!(mass_ > 0.0f)) return "mass must be above 0";
    return {};
}

void Rigidbody::setLinearDrag(float drag) {
    if (!(drag >= 0.0f)) {
        log::warning("Rigidbody on " + gameObject().path() + ": a linear drag of " + std::to_string(drag) +
                     " is not possible; keeping " + std::to_string(linearDrag_));
        return;
    }
    linearDrag_ = drag;
    if (body_ != nullptr && body_->body != nullptr) body_->body->SetLinearDamping(drag);
    // Unlike a velocity, a new drag does reach a parked body.
    if (body_ != nullptr && body_->body == nullptr) body_->parked.linearDamping = drag;
    engine().trace().record("drag", {{"object", gameObject().path()}, {"value", drag}});
}

// A parked body (static, hidden) answers as its Box2D body did: it keeps its velocity and
// takes no new one, no push and no mass.

Vec2 Rigidbody::velocity() const {
    if (body_ == nullptr) return velocity_;
    return fromB2(body_->body != nullptr ? body_->body->GetLinearVelocity() : body_->parked.linearVelocity);
}

void Rigidbody::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_ != nullptr && body_->body != nullptr) body_->body->SetLinearVelocity(toB2(v));
}

float Rigidbody::angularVelocity() const {
    if (body_ == nullptr) return angularVelocity_;
    // Box2D turns in radians per second, this class in degrees: pi from the body reads as 180.
    return (body_->body != nullptr ? body_->body->GetAngularVelocity() : body_->parked.angularVelocity) *
           kRadToDeg;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_ != nullptr && body_->body != nullptr)
        body_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::addForce(Vec2 newtons) {
    // The true wakes a sleeping body, which would otherwise ignore the force. Without a live body
    // the push is dropped, not saved for later.
    if (body_ != nullptr && body_->body != nullptr) body_->body->ApplyForceToCenter(toB2(newtons), true);
}

float Rigidbody::mass() const {
    // Box2D gives static and kinematic bodies a mass of 0, so for them, as without a live body,
    // the mass_ field answers.
    const bool moving =
        body_ != nullptr && body_->body != nullptr && body_->body->GetType() == b2_dynamicBody;
    return moving ? body_->body->GetMass() : mass_;
}

void Rigidbody::awake() {
    engine().module<PhysicsWorld>().add(*this);
}

void Rigidbody::onActiveInSceneChanged(bool) {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->shownOrHidden(*this);
}

void Rigidbody::onDestroy() {
    // With no physics world to be found there is nothing to leave.
    if (auto* world = engine().findModule<PhysicsWorld>()) world->remove(*this);
}

HR_REGISTER_COMPONENT(Rigidbody) {
    registry.add<Rigidbody>("Rigidbody")
        .field("bodyType", &Rigidbody::type_)
        .field("linearDrag", &Rigidbody::linearDrag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("mass", &Rigidbody::mass_);
}

}  // namespace hr
