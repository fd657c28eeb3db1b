#pragma once
// Private to the physics kit: what the world keeps for each body. Includes Box2D.

#include <box2d/box2d.h>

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

struct PhysicsBody {
    GameObject* object = nullptr;    ///< the object whose pose the body follows
    Rigidbody* rigidbody = nullptr;  ///< nullptr for the static body of bare colliders
    b2Body* body = nullptr;
    Vec2 lastPosition;  ///< the object's pose when the body last matched it
    float lastRotation = 0.0f;
    bool enabled = true;
    bool synced = false;
    bool hasChildColliders = false;
    bool queued = false;       ///< in the world's list of bodies to look at next step
    std::uint64_t serial = 0;  ///< order of making: moving bodies are synced in it
    std::vector<PhysicsFixture*> fixtures;
};

struct PhysicsFixture {
    Collider* collider = nullptr;
    PhysicsBody* owner = nullptr;
    b2Fixture* fixture = nullptr;
    bool masked = false;  ///< the collider's own object is hidden
};

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace hr
