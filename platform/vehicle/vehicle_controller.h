#pragma once
// Drives a top-down truck: its Rigidbody (dynamic) on the same object, forward along the
// object's local x axis (rotation 0 faces +x, east). Each physics step it reads the
// current control scheme's controls (or the input a bot gives with drive()), then pushes,
// brakes and turns the body, and takes away most of its sideways slip so that it grips the
// road. The Rigidbody's linear drag works on top: drag 10 or 20 holds the truck even with
// the throttle down (it creeps below 1 m/s), drag 0 leaves it to the driver.
//
// Its engine sound (an AudioSource) loops from the start, louder with the throttle and
// higher with speed, scaled by maxEngineVolume (0 silent, 1 full).
//
// Scene fields: topSpeed, reverseSpeed (m/s), acceleration (m/s² near top speed),
// launchAcceleration (m/s² from a standstill, easing to acceleration as the speed builds;
// 0 is the same as acceleration), brakeDeceleration, coastDeceleration (m/s² with no pedal
// pressed), turnRate (degrees/s at full lock up to a walking pace), cruiseTurnRate
// (degrees/s at full lock at top speed, the rate easing down between; 0 is the same as
// turnRate), grip (0..1 of the sideways slip taken away each step), maxEngineVolume,
// engineSound (an AudioSource; by default the one with the clip "engine" on the truck).

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_input.h"

namespace hr {

class AudioSource;
class Rigidbody;
class DrivingControls;

class VehicleController : public Component, public PhysicsStepper {
  public:
    float topSpeed = 20.0f;
    float reverseSpeed = 6.0f;
    float acceleration = 9.0f;
    float launchAcceleration = 0.0f;
    float brakeDeceleration = 25.0f;
    float coastDeceleration = 0.5f;
    float turnRate = 80.0f;
    float cruiseTurnRate = 0.0f;
    float grip = 0.9f;
    float maxEngineVolume_ = 1.0f;
    AudioSource* engineSound = nullptr;

    float maxEngineVolume() const { return maxEngineVolume_; }
    /// 0 silences the engine sound, 1 is full (traced as "enginevolume"); values outside
    /// 0..1 are clamped with a warning.
    void setMaxEngineVolume(float volume);

    /// Drives with `input` instead of the controls until release() (bots, tools).
    void drive(const VehicleInput& input) { override_ = input; }
    void release() { override_.reset(); }
    /// What the truck was asked in the last physics step.
    const VehicleInput& lastInput() const { return last_; }
    /// Speed along the heading, m/s (negative when reversing).
    float forwardSpeed() const;
    /// The engine sound's volume now: maxEngineVolume times the throttle's share.
    float engineVolume() const;
    /// The push of a full throttle at `speed` m/s ahead, m/s².
    float pushAt(float speed) const;
    /// Degrees/s at full lock at `speed` m/s (either way).
    float turnRateAt(float speed) const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    std::string validate() const override;
    void physicsStep(double seconds) override;

  private:
    AudioSource* sound();
    Rigidbody* body() const;
    std::optional<VehicleInput> override_;
    VehicleInput last_;
    /// The engine's driving controls, found at the first step (a module lives as long as
    /// the engine).
    DrivingControls* controls_ = nullptr;
    mutable Rigidbody* body_ = nullptr;
};

}  // namespace hr
