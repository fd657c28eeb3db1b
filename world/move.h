#pragma once
// A looping mover (a boat crossing the water, a forklift in the yard, birds): every frame the
// object moves in a straight line toward `targetPosition` at `speed` and turns its local
// Euler angles toward `targetRotation`; in the frame it comes within `TrahsHold` of a target
// (on every axis, strictly) it jumps back to where it started, so it never rests. Position
// and angles loop on their own, each when its own target is reached.
//
// Positions are world (x, y, z), z being the drawing order. The angle loop treats the Euler
// angles as one vector and turns it the usual rotate-towards way: its direction by at most
// `speedRotation` x frame time radians toward the target's, its length by at most 1 per
// frame (not scaled by frame time, so it goes on while play is frozen).

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace hr {

class Move : public Behaviour {
  public:
    /// Arrival tolerance per axis, metres and degrees; raised to 0.15 at scene start.
    float TrahsHold = 0.0f;
    bool isMoving = false;
    Vec3 targetPosition;
    /// Metres per second.
    float speed = 0.0f;
    bool isRotating = false;
    Vec3 targetRotation;
    /// Radians per second of the Euler vector's direction.
    float speedRotation = 0.0f;
    /// Recorded at scene start: the world position and local Euler angles then.
    Vec3 startPosition;
    Vec3 startRotation;

    /// The lowest tolerance: anything below is raised to it.
    static constexpr float kLeastTolerance = 0.15f;
    /// How far the Euler vector's length moves per frame.
    static constexpr float kLengthStepPerFrame = 1.0f;

    void start() override;
    void update() override;
};

/// `current` moved toward `target` by at most `maxDistance`, landing on it rather than
/// passing it.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
/// `current` turned toward `target`: its direction by at most `maxRadians` (landing on the
/// target's direction rather than passing it), its length toward the target's by at most
/// `maxLength`. When either vector has no length it moves straight toward the target by at
/// most `maxLength`.
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLength);

}  // namespace hr
