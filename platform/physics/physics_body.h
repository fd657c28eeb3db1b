#pragma once
// Private to the physics kit: what the world keeps for each body. Includes Box2D.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace hr {

class GameObject;
class Rigidbody;
class Collider;
class PhysicsWorld;

/// Box2D's iterations per step, as the world steps.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

/// The Box2D world behind `world` (the benchmarks copy its bodies to step them bare).
b2World& box2dWorldOf(PhysicsWorld& world);

struct PhysicsFixture;

/// A static body whose object is hidden is kept out of Box2D's world: Box2D walks every body
/// of its world several times a step, shown or not, and the hidden levels' scenery and zones
/// are most of the bodies. Such a body is "parked": `body` is null and `parked` holds what
/// it is made again from when its object is shown, its fixtures' data on each fixture.
struct PhysicsBody {
    GameObject* object = nullptr;    ///< the object whose pose the body follows
    Rigidbody* rigidbody = nullptr;  ///< nullptr for the static body of bare colliders
    b2Body* body = nullptr;          ///< null while parked
    b2BodyDef parked;                ///< while parked: the body as it was (enabled false)
    Vec2 lastPosition;               ///< the object's pose when the body last matched it
    float lastRotation = 0.0f;
    bool enabled = true;
    bool synced = false;
    bool hasChildColliders = false;
    bool queued = false;  ///< in the world's list of bodies to look at next step
    /// A moving body's pose when it last placed its object, unless it was set since.
    bool placed = false;
    b2Vec2 placedAt{0.0f, 0.0f};
    float placedAngle = 0.0f;
    std::uint64_t serial = 0;  ///< order of making: moving bodies are synced in it
    /// The ancestors of the object that shift its pose (off their parent's origin, or turned),
    /// inner first, when there are at most kShiftRoom of them (else `shifts` is -1): the world
    /// pose read back after the body places its object is folded over these alone, the others
    /// adding nothing but the sign of a zero. Found again whenever the body is synced: a move
    /// or turn of any ancestor, and a change of parents, queues the body.
    static constexpr int kShiftRoom = 6;
    std::array<const GameObject*, kShiftRoom> shifting{};
    int shifts = -1;
    std::vector<PhysicsFixture*> fixtures;
};

struct PhysicsFixture {
    Collider* collider = nullptr;
    PhysicsBody* owner = nullptr;  ///< set while attached to a body (made or parked)
    b2Fixture* fixture = nullptr;  ///< null while the owner is parked
    bool masked = false;           ///< the collider's own object is hidden
    // What the fixture is made of, in the owner's frame, kept to make it again.
    bool round = false;
    bool sensor = false;
    b2PolygonShape box;
    b2CircleShape circle;
    b2Filter filter;
    const b2Shape& shape() const { return round ? static_cast<const b2Shape&>(circle) : box; }
};

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace hr
