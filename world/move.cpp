/*
 * Moves an object and turns its Euler angles in loops, each step computed from the object's
 * present state by the two vector helpers. start() must run before update(), since it records the
 * state that each loop jumps back to and raises the tolerance the arrival test depends on.
 */
#include "world/move.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/registry.h"

namespace hr {

namespace {

bool withinOnEachAxis(Vec3 a, Vec3 b, float tolerance) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
           std::abs(a.z - b.z) < tolerance;
}

// Steps the length in rotateTowards. From 90 toward 45 with a step of 1 it gives 89; within one
// step it returns the target exactly, so it can't swing around it.
float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// A unit vector at right angles to the unit vector `v`.
Vec3 perpendicular(Vec3 v) {
    // The helper axis must not be nearly parallel to `v`, or the cross product would have almost
    // no length to divide by. For v = (1, 0, 0) the y axis is taken.
    const Vec3 other = std::abs(v.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 p = v.cross(other);
    return p * (1.0f / p.length());
}

}  // namespace

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 to = target - current;
    const float distance = to.length();
    // The zero test keeps the division below from dividing by zero even when maxDistance is
    // negative.
    if (distance == 0.0f || distance <= maxDistance) return target;
    return current + to * (maxDistance / distance);
}

Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLength) {
    const float fromLength = current.length();
    const float toLength = target.length();
    // A vector without length has no direction to turn, and normalising it would divide by zero.
    if (fromLength == 0.0f || toLength == 0.0f) return moveTowards(current, target, maxLength);
    const Vec3 from = current * (1.0f / fromLength);
    const Vec3 to = target * (1.0f / toLength);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    const float angle = std::acos(std::clamp(from.dot(to), -1.0f, 1.0f));
    Vec3 direction = to;
    if (angle > maxRadians) {
        Vec3 axis = from.cross(to);
        const float axisLength = axis.length();
        // Opposite directions have a cross product of practically no length, so any axis at right
        // angles serves for the half turn.
        axis = axisLength > 1e-6f ? axis * (1.0f / axisLength) : perpendicular(from);
        // Rodrigues' turn of `from` about `axis` (at right angles to it) by maxRadians.
        direction = from * std::cos(maxRadians) + axis.cross(from) * std::sin(maxRadians);
    }
    return direction * moveTowards(fromLength, toLength, maxLength);
}

void Move::start() {
    // Replaces whatever the scene gave for the two start fields.
    startPosition = gameObject().position3();
    startRotation = gameObject().localEuler();
    // The arrival test is strict, so a tolerance of 0 would fail even exactly on the target and
    // the object would stay there instead of looping.
    if (TrahsHold < kLeastTolerance) TrahsHold = kLeastTolerance;
}

void Move::update() {
    GameObject& self = gameObject();
    const float frameSeconds = static_cast<float>(engine().deltaTime());
    if (isMoving) {
        const Vec3 next = moveTowards(self.position3(), targetPosition, speed * frameSeconds);
        // The test is on the step about to be taken: with a target x of 10, a tolerance of 0.15
        // and the other axes matching, a next x of 9.9 is replaced by the start, so the arrival
        // position is never set.
        self.setPosition3(withinOnEachAxis(next, targetPosition, TrahsHold) ? startPosition : next);
    }
    if (isRotating) {
        const Vec3 next = rotateTowards(self.localEuler(), targetRotation, speedRotation * frameSeconds,
                                        kLengthStepPerFrame);
        self.setLocalEuler(withinOnEachAxis(next, targetRotation, TrahsHold) ? startRotation : next);
    }
}

HR_REGISTER_COMPONENT(Move) {
    registry.add<Move>("Move")
        .field("TrahsHold", &Move::TrahsHold)
        .field("isMoving", &Move::isMoving)
        .field("targetPosition", &Move::targetPosition)
        .field("speed", &Move::speed)
        .field("isRotating", &Move::isRotating)
        .field("targetRotation", &Move::targetRotation)
        .field("speedRotation", &Move::speedRotation)
        .field("startPosition", &Move::startPosition)
        .field("startRotation", &Move::startRotation);
}

}  // namespace hr
