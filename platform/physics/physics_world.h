#pragma once
// The physics of the active scene: a top-down Box2D world without gravity, stepped in fixed
// steps of 1/60 s of scaled game time (none while the time scale is 0).
//
// Each step: kit steppers (vehicles, traffic) push their bodies; bodies take the pose of
// their objects (a moved object teleports its body); the world steps; dynamic bodies move
// their objects; then the trigger contacts of the step are delivered in the order they
// happened, each to the components of both objects with the other object, every call
// through Engine::dispatch. A contact whose objects are no longer both shown when its turn
// comes is dropped, so hiding or destroying an object sends no exit, and a zone removed
// inside its enter handler is never entered again (the contact under way still reaches
// both sides). A scene load asked for by a handler stops the delivery at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/engine.h"

class b2World;

namespace hr {

class Rigidbody;
class Collider;
class Component;

/// A kit part that acts on bodies before every physics step (driving, path following).
class PhysicsStepper {
  public:
    virtual ~PhysicsStepper() = default;
    /// Called before each step while the owner's object is shown; `seconds` is 1/60.
    virtual void physicsStep(double seconds) = 0;
};

class PhysicsWorld final : public EngineModule {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void fixedStep(double seconds) override;
    void onSceneUnloading(Scene& scene) override;
    void onObjectMoved(GameObject& object) override;
    bool hearsMoves() const override { return true; }

    // ---- called by the physics components (bodies are made at the next step)
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    /// The object of a body or collider was shown or hidden: its body is looked at next step.
    void shownOrHidden(Rigidbody& body);
    void shownOrHidden(Collider& collider);
    void addStepper(Component& owner, PhysicsStepper& stepper);
    void removeStepper(PhysicsStepper& stepper);

    // ---- queries (they make pending bodies first)
    /// True when a collider of `a` and a collider of `b` overlap in the last step.
    bool touching(const GameObject& a, const GameObject& b);
    /// True when a solid (not trigger) collider of `object`'s body touched a solid collider of
    /// another body in the last step: the object ran into something. Bodies not made yet touch
    /// nothing.
    bool touchingSolid(const GameObject& object) const;
    /// Centre of the object's colliders' bounding box (world), or its position when it has none.
    Vec2 centre(const GameObject& object);
    /// Distance from the centre to the farthest corner of the bounding box, metres.
    float radius(const GameObject& object);
    /// Number of bodies in the world.
    std::size_t bodyCount() const;
    /// Steps taken since the world was made.
    std::uint64_t steps() const;
    /// From now on (`on`) each step is timed into stepSeconds, or no longer: the clock is read
    /// only for the benchmarks that ask for it.
    void timeSteps(bool on);
    /// Real seconds spent in fixedStep while timed: the whole step through this layer
    /// (steppers, syncing, Box2D, contact delivery).
    double stepSeconds() const;

    /// What the delivery saw: a contact begin or end between the colliders' objects.
    struct Contact {
        bool begin = true;
        const GameObject* a = nullptr;
        const GameObject* b = nullptr;
    };
    using ContactObserver = std::function<void(const Contact&)>;
    /// Told of every contact as its delivery starts (tools and scripts); returns an id.
    int addContactObserver(ContactObserver observer);
    void removeContactObserver(int id);

    struct Impl;

  private:
    friend b2World& box2dWorldOf(PhysicsWorld& world);
    void step(double seconds);
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hr
