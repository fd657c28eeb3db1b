#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "tests/support/kits_fixture.h"

namespace hr::test {
namespace {

using Contacts = std::vector<std::string>;

class ContactsTest : public KitsFixture {
  protected:
    void SetUp() override {
        KitsFixture::SetUp();
        probe("Truck", "truck");
        probe("ZoneA", "zone");
    }
    void driveInto(const std::string& zone) {
        truck().setPosition(object(zone).position());
        frames(1);
    }
    void leave() {
        truck().setPosition({0.0f, 0.0f});
        frames(1);
    }
};

TEST_F(ContactsTest, EnterAndExitReachBothObjectsOnceEachInOrder) {
    driveInto("ZoneA");
    frames(10);
    leave();
    frames(10);
    EXPECT_EQ(contacts(),
              (Contacts{"truck:enter ZoneA", "zone:enter Truck", "truck:exit ZoneA", "zone:exit Truck"}));
}

TEST_F(ContactsTest, TeleportKeepsVelocityAndDrag) {
    truckBody().setLinearDrag(0.0f);
    truckBody().setVelocity({3.0f, 0.0f});
    driveInto("ZoneA");
    EXPECT_NEAR(truckBody().velocity().x, 3.0f, 0.1f);
    EXPECT_EQ(truckBody().linearDrag(), 0.0f);
}

/// Removes every zone it enters, as the game's trigger router does.
struct ZoneRemover : Component {
    void onTriggerEnter(GameObject& other) override { engine().destroy(other); }
};

TEST_F(ContactsTest, ZoneDestroyedInItsEnterHandlerIsNeverEnteredAgainAndSendsNoExit) {
    truck().addComponent<ZoneRemover>();
    driveInto("ZoneA");
    leave();
    truck().setPosition({0.0f, 40.0f});  // where ZoneA stood
    frames(5);
    leave();
    // Destroying is deferred: the contact under way still reaches the zone's side.
    EXPECT_EQ(contacts(), (Contacts{"truck:enter ZoneA", "zone:enter Truck"}));
    EXPECT_EQ(engine.activeScene()->find("ZoneA"), nullptr);
}

struct HideCase {
    const char* name;
    const char* hidden;
};

class HidingTest : public ContactsTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HidingTest, HidingEitherSideSendsNoExitAndNoEnterWhileHidden) {
    driveInto("ZoneA");
    object(GetParam().hidden).setActive(false);
    frames(5);
    leave();
    frames(5);
    truck().setPosition(object("ZoneA").position());
    frames(5);
    EXPECT_EQ(contacts(), (Contacts{"truck:enter ZoneA", "zone:enter Truck"}));
    // Shown again with the truck inside: a fresh enter.
    object(GetParam().hidden).setActive(true);
    frames(2);
    EXPECT_EQ(contacts().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Sides, HidingTest,
                         ::testing::Values(HideCase{"zone", "ZoneA"}, HideCase{"truck", "Truck"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct MoveCase {
    const char* name;
    /// Brings ZoneA (40 m north of the truck) onto the truck some way.
    void (*move)(Engine& engine, GameObject& zone);
};

/// ZoneA under a new parent at the origin, a step later.
GameObject& holderOf(Engine& engine, GameObject& zone) {
    GameObject& holder = engine.createObject("Holder");
    holder.adopt(zone.parent()->release(zone));
    engine.runFrame(Engine::kFixedStep);
    return holder;
}

class MovedZoneTest : public ContactsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedZoneTest, AZoneIsMetWhereItStandsNow) {
    frames(2);
    GetParam().move(engine, object("ZoneA"));
    frames(2);
    EXPECT_EQ(contacts(), (Contacts{"truck:enter ZoneA", "zone:enter Truck"}));
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedZoneTest,
                         ::testing::Values(MoveCase{"ByHand",
                                                    [](Engine&, GameObject& zone) {
                                                        zone.setPosition({0.0f, 0.0f});
                                                    }},
                                           MoveCase{"WithItsParent",
                                                    [](Engine& e, GameObject& zone) {
                                                        holderOf(e, zone).setPosition({0.0f, -40.0f});
                                                    }},
                                           MoveCase{"TurnedWithItsParent",
                                                    [](Engine& e, GameObject& zone) {
                                                        GameObject& holder = holderOf(e, zone);
                                                        holder.setPosition({40.0f, 0.0f});
                                                        holder.setRotation(
                                                            90.0f);  // (0, 40) turns to (-40, 0)
                                                    }},
                                           MoveCase{"WhileHiddenThenShown",
                                                    [](Engine& e, GameObject& zone) {
                                                        zone.setActive(false);
                                                        zone.setPosition({0.0f, 0.0f});
                                                        e.runFrame(Engine::kFixedStep);
                                                        zone.setActive(true);
                                                    }},
                                           MoveCase{"WithAHiddenParentThenShown",
                                                    [](Engine& e, GameObject& zone) {
                                                        GameObject& holder = holderOf(e, zone);
                                                        holder.setActive(false);
                                                        e.runFrame(Engine::kFixedStep);
                                                        holder.setPosition({0.0f, -40.0f});
                                                        e.runFrame(Engine::kFixedStep);
                                                        holder.setActive(true);
                                                    }}),
                         [](const auto& param) { return std::string(param.param.name); });

/// Where the Box2D body holding `object`'s collider stands.
Vec2 bodyPositionOf(Engine& engine, const GameObject& object) {
    b2World& world = box2dWorldOf(engine.module<PhysicsWorld>());
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            auto* data = reinterpret_cast<PhysicsFixture*>(f->GetUserData().pointer);
            if (data != nullptr && &data->collider->gameObject() == &object) return fromB2(b->GetPosition());
        }
    ADD_FAILURE() << "no body for " << object.path();
    return {};
}

TEST_F(ContactsTest, AStaticBodyOnAChildOfTheTruckGoesWithTheTruck) {
    GameObject& plate = truck().addChild("Plate");
    plate.setLocalPosition({0.0f, 3.0f});
    plate.addComponent<Rigidbody>().type_ = "static";
    plate.addComponent<BoxCollider>();
    truckBody().setLinearDrag(0.0f);
    truckBody().setVelocity({6.0f, 0.0f});
    frames(30);
    EXPECT_GT(truck().position().x, 2.0f);
    const Vec2 body = bodyPositionOf(engine, plate);
    EXPECT_NEAR(body.x, plate.position().x, 0.2f);
    EXPECT_NEAR(body.y, plate.position().y, 0.01f);
}

struct StandingMove {
    const char* name;
    /// Moves the crate (standing at (5, 0) under Holder at the origin) to (5, 10).
    void (*move)(GameObject& holder, GameObject& crate);
};

class StandingBodyTest : public ContactsTest, public ::testing::WithParamInterface<StandingMove> {};

TEST_P(StandingBodyTest, ABodyStandingStillGoesWhereItsObjectIsMoved) {
    GameObject& holder = engine.createObject("Holder");
    GameObject& crate = holder.addChild("Crate");
    crate.setLocalPosition({5.0f, 0.0f});
    crate.addComponent<Rigidbody>();
    crate.addComponent<BoxCollider>();
    frames(3);  // placed once, then standing still
    GetParam().move(holder, crate);
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_NEAR(bodyPositionOf(engine, crate).x, 5.0f, 1e-4f);
        EXPECT_NEAR(bodyPositionOf(engine, crate).y, 10.0f, 1e-4f);
        EXPECT_NEAR(crate.position().x, 5.0f, 1e-4f);
        EXPECT_NEAR(crate.position().y, 10.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, StandingBodyTest,
                         ::testing::Values(StandingMove{"ByHand",
                                                        [](GameObject&, GameObject& crate) {
                                                            crate.setPosition({5.0f, 10.0f});
                                                        }},
                                           StandingMove{"WithItsParent",
                                                        [](GameObject& holder, GameObject&) {
                                                            holder.setPosition({0.0f, 10.0f});
                                                        }},
                                           StandingMove{"TurnedWithItsParent",
                                                        [](GameObject& holder, GameObject&) {
                                                            holder.setPosition({5.0f, 5.0f});
                                                            holder.setRotation(90.0f);  // (5, 0) to (0, 5)
                                                        }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ContactsTest, ABodyOnAChildOfTheDrivenTruckStaysWherePhysicsPutsIt) {
    // Its own body places it: the truck driving away does not carry it along.
    GameObject& crate = truck().addChild("Crate");
    crate.setLocalPosition({0.0f, 20.0f});
    crate.addComponent<Rigidbody>();
    crate.addComponent<BoxCollider>();
    frames(2);
    const Vec2 start = crate.position();
    truckBody().setLinearDrag(0.0f);
    truckBody().setVelocity({6.0f, 0.0f});
    frames(30);
    EXPECT_GT(truck().position().x, 2.0f);
    EXPECT_NEAR(crate.position().x, start.x, 1e-3f);
    EXPECT_NEAR(bodyPositionOf(engine, crate).x, start.x, 1e-3f);
}

TEST_F(ContactsTest, AHiddenWallLeavesBox2dsWorldAndBlocksAgainWhenShown) {
    b2World& world = box2dWorldOf(engine.module<PhysicsWorld>());
    PhysicsWorld& physics = engine.module<PhysicsWorld>();
    GameObject& wall = object("Wall");
    frames(1);
    const int bodies = world.GetBodyCount();
    const float radius = physics.radius(wall);
    wall.setActive(false);
    frames(1);
    EXPECT_EQ(world.GetBodyCount(), bodies - 1);
    // Its shape still answers while it waits outside the world.
    EXPECT_EQ(physics.centre(wall), (Vec2{0.0f, -80.0f}));
    EXPECT_EQ(physics.radius(wall), radius);
    wall.setPosition({0.0f, -60.0f});
    frames(1);
    wall.setActive(true);
    frames(1);
    EXPECT_EQ(world.GetBodyCount(), bodies);
    EXPECT_NEAR(bodyPositionOf(engine, wall).y, -60.0f, 0.001f);
    // Driven at it (nose first, clear of the traffic), the truck stops at the wall where it
    // stands now.
    truck().setPosition({-40.0f, 0.0f});
    truck().setRotation(-90.0f);
    for (int i = 0; i < 240; ++i) {
        truckBody().setLinearDrag(0.0f);
        truckBody().setVelocity({0.0f, -15.0f});
        frames(1);
    }
    EXPECT_GT(truck().position().y, -60.0f);
    EXPECT_LT(truck().position().y, -55.0f);
}

struct ChildColliderCase {
    const char* name;
    bool childShown;
    float stopY;  ///< where the truck's centre comes to rest, driven south at the wall
};

class ChildColliderTest : public ContactsTest, public ::testing::WithParamInterface<ChildColliderCase> {};

// A collider on a child without a body of its own is part of its parent's body: it blocks
// while shown, and a hidden one stops touching anything though the body goes on.
TEST_P(ChildColliderTest, AChildColliderBlocksOnlyWhileShown) {
    GameObject& plough = truck().addChild("Plough");
    plough.setLocalPosition({8.0f, 0.0f});  // 8 m ahead of the truck's centre
    plough.addComponent<BoxCollider>().size = {2.0f, 2.0f};
    truck().setPosition({-40.0f, 0.0f});  // nose first at the wall, clear of the traffic
    truck().setRotation(-90.0f);
    frames(1);
    plough.setActive(GetParam().childShown);
    for (int i = 0; i < 420; ++i) {  // 7 s at 15 m/s: well past the wall
        truckBody().setLinearDrag(0.0f);
        truckBody().setVelocity({0.0f, -15.0f});
        frames(1);
    }
    // The wall's top edge is at y = -79; the truck's nose is 3 m ahead, the plough's 9 m.
    EXPECT_NEAR(truck().position().y, GetParam().stopY, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Children, ChildColliderTest,
                         ::testing::Values(ChildColliderCase{"ShownChildHitsTheWall", true, -70.0f},
                                           ChildColliderCase{"HiddenChildPassesThrough", false, -76.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ContactsTest, NoContactWhileTheTimeScaleIsZero) {
    engine.setTimeScale(0.0);
    driveInto("ZoneA");
    frames(30);
    EXPECT_TRUE(contacts().empty());
    engine.setTimeScale(1.0);
    frames(1);
    EXPECT_EQ(contacts(), (Contacts{"truck:enter ZoneA", "zone:enter Truck"}));
}

/// Loads the yard again from its enter handler.
struct Reloader : Component {
    void onTriggerEnter(GameObject&) override { engine().loadScene("Yard"); }
};

TEST_F(ContactsTest, SceneLoadInAHandlerStopsTheOldScenesContacts) {
    truck().addComponent<Reloader>();
    // Two zones entered in one step: the load in the first contact stops everything after it.
    object("ZoneB").setPosition(object("ZoneA").position());
    probe("ZoneB", "zoneB");
    driveInto("ZoneA");
    EXPECT_EQ(contacts().size(), 1u);
    EXPECT_EQ(engine.activeScene()->find("Truck")->position(), (Vec2{0.0f, 0.0f}));
}

TEST_F(ContactsTest, SensorsDoNotMeetStaticBodies) {
    // The wall is static: a zone moved onto it stays silent.
    probe("Wall", "wall");
    object("ZoneA").setPosition(object("Wall").position());
    frames(3);
    EXPECT_TRUE(contacts().empty());
}

}  // namespace
}  // namespace hr::test

namespace hr::test {
namespace {

// touchingSolid: a run's bump is the truck's solid shape against another solid one; a trigger
// zone is no bump, and neither is open ground.
TEST_F(ContactsTest, TouchingSolidIsTheTruckAgainstSomethingSolidOnly) {
    struct Case {
        const char* where;
        Vec2 at;
        bool solid;
    };
    const std::vector<Case> cases = {
        {"open ground", {0.0f, 15.0f}, false},
        {"inside a trigger zone", {0.0f, 40.0f}, false},
        {"against the wall", {0.0f, -78.5f}, true},
        {"just clear of the wall", {0.0f, -77.0f}, false},
    };
    PhysicsWorld& world = engine.module<PhysicsWorld>();
    for (const Case& c : cases) {
        truck().setPosition(c.at);
        truckBody().setVelocity({0.0f, 0.0f});
        frames(1);
        EXPECT_EQ(world.touchingSolid(truck()), c.solid) << c.where;
        // The wall itself touches the truck alike; the zone never does.
        if (c.solid) {
            EXPECT_TRUE(world.touchingSolid(object("Wall"))) << c.where;
        }
        EXPECT_FALSE(world.touchingSolid(object("ZoneA"))) << c.where;
    }
}

}  // namespace
}  // namespace hr::test
