// A moving body that placed its object keeps the object's world pose as it read it back, to
// tell a later move by hand from its own placing. The read-back is folded over the ancestors
// that shift the pose (off their parent's origin, or turned) alone, found again whenever the
// body is synced: these cases change the chain of ancestors after a placing, then move the
// object by hand to exactly where it stands, which must not make the body jump to it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "tests/support/kits_fixture.h"

namespace hr::test {
namespace {

/// The Box2D body of `object` (its own Rigidbody), or null.
b2Body* bodyOf(Engine& engine, const GameObject& object) {
    b2World& world = box2dWorldOf(engine.module<PhysicsWorld>());
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            auto* data = reinterpret_cast<PhysicsFixture*>(f->GetUserData().pointer);
            if (data != nullptr && data->owner != nullptr && data->owner->object == &object) return b;
        }
    return nullptr;
}

/// The chain: Outer (at the origin) / Inner (at the origin) / Crate, and Shifted (off the
/// origin, turned) beside Outer.
struct Chain {
    GameObject& outer;
    GameObject& inner;
    GameObject& crate;
    GameObject& shifted;
};

struct ChainChange {
    const char* name;
    void (*change)(Chain& chain);
};

class PlacedReadBackTest : public KitsFixture, public ::testing::WithParamInterface<ChainChange> {};

TEST_P(PlacedReadBackTest, AnObjectMovedByHandToWhereItsBodyPutItStaysPut) {
    GameObject& outer = engine.createObject("Outer");
    GameObject& inner = outer.addChild("Inner");
    GameObject& crate = inner.addChild("Crate");
    GameObject& shifted = engine.createObject("Shifted");
    shifted.setPosition({1000.3f, -777.7f});
    shifted.setRotation(31.0f);
    crate.setLocalPosition({40.0f, 40.0f});
    auto& body = crate.addComponent<Rigidbody>();
    body.linearDrag_ = 0.0f;
    body.angularDrag_ = 0.0f;
    crate.addComponent<BoxCollider>();
    frames(2);
    Chain chain{outer, inner, crate, shifted};
    GetParam().change(chain);
    // Driven off, so that it places its object (and reads it back) after the change.
    body.setVelocity({0.7f, 0.3f});
    body.setAngularVelocity(13.0f);
    frames(2);
    body.setVelocity({});
    body.setAngularVelocity(0.0f);
    frames(1);  // standing still from here: it places its object no more
    b2Body* made = bodyOf(engine, crate);
    ASSERT_NE(made, nullptr);
    // The body is put 50 m off behind the world's back, and its object moved by hand to
    // exactly where it stands: the object has not truly moved, so the body stays where it is
    // (and places its object there); a jump would take it back to its object.
    const b2Vec2 off = made->GetPosition() + b2Vec2(50.0f, 0.0f);
    made->SetTransform(off, made->GetAngle());
    crate.setLocalPosition(crate.localPosition());
    frames(1);
    EXPECT_NEAR(made->GetPosition().x, off.x, 1e-3f);
    EXPECT_NEAR(made->GetPosition().y, off.y, 1e-3f);
    EXPECT_NEAR(crate.position().x, off.x, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PlacedReadBackTest,
    ::testing::Values(ChainChange{"AnAncestorMovedOffItsOrigin",
                                  [](Chain& c) {
                                      c.inner.setLocalPosition({123.37f, -61.9f});
                                  }},
                      ChainChange{"AnAncestorTurned",
                                  [](Chain& c) {
                                      c.outer.setLocalEuler({0.0f, 0.0f, 47.0f});
                                  }},
                      ChainChange{"AnAncestorTurnedByASpin",
                                  [](Chain& c) {
                                      c.inner.rotateLocal({0.0f, 0.0f, 29.0f});
                                  }},
                      ChainChange{"AnAncestorMovedAndBackToItsOrigin",
                                  [](Chain& c) {
                                      c.inner.setLocalPosition({500.1f, 3.3f});
                                      c.inner.setLocalPosition({0.0f, 0.0f});
                                      c.outer.setPosition({611.9f, -41.3f});
                                  }},
                      ChainChange{"TheObjectTakenUnderAShiftedParent",
                                  [](Chain& c) { c.shifted.adopt(c.inner.release(c.crate)); }},
                      ChainChange{"ItsParentTakenUnderAShiftedParent",
                                  [](Chain& c) { c.shifted.adopt(c.outer.release(c.inner)); }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hr::test
