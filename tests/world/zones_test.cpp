// Gates and traffic stops against the contacts of tagged objects, as tables of contact
// sequences: after each contact, whether the gate stands open or the vehicle halted.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/traffic/traffic_vehicle.h"
#include "shell/modes.h"
#include "world/animation_gate.h"
#include "world/gate.h"
#include "world/traffic_stop.h"

namespace hr::test {
namespace {

// Plays lists of enter and exit contacts into the gate and traffic stop components by calling
// their trigger handlers directly, so no shapes have to overlap. A table row gives the starting
// state, the contacts and the state expected after each one; the fixture turns contacts into
// tagged objects and records what a callback reads from the animator or vehicle. Further tests run
// real frames to check that a halted vehicle stands still and that the barrier arm in the parking
// scenes moves, and one covers zones whose target was never set.
struct Contact {
    bool enter = true;
    std::string tag;
};
Contact in(std::string tag) {
    return {true, std::move(tag)};
}
Contact out(std::string tag) {
    return {false, std::move(tag)};
}

struct ZoneCase {
    std::string name;
    bool savedHeld = false;  ///< as saved in the scene: gate open / vehicle halted
    std::vector<Contact> contacts;
    // Needs one entry per contact, since the whole list is compared with what play() recorded and
    // a different length fails.
    std::vector<bool> held;  ///< after each contact
};

class ZoneTest : public ::testing::Test {
  protected:
    void SetUp() override { app::installModules(engine); }
    /// One object per tag, as the objects that pass through the zone.
    GameObject& passer(const std::string& tag, int n) {
        GameObject& o = engine.createObject(tag + std::to_string(n));
        o.setTag(tag);
        return o;
    }
    // Zone can be any type with the two trigger handlers. The state comes in as a callable, not a
    // value, because it has to be read afresh after each contact.
    template <class Zone>
    std::vector<bool> play(Zone& zone, const ZoneCase& c, const auto& held) {
        // Every "in" is a new object of its tag; every "out" is the earliest of that tag
        // still inside, so two objects of one tag are two objects.
        std::vector<std::pair<std::string, GameObject*>> inside;
        std::vector<bool> seen;
        int n = 0;
        for (const Contact& k : c.contacts) {
            if (k.enter) {
                // n counts up over all tags, so names stay distinct within one play: Player0,
                // Enemy1, Player2.
                GameObject& o = passer(k.tag, n++);
                inside.emplace_back(k.tag, &o);
                zone.onTriggerEnter(o);
            } else {
                auto it =
                    std::find_if(inside.begin(), inside.end(), [&](auto& p) { return p.first == k.tag; });
                // An "out" with nobody of its tag inside gets a new object that never entered. The
                // rows that start held use this for the one already in the zone before the table
                // begins. The reference is to the object, not to the list entry, so it survives
                // the erase below.
                GameObject& o = it != inside.end() ? *it->second : passer(k.tag, n++);
                if (it != inside.end()) inside.erase(it);
                zone.onTriggerExit(o);
            }
            seen.push_back(held());
        }
        return seen;
    }
    Engine engine;
};

// The gate follows the latest Player contact and keeps no count of who is inside: with two trucks
// in, the first "out" already gives false and the second changes nothing. Other tags alter nothing
// in either direction, and the match is case-sensitive, as "player" shows.
const std::vector<ZoneCase> kGateCases = {
    {"PlayerOpensAndLeavingCloses", false, {in("Player"), out("Player")}, {true, false}},
    {"StaysOpenWhileTheTruckStandsInside", false, {in("Player"), in("Untagged")}, {true, true}},
    {"ReversingBackInOpensAgain", false, {in("Player"), out("Player"), in("Player")}, {true, false, true}},
    {"TwoTrucksTheFirstToLeaveCloses",
     false,
     {in("Player"), in("Player"), out("Player"), out("Player")},
     {true, true, false, false}},
    {"EnemyIsIgnored", false, {in("Enemy"), out("Enemy")}, {false, false}},
    {"OtherTagsAreIgnored", false, {in("Untagged"), in("complete"), in("player")}, {false, false, false}},
    {"OthersLeavingDoNotClose",
     false,
     {in("Player"), in("Enemy"), out("Enemy"), out("Untagged"), out("Player")},
     {true, true, true, true, false}},
    {"SavedOpenStaysOpenUntilAPlayerLeaves",
     true,
     {in("Enemy"), out("Enemy"), out("Player")},
     {true, true, false}},
};

// ZoneTest already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class GateTest : public ZoneTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(GateTest, GateSetsItsBoolGate) {
    const ZoneCase& c = GetParam();
    GameObject& barrier = engine.createObject("Barrier");
    Animator& animator = barrier.addComponent<Animator>();
    animator.setBool("gate", c.savedHeld);
    GameObject& zoneObject = engine.createObject("GateZone");
    Gate& gate = zoneObject.addComponent<Gate>();
    gate.gate = &animator;
    EXPECT_EQ(play(gate, c, [&] { return animator.getBool("gate"); }), c.held);
    // The two gate components drive different bools of an animator. This one must leave "open"
    // alone, and the parking gate below must leave "gate" alone.
    EXPECT_FALSE(animator.getBool("open"));
}

TEST_P(GateTest, ParkingGateSetsItsBoolOpen) {
    const ZoneCase& c = GetParam();
    GameObject& barrier = engine.createObject("Barrier");
    Animator& animator = barrier.addComponent<Animator>();
    animator.setBool("open", c.savedHeld);
    GameObject& zoneObject = engine.createObject("GateZone");
    AnimationGate& gate = zoneObject.addComponent<AnimationGate>();
    gate.parkinggate = &animator;
    EXPECT_EQ(play(gate, c, [&] { return animator.getBool("open"); }), c.held);
    EXPECT_FALSE(animator.getBool("gate"));
}

// The row's name becomes part of the test's name, so it must be unique in its table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Contacts, GateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& p) { return p.param.name; });

// Unlike the gates, a stop answers to both Player and Enemy. There is no count here either: the
// first of them to leave releases the vehicle even while the other is still inside, hence true,
// true, false, false.
const std::vector<ZoneCase> kStopCases = {
    {"TruckHaltsAndLeavingReleases", false, {in("Player"), out("Player")}, {true, false}},
    {"EnemyHaltsAndLeavingReleases", false, {in("Enemy"), out("Enemy")}, {true, false}},
    {"OtherTagsAreIgnored", false, {in("Traffic"), in("Untagged"), out("Traffic")}, {false, false, false}},
    {"TruckAndEnemyTheEnemyLeavesFirst",
     false,
     {in("Player"), in("Enemy"), out("Enemy"), out("Player")},
     {true, true, false, false}},
    {"EnemyAndTruckTheTruckLeavesFirst",
     false,
     {in("Enemy"), in("Player"), out("Player"), out("Enemy")},
     {true, true, false, false}},
    {"TwoEnemiesTheFirstToLeaveReleases",
     false,
     {in("Enemy"), in("Enemy"), out("Enemy")},
     {true, true, false}},
    {"SavedHaltedWaitsForALeaving",
     true,
     {in("Traffic"), out("Traffic"), out("Player")},
     {true, true, false}},
};

class StopTest : public ZoneTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(StopTest, TrafficStopSwitchesItsVehicle) {
    const ZoneCase& c = GetParam();
    GameObject& car = engine.createObject("Car");
    TrafficVehicle& vehicle = car.addComponent<TrafficVehicle>();
    vehicle.waypoints = {{100.0f, 0.0f}};
    // A row's held means halted, the opposite of the vehicle's switch, so it is negated here and
    // again in the callback that reads it back.
    vehicle.moving_ = !c.savedHeld;
    GameObject& zoneObject = engine.createObject("Crossing");
    TrafficStop& stop = zoneObject.addComponent<TrafficStop>();
    stop.traffic = &vehicle;
    EXPECT_EQ(play(stop, c, [&] { return !vehicle.isMoving(); }), c.held);
}

INSTANTIATE_TEST_SUITE_P(Contacts, StopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(ZoneTest, HaltedVehicleStandsWhereItIsUntilReleased) {
    GameObject& car = engine.createObject("Car");
    TrafficVehicle& vehicle = car.addComponent<TrafficVehicle>();
    // Far enough that the vehicle is still under way at the end: about 3 units before the halt and
    // 6 after it, out of 100.
    vehicle.waypoints = {{100.0f, 0.0f}};
    vehicle.speed = 6.0f;
    GameObject& zoneObject = engine.createObject("Crossing");
    TrafficStop& stop = zoneObject.addComponent<TrafficStop>();
    stop.traffic = &vehicle;
    for (int i = 0; i < 30; ++i) engine.runFrame(Engine::kFixedStep);
    const Vec2 halted = car.position();
    // Half a second at speed 6 is about 3 units; the looser bound only proves that it was driving
    // before the halt.
    EXPECT_GT(halted.x, 2.0f);
    stop.onTriggerEnter(passer("Player", 0));
    for (int i = 0; i < 60; ++i) engine.runFrame(Engine::kFixedStep);
    // Compared exactly: a halted vehicle may not creep at all during the 60 frames.
    EXPECT_EQ(car.position(), halted);
    // passer() makes a new object on each call, so the one leaving is not the one that entered;
    // its tag alone is enough to release the vehicle.
    stop.onTriggerExit(passer("Player", 0));
    for (int i = 0; i < 60; ++i) engine.runFrame(Engine::kFixedStep);
    EXPECT_NEAR(car.position().x, halted.x + 6.0f, 0.2f);
}

TEST_F(ZoneTest, ZonesWithoutTheirObjectsWarnOnceAndDoNothing) {
    std::vector<std::string> warnings;
    const int listener = log::addListener([&](log::Level level, std::string_view text) {
        // The text is copied into a string because the view need not outlive the callback.
        if (level == log::Level::Warning) warnings.emplace_back(text);
    });
    GameObject& zoneObject = engine.createObject("Zone");
    Gate& gate = zoneObject.addComponent<Gate>();
    AnimationGate& parking = zoneObject.addComponent<AnimationGate>();
    TrafficStop& stop = zoneObject.addComponent<TrafficStop>();
    GameObject& truck = passer("Player", 0);
    // Six contacts in two rounds must give three warnings, one per component. The first round
    // fixes their order: gate, parking gate, stop. The truck is tagged Player so that its tag is
    // not what makes the zones ignore it.
    for (int i = 0; i < 2; ++i) {
        gate.onTriggerEnter(truck);
        parking.onTriggerExit(truck);
        stop.onTriggerEnter(truck);
    }
    // The listener holds a reference to the local list, so it is removed before the ASSERT, which
    // can leave the test early.
    log::removeListener(listener);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("(gate) is missing"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("(parkinggate) is missing"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("(traffic) is missing"), std::string::npos) << warnings[2];
}

// The parking lots' barrier as the game's scenes build it: the truck in its zone lifts the arm
// to 80 degrees about its own x axis within the animator's 0.8 s, and lowers it to 0 once gone.
class ParkingBarrierTest : public ::testing::TestWithParam<int> {};

// Searches depth first, starting with the object itself, and returns the first match or null. The
// barrier can therefore sit at any depth below its level.
GameObject* findNamed(GameObject& from, const std::string& name) {
    if (from.name() == name) return &from;
    for (const auto& c : from.children())
        if (GameObject* found = findNamed(*c, name)) return found;
    return nullptr;
}

TEST_P(ParkingBarrierTest, TheArmLiftsTo80DegreesAndLowersAgain) {
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/../scenes", error)) << error;
    // Has to be set before the scene is loaded. It lives outside this test's engine, so it is put
    // back to 0 afterwards for the tests that follow.
    kParkingMode.level() = GetParam();
    ASSERT_TRUE(engine.loadScene("ParkingMode"));
    kParkingMode.level() = 0;
    GameObject* level = engine.activeScene()->find("Levels/Level" + std::to_string(GetParam()));
    ASSERT_NE(level, nullptr);
    GameObject* barrier = findNamed(*level, "Barrier");
    ASSERT_NE(barrier, nullptr);
    GameObject* arm = barrier->find("Arm");
    ASSERT_NE(arm, nullptr);
    auto* gate = barrier->getComponent<AnimationGate>();
    ASSERT_NE(gate, nullptr);
    GameObject& truck = engine.createObject("Passer");
    truck.setTag("Player");
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    };
    frames(1);
    EXPECT_NEAR(arm->localEuler().x, 0.0f, 0.01f);
    gate->onTriggerEnter(truck);
    frames(24);  // 0.4 s: half way up
    // Wide bounds round the middle of 40 degrees: the arm must be on its way, without tying the
    // test to an exact curve.
    EXPECT_GT(arm->localEuler().x, 20.0f);
    EXPECT_LT(arm->localEuler().x, 60.0f);
    // 24 + 36 frames make 1 second, past the 0.8 s of the lift, so the arm must have come to rest
    // at 80 and not run on.
    frames(36);
    EXPECT_NEAR(arm->localEuler().x, 80.0f, 0.01f);
    EXPECT_NEAR(arm->localEuler().y, 0.0f, 0.01f);
    gate->onTriggerExit(truck);
    frames(60);
    EXPECT_NEAR(arm->localEuler().x, 0.0f, 0.01f);
}

// The end of the range is left out: levels 0, 1 and 2 are loaded, and each must contain a Barrier
// with an Arm.
INSTANTIATE_TEST_SUITE_P(ParkingLevels, ParkingBarrierTest, ::testing::Range(0, 3));

}  // namespace
}  // namespace hr::test
