// The parking goal: the whole truck inside the bay's lines, below walking speed, for 1.5 s of
// scaled time while the player drives, parks it; the lines show how much of the truck is in.
// The fixture (tests/fixtures/parking) has a real truck on real physics and a bay at [20, 0].

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/parking_goal.h"
#include "platform/engine/shape.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "tests/missions/mission_fixture.h"

namespace hr::test {
namespace {

using Effects = std::vector<std::string>;

class ParkingGoalTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("parking"), error)) << error;
    }

    /// Level `level` from its opening to the start button pressed: the player drives.
    void drive(int level = 0) {
        kParkingMode.level() = level;
        load("ParkingMode");
        seconds(5.5);
        call("Controller", "ParkingMode", "startbutton");
    }
    GameObject& truck() { return object("Trucks/Truck0"); }
    /// Puts the truck at `at` (relative to the level's bay), turned `degrees`, at rest.
    void place(Vec2 at, float degrees = 0.0f, int level = 0) {
        const Vec2 bay = object("Levels/Level" + std::to_string(level) + "/Bay").position();
        truck().setPosition(bay + at);
        truck().setRotation(degrees);
        component<Rigidbody>("Trucks/Truck0").setVelocity({0, 0});
        component<Rigidbody>("Trucks/Truck0").setAngularVelocity(0);
    }
    ParkingGoal& goal() { return component<ParkingGoal>("Goal"); }
    bool parked() { return active("UI/ParkedPanel"); }
};

TEST_F(ParkingGoalTest, StandingInTheBayParksTheTruckAfterOneAndAHalfSeconds) {
    drive();
    seconds(2);  // the player drives for 2 s before reaching the bay
    place({0, 0});
    effects.clear();
    frames(1);
    EXPECT_EQ(effects, (Effects{"show Fill"}));  // the bay's floor lights up at once
    effects.clear();
    frames(88);
    EXPECT_FALSE(parked());
    EXPECT_TRUE(effects.empty());
    frames(1);
    EXPECT_TRUE(parked());
    EXPECT_EQ(effects, (Effects{"drag 20", "enginevolume 0", "hide HUD", "show ParkedPanel", "timescale 0",
                                "ad HideSmallBanner", "ad ShowRectangleBanner", "ad ShowInterstitial"}));
    EXPECT_EQ(component<Text>("UI/ParkedPanel/Time").text(), "Parked in 3.5 s");
    // Once parked, nothing more happens, frozen or not.
    effects.clear();
    frames(120);
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(engine.store().getInt("TotalCash"), 0);
    EXPECT_FALSE(hasKey("ParkingLevel0"));
}

struct MissCase {
    const char* name;
    Vec2 at;        ///< the truck's centre from the bay's centre
    float degrees;  ///< the truck's heading
    Vec2 velocity;  ///< held every frame
    int level;
};

