/*
 * Turns one VehicleInput per physics step into a new linear and angular velocity for the truck's
 * body. awake() enlists the controller as a stepper and onDestroy() takes it off; in between,
 * physicsStep() picks the override or the on-screen controls, keeps the choice in last_ and works
 * on the velocity split along and across the heading. The sound code in update() reads last_ and
 * the body's speed, so it follows the last step taken, not the fingers directly.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/control_selector.h"
#include "platform/vehicle/driving_controls.h"

namespace hr {

namespace {
/// Below this speed steering fades out, so a parked truck does not spin on the spot.
constexpr float kFullSteerSpeed = 3.0f;
// Speed in m/s up to which a pedal against the motion drives instead of braking: rolling back at
// 0.4, the throttle already pushes ahead.
constexpr float kReverseThreshold = 0.5f;
}  // namespace

std::string VehicleController::validate() const {
    // The tests are negated comparisons so that NaN fails them too. topSpeed is also a divisor in
    // pushAt() and update().
    if (!(topSpeed > 0.0f) || !(reverseSpeed >= 0.0f))
        return "topSpeed must be above 0, reverseSpeed 0 or more";
    if (!(acceleration > 0.0f) || !(brakeDeceleration > 0.0f) || !(coastDeceleration >= 0.0f))
        return "acceleration and brakeDeceleration must be above 0";
    if (!(launchAcceleration >= 0.0f) || !(cruiseTurnRate >= 0.0f) || !(turnRate >= 0.0f))
        return "launchAcceleration, turnRate and cruiseTurnRate cannot be negative";
    if (!(grip >= 0.0f && grip <= 1.0f)) return "grip must be 0..1";
    if (!(maxEngineVolume_ >= 0.0f && maxEngineVolume_ <= 1.0f)) return "maxEngineVolume must be 0..1";
    if (gameObject().getComponent<Rigidbody>() == nullptr) return "a vehicle needs a Rigidbody on its object";
    return {};
}

void VehicleController::setMaxEngineVolume(float volume) {
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        log::warning("VehicleController on " + gameObject().path() + ": engine volume " +
                     std::to_string(volume) + " is outside 0..1; clamping");
        // std::clamp hands NaN back unchanged, so NaN becomes 0 first.
        volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    }
    maxEngineVolume_ = volume;
    engine().trace().record("enginevolume", {{"object", gameObject().path()}, {"value", volume}});
    if (AudioSource* s = sound()) s->setVolume(engineVolume());
}

Rigidbody* VehicleController::body() const {
    // A component lives as long as its object: once found, the body is kept (one added
    // later is still found while there is none).
    if (body_ == nullptr) body_ = gameObject().getComponent<Rigidbody>();
    return body_;
}

float VehicleController::forwardSpeed() const {
    const Rigidbody* rb = body();
    if (rb == nullptr) return 0.0f;
    // Projects the velocity on the unit heading: at rotation 0, a velocity of (3, 4) gives 3.
    return rb->velocity().dot(Vec2{1.0f, 0.0f}.rotated(gameObject().rotation()));
}

float VehicleController::engineVolume() const {
    // Half the volume remains with no throttle, and reversing counts like driving ahead: maximum
    // 0.8 at throttle -0.5 gives 0.6.
    return maxEngineVolume_ * (0.5f + 0.5f * std::abs(last_.throttle));
}

float VehicleController::pushAt(float speed) const {
    // The launch push is never weaker than acceleration, so the default 0 gives a constant push.
    // With launch 15, acceleration 9 and topSpeed 20, the push at 10 m/s is 12.
    const float launch = std::max(launchAcceleration, acceleration);
    const float share = std::clamp(speed / topSpeed, 0.0f, 1.0f);
    return launch + (acceleration - launch) * share;
}

float VehicleController::turnRateAt(float speed) const {
    if (cruiseTurnRate <= 0.0f) return turnRate;
    // The rate eases from kFullSteerSpeed up to topSpeed: with 80, 40 and a topSpeed of 20, 11.5
    // m/s gives 60. The 0.1 floor keeps the divisor positive when topSpeed is 3 or less.
    const float share = std::clamp(
        (std::abs(speed) - kFullSteerSpeed) / std::max(topSpeed - kFullSteerSpeed, 0.1f), 0.0f, 1.0f);
    return turnRate + (cruiseTurnRate - turnRate) * share;
}

AudioSource* VehicleController::sound() {
    // A source set by the scene wins; otherwise the last match among the components is kept. While
    // none is found, each call searches again.
    if (engineSound == nullptr)
        for (const auto& c : gameObject().components())
            if (auto* s = dynamic_cast<AudioSource*>(c.get()); s != nullptr && s->clip == "engine")
                engineSound = s;
    return engineSound;
}

void VehicleController::awake() {
    engine().module<PhysicsWorld>().addStepper(*this, *this);
}

void VehicleController::onDestroy() {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->removeStepper(*this);
}

void VehicleController::start() {
    if (AudioSource* s = sound()) {
        s->loop = true;
        s->setVolume(engineVolume());
        if (!s->isPlaying()) s->play();
    }
}

void VehicleController::update() {
    AudioSource* s = sound();
    if (s == nullptr) return;
    // A source stopped elsewhere is started again here, so silence has to come from the volume.
    if (!s->isPlaying()) s->play();
    s->setVolume(engineVolume());
    // Pitch runs from 0.7 at rest to 1.8 at topSpeed and stays there beyond it.
    s->setPitch(0.7f + 1.1f * std::min(1.0f, std::abs(forwardSpeed()) / topSpeed));
}

void VehicleController::physicsStep(double seconds) {
    Rigidbody* rb = body();
    // Leaving here also keeps the old last_, so the engine sound holds its previous throttle.
    if (rb == nullptr || rb->bodyType() != Rigidbody::Type::Dynamic) return;
    const float dt = static_cast<float>(seconds);
    if (!override_ && controls_ == nullptr) controls_ = &engine().module<DrivingControls>();
    // controls_ may still be null while an override is set; it is dereferenced only without one.
    last_ = override_ ? *override_ : inputFor(ControlSelector::scheme(), controls_->state());
    const VehicleInput& in = last_;

    const float heading = gameObject().rotation();
    const Vec2 forward = Vec2{1.0f, 0.0f}.rotated(heading);
    const Vec2 right = Vec2{0.0f, -1.0f}.rotated(heading);
    // grip is a share per step, not per second: at 0.9, 2 m/s of slip becomes 0.2 after one step
    // of whatever length, so the step rate alters the feel.
    Vec2 v = rb->velocity();
    // Tyres: most of the sideways slip goes every step.
    v -= right * (v.dot(right) * grip);
    const float along = v.dot(forward);

    // Change of speed along the heading this step; braking never reverses the truck.
    float change = 0.0f;
    // Capped at the present speed, so slowing ends at exactly 0 from either direction: 0.3 m/s
    // with a possible loss of 0.5 gives -0.3.
    auto slowBy = [&](float decel) { return -std::copysign(std::min(decel * dt, std::abs(along)), along); };
    // Above topSpeed neither branch applies, so the throttle adds nothing but does not slow the
    // truck either.
    if (in.throttle > 0.0f) {
        if (along < -kReverseThreshold)
            change = slowBy(brakeDeceleration * in.throttle);
        else if (along < topSpeed)
            change = std::min(pushAt(along) * in.throttle * dt, topSpeed - along);
    } else if (in.throttle < 0.0f) {
        // Mirror of the case above, except that reversing uses a flat 0.6 of acceleration instead
        // of pushAt(). At -5.9 with reverseSpeed 6, at most 0.1 more is added.
        if (along > kReverseThreshold)
            change = slowBy(brakeDeceleration * -in.throttle);
        else if (along > -reverseSpeed)
            change = -std::min(acceleration * 0.6f * -in.throttle * dt, reverseSpeed + along);
    } else {
        change = slowBy(coastDeceleration);
    }
    // The hand brake works on what is left after the pedals, so that with the coasting it
    // brings the truck to a standstill instead of pushing it back past zero.
    if (in.brake > 0.0f) {
        const float left = along + change;
        change -= std::copysign(std::min(brakeDeceleration * in.brake * dt, std::abs(left)), left);
    }
    rb->setVelocity(v + forward * change);

    // Right is clockwise (negative degrees); reversing turns the other way, as a car does.
    const float steerShare = std::min(1.0f, std::abs(along) / kFullSteerSpeed);
    // The sign picked at exactly 0 does not matter, because steerShare is 0 there.
    const float direction = along >= 0.0f ? 1.0f : -1.0f;
    // Overwrites the spin every step, so rotation from a collision does not carry on. Full right
    // at turnRate 80 gives -40 at 1.5 m/s and +40 at -1.5.
    rb->setAngularVelocity(-in.steer * turnRateAt(along) * steerShare * direction);
}

HR_REGISTER_COMPONENT(VehicleController) {
    registry.add<VehicleController>("VehicleController")
        .field("topSpeed", &VehicleController::topSpeed)
        .field("reverseSpeed", &VehicleController::reverseSpeed)
        .field("acceleration", &VehicleController::acceleration)
        .field("launchAcceleration", &VehicleController::launchAcceleration)
        .field("brakeDeceleration", &VehicleController::brakeDeceleration)
        .field("coastDeceleration", &VehicleController::coastDeceleration)
        .field("turnRate", &VehicleController::turnRate)
        .field("cruiseTurnRate", &VehicleController::cruiseTurnRate)
        .field("grip", &VehicleController::grip)
        .field("maxEngineVolume", &VehicleController::maxEngineVolume_)
        .field("engineSound", &VehicleController::engineSound);
}

}  // namespace hr
