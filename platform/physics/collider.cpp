/*
 * Tells the PhysicsWorld when a collider wakes, is shown or hidden, and goes; awake only queues
 * it, and its fixture is made at the world's next flush.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/physics/physics_world.h"

namespace hr {

void Collider::awake() {
    engine().module<PhysicsWorld>().add(*this);
}

// The flag is ignored: the world queues the owning body and reads activeInScene itself before the
// next step.
void Collider::onActiveInSceneChanged(bool) {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->shownOrHidden(*this);
}

void Collider::onDestroy() {
    // Objects kept at engine shutdown can outlive the world, hence the null check.
    if (auto* world = engine().findModule<PhysicsWorld>()) world->remove(*this);
}

std::string BoxCollider::validate() const {
    // NaN fails these comparisons too, so it is refused like 0.
    return size.x > 0.0f && size.y > 0.0f ? std::string() : "size must be above 0 on both axes";
}

std::string CircleCollider::validate() const {
    return radius > 0.0f ? std::string() : "radius must be above 0";
}

HR_REGISTER_COMPONENT(BoxCollider) {
    // `&BoxCollider::offset` has type `Vec2 Collider::*`, being inherited, so the field's type is
    // spelled out.
    registry.add<BoxCollider>("BoxCollider")
        .field("size", &BoxCollider::size)
        .field<Vec2>("offset", &BoxCollider::offset)
        .field<bool>("isTrigger", &BoxCollider::isTrigger);
}

HR_REGISTER_COMPONENT(CircleCollider) {
    registry.add<CircleCollider>("CircleCollider")
        .field("radius", &CircleCollider::radius)
        .field<Vec2>("offset", &CircleCollider::offset)
        .field<bool>("isTrigger", &CircleCollider::isTrigger);
}

}  // namespace hr