class ParkingGoalMissTest : public ParkingGoalTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(ParkingGoalMissTest, IsNotParked) {
    const MissCase& c = GetParam();
    drive(c.level);
    place(c.at, c.degrees, c.level);
    for (int i = 0; i < 240; ++i) {
        if (c.velocity.length() > 0) component<Rigidbody>("Trucks/Truck0").setVelocity(c.velocity);
        frames(1);
    }
    EXPECT_FALSE(parked());
    EXPECT_DOUBLE_EQ(engine.timeScale(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParkingGoalMissTest,
                         ::testing::Values(
                             // The bay is 10 m by 4 m, the truck 6 m by 2.4 m.
                             MissCase{"HalfInPastTheEnd", {5, 0}, 0, {0, 0}, 0},
                             MissCase{"OverTheSideLine", {0, 1.5f}, 0, {0, 0}, 0},
                             MissCase{"CrossingTheBay", {0, 0}, 90, {0, 0}, 0},
                             // 1.6 m/s along the bay: whole inside for 2.4 s, but faster than walking.
                             MissCase{"StillMoving", {-1.9f, 0}, 0, {1.6f, 0}, 0},
                             // The dock is backed into: nose first into it does not count.
                             MissCase{"IntoTheDockNoseFirst", {0, 0}, 90, {0, 0}, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ParkingGoalTest, BackedIntoTheDockItParks) {
    drive(1);
    place({0, 0}, -80, 1);  // facing south, 10 degrees off: within the dock's 30
    seconds(1.5);
    EXPECT_TRUE(parked());
}

TEST_F(ParkingGoalTest, SlowerThanWalkingCounts) {
    drive();
    place({-1.9f, 0});
    for (int i = 0; i < 90; ++i) {
        component<Rigidbody>("Trucks/Truck0").setVelocity({1.2f, 0});
        frames(1);
    }
    EXPECT_TRUE(parked());
}

TEST_F(ParkingGoalTest, LeavingTheBayStartsTheHoldAgain) {
    drive();
    place({0, 0});
    frames(80);
    place({6, 0});  // out for one frame
    frames(1);
    place({0, 0});
    frames(89);
    EXPECT_FALSE(parked());
    frames(1);
    EXPECT_TRUE(parked());
}

TEST_F(ParkingGoalTest, PausedTimeIsNotCounted) {
    drive();
    place({0, 0});
    frames(60);
    call("Controller", "ParkingMode", "pause");
    seconds(10);
    EXPECT_FALSE(parked());
    call("Controller", "ParkingMode", "resume");
    // The hold goes on from 1 s: half a second more.
    frames(29);
    EXPECT_FALSE(parked());
    frames(1);
    EXPECT_TRUE(parked());
    // 1 s before the pause and 0.5 s after it; the 10 s paused are not the player's.
    EXPECT_EQ(component<Text>("UI/ParkedPanel/Time").text(), "Parked in 1.5 s");
}

TEST_F(ParkingGoalTest, BeforeTheStartButtonNothingCounts) {
    kParkingMode.level() = 0;
    load("ParkingMode");
    place({0, 0});
    seconds(5);  // the opening: the interface is hidden
    EXPECT_FALSE(parked());
}

TEST_F(ParkingGoalTest, AFailStopsTheGoal) {
    drive();
    place({0, 0});
    frames(30);
    engine.createObject("Water").setTag("fail");
    enter("Trucks/Truck0", "Water");  // a cone's zone beside the bay, say
    seconds(2);
    EXPECT_TRUE(active("UI/FailPanel"));
    EXPECT_FALSE(parked());
}

TEST_F(ParkingGoalTest, TheLinesTurnGreenAsTheTruckComesIn) {
    drive();
    ParkingBay& bay = component<ParkingBay>("Levels/Level0/Bay");
    auto line = [&] { return component<Shape>("Levels/Level0/Bay/North").color; };
    place({-20, 0});  // far off
    frames(1);
    EXPECT_EQ(line(), bay.lineColor);
    place({5, 0});  // half in
    frames(1);
    const Color half = line();
    EXPECT_NE(half, bay.lineColor);
    EXPECT_NE(half, bay.fitColor);
    EXPECT_FALSE(object("Levels/Level0/Bay/Fill").activeSelf());
    place({0, 0});
    frames(1);
    EXPECT_EQ(line(), bay.fitColor);
    EXPECT_EQ(component<Shape>("Levels/Level0/Bay/South").color, bay.fitColor);
    EXPECT_TRUE(object("Levels/Level0/Bay/Fill").activeSelf());
}

TEST_F(ParkingGoalTest, TheDockShowsTheWrongWayInItsOwnColour) {
    drive(1);
    ParkingBay& bay = component<ParkingBay>("Levels/Level1/Bay");
    place({0, 0}, 90, 1);
    frames(1);
    EXPECT_EQ(component<Shape>("Levels/Level1/Bay/Back").color, bay.wrongWayColor);
    place({0, 0}, -90, 1);
    frames(1);
    EXPECT_EQ(component<Shape>("Levels/Level1/Bay/Back").color, bay.fitColor);
}

TEST_F(ParkingGoalTest, TheLevelsButtonLeavesTheRectangleBanner) {
    drive();
    call("Goal", "ParkingGoal", "levels");
    EXPECT_EQ(effects, (Effects{"ad HideRectangleBanner", "scene ParkingLevel"}));
}

struct ShareCase {
    const char* name;
    Vec2 at;
    float degrees;
    float share;
};

class BayShareTest : public ParkingGoalTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(BayShareTest, ShareOfTheTruckInside) {
    drive();
    const ShareCase& c = GetParam();
    const ParkingBay& bay = component<ParkingBay>("Levels/Level0/Bay");
    const Vec2 centre = bay.gameObject().position() + c.at;
    Vec2 corners[4];
    const Vec2 local[4] = {{3, 1.2f}, {-3, 1.2f}, {-3, -1.2f}, {3, -1.2f}};
    for (int i = 0; i < 4; ++i) corners[i] = centre + local[i].rotated(c.degrees);
    EXPECT_NEAR(bay.shareInside(corners), c.share, 1e-3);
    EXPECT_EQ(bay.wholeInside(corners), c.share > 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BayShareTest,
                         ::testing::Values(ShareCase{"Centred", {0, 0}, 0, 1.0f},
                                           ShareCase{"OnTheEndLine", {2, 0}, 0, 1.0f},
                                           ShareCase{"HalfPastTheEnd", {5, 0}, 0, 0.5f},
                                           ShareCase{"QuarterOverTheSide", {0, 1.4f}, 0, 0.75f},
                                           ShareCase{"Across", {0, 0}, 90, 4.0f / 6.0f},
                                           ShareCase{"FarOff", {30, 0}, 0, 0.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace hr::test
