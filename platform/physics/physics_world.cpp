#include "platform/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigidbody.h"

namespace hr {

namespace {

/// One buffered contact: the colliders' objects and the objects of their bodies.
struct BufferedContact {
    bool begin = true;
    GameObject* colliderA = nullptr;
    GameObject* bodyA = nullptr;
    GameObject* colliderB = nullptr;
    GameObject* bodyB = nullptr;
};

/// World pose of an object, as GameObject::position() and rotation() give it, but in one
/// walk up and without turning by ancestors that are not turned (most of them): the world
/// checks every body against its object each step.
struct Pose {
    Vec2 position;
    float rotation = 0.0f;
    bool operator==(const Pose&) const = default;
};

Pose worldPose(const GameObject& object) {
    Pose pose{object.localPosition(), object.localEuler().z};
    for (const GameObject* p = object.parent(); p != nullptr; p = p->parent()) {
        const float turn = p->localEuler().z;
        if (turn != 0.0f) pose.position = pose.position.rotated(turn);
        pose.position += p->localPosition();
        pose.rotation += turn;
    }
    return pose;
}

/// The ancestors of `r`'s object that shift its pose, kept on `r` (see PhysicsBody::shifting).
void findShifts(PhysicsBody& r) {
    r.shifts = 0;
    for (const GameObject* p = r.object->parent(); p != nullptr; p = p->parent()) {
        if (p->localEuler().z == 0.0f && p->localPosition() == Vec2{}) continue;
        if (r.shifts == PhysicsBody::kShiftRoom) {
            r.shifts = -1;
            return;
        }
        r.shifting[static_cast<std::size_t>(r.shifts++)] = p;
    }
}

/// worldPose of `r`'s object, folded over its shifting ancestors alone when they are known:
/// equal (==) to worldPose, an ancestor at its parent's origin unturned adding 0 to each sum.
Pose readBack(const PhysicsBody& r) {
    if (r.shifts < 0) return worldPose(*r.object);
    Pose pose{r.object->localPosition(), r.object->localEuler().z};
    for (int i = 0; i < r.shifts; ++i) {
        const GameObject* p = r.shifting[static_cast<std::size_t>(i)];
        const float turn = p->localEuler().z;
        if (turn != 0.0f) pose.position = pose.position.rotated(turn);
        pose.position += p->localPosition();
        pose.rotation += turn;
    }
    return pose;
}

b2BodyType bodyTypeOf(Rigidbody::Type type) {
    switch (type) {
        case Rigidbody::Type::Static:
            return b2_staticBody;
        case Rigidbody::Type::Kinematic:
            return b2_kinematicBody;
        case Rigidbody::Type::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<std::unique_ptr<PhysicsBody>> bodies;  // in the order they were made
    std::unordered_map<const GameObject*, PhysicsBody*> byObject;
    std::unordered_map<const Collider*, std::unique_ptr<PhysicsFixture>> fixtures;
    std::vector<Rigidbody*> pendingBodies;
    std::vector<Collider*> pendingColliders;
    struct Stepper {
        Component* owner;
        PhysicsStepper* stepper;
    };
    std::vector<Stepper> steppers;
    /// The steppers whose objects were shown at the tree revision `shownRevision`, in the
    /// order of `steppers` (their index, object and stepper): the only ones looked at while
    /// the tree stays the same.
    struct Shown {
        std::size_t index;
        const GameObject* object;
        PhysicsStepper* stepper;
    };
    std::vector<Shown> shownSteppers;
    std::uint64_t shownRevision = 0;
    bool shownStale = true;
    std::vector<BufferedContact> contacts;
    /// The contacts being delivered and the components of one side, reused step after step.
    std::vector<BufferedContact> delivering;
    std::vector<Component*> receivers;
    /// Enabled bodies that move (dynamic, kinematic), in the order they were made: the only
    /// ones looked at every step.
    std::vector<PhysicsBody*> moving;
    /// Bodies whose object was shown, hidden, moved or turned since the last step.
    std::vector<PhysicsBody*> queue;
    std::uint64_t nextSerial = 0;
    std::vector<std::pair<int, ContactObserver>> observers;
    int nextObserver = 1;
    bool stepping = false;
    std::uint64_t steps = 0;
    bool timed = false;
    double stepSeconds = 0.0;

    Impl() { world.SetContactListener(this); }

    // Box2D forbids changing the world in its callbacks: only note what happened.
    void BeginContact(b2Contact* contact) override { note(contact, true); }
    void EndContact(b2Contact* contact) override { note(contact, false); }

    void note(b2Contact* contact, bool begin) {
        // Contacts ended by disabling or removing a body outside the step are never
        // reported: hiding and destroying send no exit.
        if (!stepping) return;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        auto* a = reinterpret_cast<PhysicsFixture*>(fa->GetUserData().pointer);
        auto* b = reinterpret_cast<PhysicsFixture*>(fb->GetUserData().pointer);
        if (a == nullptr || b == nullptr) return;
        contacts.push_back({begin, &a->collider->gameObject(), a->owner->object, &b->collider->gameObject(),
                            b->owner->object});
    }

    PhysicsBody* makeBody(GameObject& object, Rigidbody* rigidbody) {
        b2BodyDef def;
        def.type = rigidbody != nullptr ? bodyTypeOf(rigidbody->bodyType()) : b2_staticBody;
        def.position = hr::toB2(object.position());
        def.angle = object.rotation() * kDegToRad;
        if (rigidbody != nullptr) {
            def.linearDamping = rigidbody->linearDrag_;
            def.angularDamping = rigidbody->angularDrag_;
            def.linearVelocity = hr::toB2(rigidbody->velocity_);
            def.angularVelocity = rigidbody->angularVelocity_ * kDegToRad;
        }
        // A sleeping truck would not notice a zone shown under it.
        def.allowSleep = false;
        def.enabled = object.activeInScene();
        auto record = std::make_unique<PhysicsBody>();
        record->object = &object;
        record->rigidbody = rigidbody;
        // A hidden static body waits outside the world until its object is shown.
        if (def.enabled || def.type != b2_staticBody)
            record->body = world.CreateBody(&def);
        else
            record->parked = def;
        const Pose pose = worldPose(object);
        record->lastPosition = pose.position;
        record->lastRotation = pose.rotation;
        findShifts(*record);
        record->enabled = def.enabled;
        record->serial = nextSerial++;
        PhysicsBody* raw = record.get();
        bodies.push_back(std::move(record));
        byObject[&object] = raw;
        object.followPose(1);
        if (rigidbody != nullptr) rigidbody->body_ = raw;
        if (raw->enabled) startMoving(*raw);
        return raw;
    }

    static bool moves(const PhysicsBody& r) {
        return r.body != nullptr && r.body->GetType() != b2_staticBody;
    }

    /// Takes a static body out of the world, keeping what it is made again from. Box2D does
    /// what disabling it would do to the broad phase (its proxies go, in fixture order) and
    /// drops its contacts without reporting them, as hiding does.
    void park(PhysicsBody& r) {
        const b2Body& b = *r.body;
        b2BodyDef& def = r.parked;
        def = b2BodyDef();
        def.type = b.GetType();
        def.position = b.GetPosition();
        def.angle = b.GetAngle();
        def.linearVelocity = b.GetLinearVelocity();
        def.angularVelocity = b.GetAngularVelocity();
        def.linearDamping = b.GetLinearDamping();
        def.angularDamping = b.GetAngularDamping();
        def.allowSleep = b.IsSleepingAllowed();
        def.awake = b.IsAwake();
        def.fixedRotation = b.IsFixedRotation();
        def.bullet = b.IsBullet();
        def.gravityScale = b.GetGravityScale();
        def.enabled = false;
        for (PhysicsFixture* f : r.fixtures) {
            f->filter = f->fixture->GetFilterData();
            f->fixture = nullptr;
        }
        world.DestroyBody(r.body);
        r.body = nullptr;
    }

    /// Makes a parked body again as it was, still disabled: its fixtures in their old order
    /// (Box2D puts a new fixture first, so they are made first to last, as attach made them).
    void unpark(PhysicsBody& r) {
        r.body = world.CreateBody(&r.parked);
        for (PhysicsFixture* f : r.fixtures) f->fixture = makeFixture(r, *f);
    }

    b2Fixture* makeFixture(PhysicsBody& owner, PhysicsFixture& data) {
        b2FixtureDef def;
        def.shape = &data.shape();
        def.isSensor = data.sensor;
        def.density = 1.0f;
        def.friction = 0.3f;
        def.filter = data.filter;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&data);
        return owner.body->CreateFixture(&def);
    }

    void startMoving(PhysicsBody& r) {
        if (!moves(r)) return;
        auto at = std::lower_bound(
            moving.begin(), moving.end(), &r,
            [](const PhysicsBody* a, const PhysicsBody* b) { return a->serial < b->serial; });
        if (at == moving.end() || *at != &r) moving.insert(at, &r);
    }

    void stopMoving(PhysicsBody& r) {
        if (moves(r)) std::erase(moving, &r);
    }

    /// Looks at `r` again before the next step.
    void enqueue(PhysicsBody& r) {
        if (r.queued) return;
        r.queued = true;
        queue.push_back(&r);
    }

    /// The bodies of `object` and of its descendants are looked at again before the next step.
    void enqueueUnder(GameObject& object) {
        if (!object.poseFollowed()) return;
        auto it = byObject.find(&object);
        if (it != byObject.end()) {
            enqueue(*it->second);
            // An object has one body at most: with one follower, none is below it.
            if (object.poseFollowers() == 1) return;
        }
        enqueueChildren(object);
    }

    void enqueueChildren(GameObject& object) {
        for (const auto& c : object.children()) enqueueUnder(*c);
    }

    /// Runs the steppers of shown objects before a step. Only those shown at the last change
    /// of the tree are looked at; a stepper that changes the tree (shows an object) makes
    /// the rest of the list be walked whole, as it stands.
    void runSteppers(const Engine& engine, double seconds) {
        if (shownStale || shownRevision != engine.treeRevision()) {
            shownSteppers.clear();
            for (std::size_t i = 0; i < steppers.size(); ++i)
                if (const GameObject& o = steppers[i].owner->gameObject(); o.activeInScene())
                    shownSteppers.push_back({i, &o, steppers[i].stepper});
            shownRevision = engine.treeRevision();
            shownStale = false;
        }
        for (std::size_t k = 0; k < shownSteppers.size(); ++k) {
            const Shown& shown = shownSteppers[k];
            const std::size_t i = shown.index;
            if (shown.object->activeInScene()) shown.stepper->physicsStep(seconds);
            if (shownStale || shownRevision != engine.treeRevision()) {
                // The list no longer holds: the steppers after this one, each if shown now.
                for (std::size_t j = i + 1; j < steppers.size(); ++j)
                    if (steppers[j].owner->gameObject().activeInScene())
                        steppers[j].stepper->physicsStep(seconds);
                shownStale = true;
                return;
            }
        }
    }

    void destroyBody(PhysicsBody* record) {
        for (PhysicsFixture* f : record->fixtures) {
            f->fixture = nullptr;
            f->owner = nullptr;
            // Its colliders go back to pending so that they find their new body (or are removed).
            if (f->collider != nullptr) pendingColliders.push_back(f->collider);
        }
        record->fixtures.clear();
        if (record->rigidbody != nullptr) {
            const b2Vec2 v =
                record->body != nullptr ? record->body->GetLinearVelocity() : record->parked.linearVelocity;
            const float turn =
                record->body != nullptr ? record->body->GetAngularVelocity() : record->parked.angularVelocity;
            record->rigidbody->velocity_ = fromB2(v);
            record->rigidbody->angularVelocity_ = turn * kRadToDeg;
            record->rigidbody->body_ = nullptr;
        }
        if (record->enabled) stopMoving(*record);
        if (record->queued) std::erase(queue, record);
        record->object->followPose(-1);
        if (record->body != nullptr) world.DestroyBody(record->body);
        byObject.erase(record->object);
        std::erase_if(bodies, [&](const auto& b) { return b.get() == record; });
    }

    /// The body a bare collider belongs to: the nearest ancestor with a Rigidbody, else its own.
    PhysicsBody* ownerFor(Collider& collider) {
        for (GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent()) {
            Rigidbody* rb = o->getComponent<Rigidbody>();
            if (rb == nullptr) continue;
            if (rb->body_ == nullptr) {
                auto it = byObject.find(o);
                if (it != byObject.end()) destroyBody(it->second);  // a bare body turned rigid
                makeBody(*o, rb);
            }
            return rb->body_;
        }
        auto it = byObject.find(&collider.gameObject());
        return it != byObject.end() ? it->second : makeBody(collider.gameObject(), nullptr);
    }

    void attach(Collider& collider) {
        auto& slot = fixtures[&collider];
        if (!slot) slot = std::make_unique<PhysicsFixture>();
        PhysicsFixture& data = *slot;
        if (data.owner != nullptr) return;
        const auto* boxCollider = dynamic_cast<const BoxCollider*>(&collider);
        const auto* circleCollider = dynamic_cast<const CircleCollider*>(&collider);
        if (boxCollider == nullptr && circleCollider == nullptr) return;
        data.collider = &collider;
        PhysicsBody* owner = ownerFor(collider);
        data.owner = owner;
        // The shape in the body's frame: the collider's object may sit below the body's.
        const GameObject& host = *owner->object;
        const GameObject& self = collider.gameObject();
        const float relRotation = self.rotation() - host.rotation();
        const Vec2 relPosition = (self.position() - host.position()).rotated(-host.rotation());
        const Vec2 centre = relPosition + collider.offset.rotated(relRotation);
        data.round = boxCollider == nullptr;
        if (boxCollider != nullptr) {
            data.box.SetAsBox(boxCollider->size.x * 0.5f, boxCollider->size.y * 0.5f, hr::toB2(centre),
                              relRotation * kDegToRad);
        } else {
            data.circle.m_radius = circleCollider->radius;
            data.circle.m_p = hr::toB2(centre);
        }
        data.sensor = collider.isTrigger;
        data.filter = b2Filter();
        data.fixture = owner->body != nullptr ? makeFixture(*owner, data) : nullptr;
        owner->fixtures.push_back(&data);
        if (&self != &host) owner->hasChildColliders = true;
        data.masked = false;
    }

    void fixMass(PhysicsBody& record) {
        if (record.rigidbody == nullptr || record.body == nullptr || record.body->GetType() != b2_dynamicBody)
            return;
        b2MassData mass;
        record.body->GetMassData(&mass);
        const float wanted = std::max(record.rigidbody->mass_, 0.001f);
        if (mass.mass > 0.0f) {
            mass.I *= wanted / mass.mass;
        } else {
            mass.I = wanted;  // no shape yet: a unit disc's worth of inertia
        }
        mass.mass = wanted;
        record.body->SetMassData(&mass);
    }

    void flushPending() {
        if (pendingBodies.empty() && pendingColliders.empty()) return;
        std::vector<Rigidbody*> newBodies = std::move(pendingBodies);
        pendingBodies.clear();
        for (Rigidbody* rb : newBodies) {
            if (rb->body_ != nullptr) continue;
            auto it = byObject.find(&rb->gameObject());
            if (it != byObject.end()) destroyBody(it->second);
            makeBody(rb->gameObject(), rb);
        }
        // Colliders (including those freed from a replaced bare body) find their bodies.
        while (!pendingColliders.empty()) {
            std::vector<Collider*> colliders = std::move(pendingColliders);
            pendingColliders.clear();
            for (Collider* c : colliders) attach(*c);
        }
        for (const auto& b : bodies) fixMass(*b);
    }

    /// Bodies take the state of their objects: shown or hidden, moved by hand. Only the
    /// bodies whose objects changed are looked at: every show, hide and destroy of a body's
    /// object (or of an ancestor) is told through shownOrHidden, every move of a followed
    /// object (or of an ancestor) through onObjectMoved, and a moving body's own placing
    /// after the step leaves its pose as last seen.
    void syncIn() {
        for (std::size_t i = 0; i < queue.size(); ++i) {
            PhysicsBody& r = *queue[i];
            r.queued = false;
            sync(r);
        }
        queue.clear();
    }

    void sync(PhysicsBody& r) {
        GameObject& o = *r.object;
        const bool active = o.activeInScene();
        if (!active) {
            if (r.enabled) {
                stopMoving(r);
                if (r.body->GetType() == b2_staticBody)
                    park(r);
                else
                    r.body->SetEnabled(false);
                r.enabled = false;
            }
            return;
        }
        bool teleport = false;
        if (!r.enabled) {
            if (r.body == nullptr) unpark(r);
            r.body->SetEnabled(true);
            r.enabled = true;
            startMoving(r);
            teleport = true;
        }
        findShifts(r);
        const Pose pose = worldPose(o);
        if (teleport || pose.position != r.lastPosition || pose.rotation != r.lastRotation) {
            r.body->SetTransform(hr::toB2(pose.position), pose.rotation * kDegToRad);
            r.placed = false;
            r.lastPosition = pose.position;
            r.lastRotation = pose.rotation;
        }
        if (r.hasChildColliders) maskHiddenChildren(r);
    }

    /// A hidden child collider of a shown body stops touching anything.
    void maskHiddenChildren(PhysicsBody& r) {
        for (PhysicsFixture* f : r.fixtures) {
            const bool hidden = !f->collider->gameObject().activeInScene();
            if (hidden == f->masked || f->fixture == nullptr) continue;
            b2Filter filter = f->fixture->GetFilterData();
            filter.maskBits = hidden ? 0 : 0xFFFF;
            f->fixture->SetFilterData(filter);
            f->masked = hidden;
        }
    }

    void syncOut(const PhysicsWorld& self) {
        for (PhysicsBody* owned : moving) {
            PhysicsBody& r = *owned;
            const b2Vec2 at = r.body->GetPosition();
            const float angle = r.body->GetAngle();
            // A body that stood still since it last placed its object, with nothing moved or
            // shown since (the body is not queued), would place it again where it stands.
            if (r.placed && !r.queued && at == r.placedAt && angle == r.placedAngle) continue;
            GameObject& o = *r.object;
            // The body placing its object needs no second look (the world is not told of the
            // move); the bodies below it (a static body on a child) follow it. With one
            // follower (this body) there are none.
            o.setPoseFor(self, fromB2(at), angle * kRadToDeg);
            if (o.poseFollowers() > 1) enqueueChildren(o);
            // Compared with the object's pose at its next sync, if a move queues it before the
            // next placing: equal to worldPose (see readBack).
            const Pose pose = readBack(r);
            r.lastPosition = pose.position;
            r.lastRotation = pose.rotation;
            r.placed = true;
            r.placedAt = at;
            r.placedAngle = angle;
        }
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (kept objects at engine shutdown) must not point at it.
    for (const auto& b : impl_->bodies)
        if (b->rigidbody != nullptr) b->rigidbody->body_ = nullptr;
}

void PhysicsWorld::add(Rigidbody& body) {
    impl_->pendingBodies.push_back(&body);
}

void PhysicsWorld::remove(Rigidbody& body) {
    std::erase(impl_->pendingBodies, &body);
    if (body.body_ != nullptr) impl_->destroyBody(body.body_);
}

void PhysicsWorld::add(Collider& collider) {
    impl_->pendingColliders.push_back(&collider);
}

void PhysicsWorld::remove(Collider& collider) {
    std::erase(impl_->pendingColliders, &collider);
    auto it = impl_->fixtures.find(&collider);
    if (it == impl_->fixtures.end()) return;
    PhysicsFixture& data = *it->second;
    if (data.owner != nullptr) {
        PhysicsBody* owner = data.owner;
        if (data.fixture != nullptr) owner->body->DestroyFixture(data.fixture);
        std::erase(owner->fixtures, &data);
        if (owner->fixtures.empty() && owner->rigidbody == nullptr) impl_->destroyBody(owner);
    }
    impl_->fixtures.erase(it);
}

void PhysicsWorld::shownOrHidden(Rigidbody& body) {
    if (body.body_ != nullptr) impl_->enqueue(*body.body_);
}

void PhysicsWorld::shownOrHidden(Collider& collider) {
    auto it = impl_->fixtures.find(&collider);
    if (it != impl_->fixtures.end() && it->second->owner != nullptr) impl_->enqueue(*it->second->owner);
}

void PhysicsWorld::onObjectMoved(GameObject& object) {
    impl_->enqueueUnder(object);
}

void PhysicsWorld::addStepper(Component& owner, PhysicsStepper& stepper) {
    impl_->steppers.push_back({&owner, &stepper});
    impl_->shownStale = true;
}

void PhysicsWorld::removeStepper(PhysicsStepper& stepper) {
    std::erase_if(impl_->steppers, [&](const Impl::Stepper& s) { return s.stepper == &stepper; });
    impl_->shownStale = true;
}

std::uint64_t PhysicsWorld::steps() const {
    return impl_->steps;
}

void PhysicsWorld::timeSteps(bool on) {
    impl_->timed = on;
}

double PhysicsWorld::stepSeconds() const {
    return impl_->stepSeconds;
}

b2World& box2dWorldOf(PhysicsWorld& world) {
    return world.impl_->world;
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::onSceneUnloading(Scene&) {
    impl_->contacts.clear();
}

void PhysicsWorld::fixedStep(double seconds) {
    ++impl_->steps;
    if (!impl_->timed) return step(seconds);
    const auto start = std::chrono::steady_clock::now();
    step(seconds);
    impl_->stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PhysicsWorld::step(double seconds) {
    Impl& w = *impl_;
    w.flushPending();
    w.runSteppers(engine_, seconds);
    w.syncIn();
    w.stepping = true;
    w.world.Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
    w.stepping = false;
    w.syncOut(*this);
    if (w.contacts.empty()) return;

    // Delivered from a list of their own (kept, so that steps with contacts do not allocate):
    // a handler may load a scene, which forgets the contacts of the world.
    std::vector<BufferedContact>& contacts = w.delivering;
    contacts.swap(w.contacts);
    w.contacts.clear();
    std::vector<Component*>& components = w.receivers;
    for (const BufferedContact& c : contacts) {
        if (!c.colliderA->activeInScene() || !c.colliderB->activeInScene()) continue;
        for (const auto& [id, observer] : w.observers) observer({c.begin, c.colliderA, c.colliderB});
        // Each side: the collider's object, and the body's object when it is another one.
        // A contact under way reaches both sides even if a handler removes or hides one of
        // them (removal is deferred); the contacts after it see the change.
        const std::pair<GameObject*, GameObject*> sides[] = {{c.colliderA, c.colliderB},
                                                             {c.bodyA, c.colliderB},
                                                             {c.colliderB, c.colliderA},
                                                             {c.bodyB, c.colliderA}};
        for (std::size_t s = 0; s < 4; ++s) {
            GameObject* target = sides[s].first;
            GameObject* other = sides[s].second;
            if (s % 2 == 1 && target == sides[s - 1].first) continue;
            components.clear();
            for (const auto& comp : target->components()) components.push_back(comp.get());
            for (Component* comp : components) {
                const bool sameScene = engine_.dispatch([&] {
                    if (c.begin)
                        comp->onTriggerEnter(*other);
                    else
                        comp->onTriggerExit(*other);
                });
                if (!sameScene) return;  // the old scene's contacts are gone with it
            }
        }
    }
}

bool PhysicsWorld::touching(const GameObject& a, const GameObject& b) {
    impl_->flushPending();
    auto matches = [](const PhysicsFixture* f, const GameObject& o) {
        return f != nullptr && (&f->collider->gameObject() == &o || f->owner->object == &o);
    };
    for (b2Contact* c = impl_->world.GetContactList(); c != nullptr; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        auto* fa = reinterpret_cast<PhysicsFixture*>(c->GetFixtureA()->GetUserData().pointer);
        auto* fb = reinterpret_cast<PhysicsFixture*>(c->GetFixtureB()->GetUserData().pointer);
        if ((matches(fa, a) && matches(fb, b)) || (matches(fa, b) && matches(fb, a))) return true;
    }
    return false;
}

bool PhysicsWorld::touchingSolid(const GameObject& object) const {
    auto owns = [&object](const PhysicsFixture* f) {
        return f != nullptr && f->owner != nullptr && f->owner->object == &object;
    };
    for (b2Contact* c = impl_->world.GetContactList(); c != nullptr; c = c->GetNext()) {
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
        auto* fa = reinterpret_cast<PhysicsFixture*>(c->GetFixtureA()->GetUserData().pointer);
        auto* fb = reinterpret_cast<PhysicsFixture*>(c->GetFixtureB()->GetUserData().pointer);
        if (owns(fa) != owns(fb)) return true;
    }
    return false;
}

namespace {
bool boundsOf(PhysicsWorld::Impl& impl, const GameObject& object, b2AABB& out) {
    bool any = false;
    for (const auto& [collider, data] : impl.fixtures) {
        if (data->owner == nullptr) continue;
        if (&collider->gameObject() != &object && data->owner->object != &object) continue;
        // The body may not have moved since the object did: place the shape by hand.
        b2Transform t;
        t.Set(toB2(data->owner->object->position()), data->owner->object->rotation() * kDegToRad);
        b2AABB box;
        data->shape().ComputeAABB(&box, t, 0);
        if (any)
            out.Combine(box);
        else
            out = box;
        any = true;
    }
    return any;
}
}  // namespace

Vec2 PhysicsWorld::centre(const GameObject& object) {
    impl_->flushPending();
    b2AABB box;
    if (!boundsOf(*impl_, object, box)) return object.position();
    return fromB2(box.GetCenter());
}

float PhysicsWorld::radius(const GameObject& object) {
    impl_->flushPending();
    b2AABB box;
    if (!boundsOf(*impl_, object, box)) return 0.0f;
    return fromB2(box.GetExtents()).length();
}

int PhysicsWorld::addContactObserver(ContactObserver observer) {
    const int id = impl_->nextObserver++;
    impl_->observers.emplace_back(id, std::move(observer));
    return id;
}

void PhysicsWorld::removeContactObserver(int id) {
    std::erase_if(impl_->observers, [&](const auto& o) { return o.first == id; });
}

}  // namespace hr
