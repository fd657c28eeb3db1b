// The city mission: no opening, its own loading and check, the goal's cash, and a router that
// knows five tags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "tests/missions/mission_fixture.h"

namespace hr::test {
namespace {

using Effects = std::vector<std::string>;

class CityTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        // Level and truck are chosen before the load, because the scene comes up with them already
        // applied: the first test finds Level1, Map1 and Truck1 active without any further step.
        kCityMode.level() = 1;
        Garage::_index = 1;
        load("CityMode");
    }
    // The truck is fixed to Truck1 to match the garage index set above; the name is looked up
    // under Level1 only.
    void enterZone(const char* name) { enter("Trucks/Truck1", std::string("Levels/Level1/") + name); }
};

TEST_F(CityTest, TheTruckDrivesAtOnceWithTheInterfaceAsSaved) {
    EXPECT_TRUE(active("Levels/Level1"));
    EXPECT_TRUE(active("UI/Map1"));
    EXPECT_TRUE(active("Trucks/Truck1"));
    EXPECT_EQ(object("Trucks/Truck1").position(), object("Levels/Level1/Start").position());
    EXPECT_EQ(engine.phases().runCount(), 0u);
    seconds(6);
    EXPECT_TRUE(active("UI/HUD"));
}

TEST_F(CityTest, LoadingIsABlackoutThenTheGoodsComeOnBoard) {
    // Taken before the entry, so that the zone can still be asked for its state once it has been
    // destroyed.
    GameObject& zone = object("Levels/Level1/LoadZone");
    enterZone("LoadZone");
    EXPECT_EQ(effects, (Effects{"destroy LoadZone", "drag 20", "show Black"}));
    EXPECT_TRUE(zone.isDestroyed());
    seconds(1);
    EXPECT_FALSE(active("UI/Black"));
    EXPECT_TRUE(active("Trucks/Truck1/Goods"));
    EXPECT_FALSE(active("Trucks/Truck0/Goods"));
    EXPECT_FALSE(active("Levels/Level1/GoodsWaiting"));
    for (const char* on : {"GoodsOn1", "GoodsOn2", "GoodsOn3", "CheckpointStretch"})
        EXPECT_TRUE(active(std::string("Levels/Level1/") + on)) << on;
    EXPECT_TRUE(active("UI/HUD"));
    EXPECT_EQ(effects.back(), "show HUD");
}

TEST_F(CityTest, TheCheckHoldsTheTruckWhileTheGuardPlays) {
    enterZone("Checkpoint");
    EXPECT_EQ(effects, (Effects{"drag 20", "hide HUD", "animator Guard on", "show CutCam", "show CargoPanel1",
                                "camera MainCamera off", "destroy Checkpoint"}));
    seconds(10);
    EXPECT_FALSE(active("UI/CargoPanel1"));
    EXPECT_FALSE(active("Trucks/Truck1/CutCam"));
    EXPECT_TRUE(component<Camera>("MainCamera").enabled());
    EXPECT_TRUE(active("UI/HUD"));
    EXPECT_TRUE(active("Levels/Level1/Gate"));
    EXPECT_FALSE(active("Levels/Level0/Gate"));
}

TEST_F(CityTest, EveryFinishedGoalRunPaysAndTheCountStopsAtTheLimit) {
    // Each run pays 300. The first brings the sum to 2147483600; the second would make 2147483900,
    // which is 253 above the largest signed 32-bit value, so the count has to stop at 2147483647.
    engine.store().setInt("TotalCash", 2147483300);
    enterZone("Goal");
    enterZone("Goal");
    seconds(1);
    frames(1);
    // both runs end in the same frame: 2147483600, then the limit instead of a negative sum
    EXPECT_EQ(stored("TotalCash"), 2147483647);
    EXPECT_EQ(stored("CityLevels1"), 1);
    EXPECT_TRUE(active("UI/CompletePanel"));
}

TEST_F(CityTest, TheGoalsLastStepInOrder) {
    enterZone("Goal");
    EXPECT_EQ(effects, (Effects{"enginevolume 0", "hide HUD", "drag 10"}));
    seconds(1);
    // Drops the effects of the entry, so the list below holds just what the completing frame does.
    // No cash was stored beforehand, hence a total of 300.
    effects.clear();
    frames(1);
    EXPECT_EQ(effects,
              (Effects{"show CompletePanel", "timescale 0", "store TotalCash 300", "store CityLevels1 1",
                       "ad HideSmallBanner", "ad ShowRectangleBanner", "ad ShowInterstitial"}));
}

TEST_F(CityTest, GoalPaysOnlyAtCompletion) {
    engine.store().setInt("TotalCash", 100);
    enterZone("Goal");
    // A full second is still too early: the pay arrives with the frame after it, which is why the
    // wait and the single frame are separate steps.
    seconds(1);
    EXPECT_EQ(stored("TotalCash"), 100);
    frames(1);
    EXPECT_EQ(stored("TotalCash"), 400);
    // Neither falling into another zone after completion nor a retry may pay again or take the 300
    // back.
    enterZone("Water");
    call("Controller", "CityMode", "retry");
    EXPECT_EQ(stored("TotalCash"), 400);
}

TEST_F(CityTest, DeliveryZonesMeanNothingHere) {
    for (const char* name : {"Post", "LastPost", "Goods", "Cattle"}) {
        GameObject& zone = object(std::string("Levels/Level1/") + name);
        enterZone(name);
        EXPECT_TRUE(effects.empty()) << name;
        EXPECT_FALSE(zone.isDestroyed()) << name;
    }
    // No cash was stored at the start, so even a payment of zero written by one of the four zones
    // would show up as a key.
    EXPECT_FALSE(hasKey("TotalCash"));
}

TEST_F(CityTest, LevelButtonTakesThePanelBannerDownAndOpensTheCityLevels) {
    call("Controller", "CityMode", "pause");
    call("Controller", "CityMode", "level");
    // The pause panel's rectangle banner would stand over the next mission's steering buttons.
    EXPECT_EQ(effects, (Effects{"ad HideRectangleBanner", "scene CityLevels"}));
    // Time stays stopped from the pause: the level button itself doesn't set the scale back to 1.
    EXPECT_EQ(engine.timeScale(), 0.0);
    EXPECT_EQ(kCityMode.level(), 1);
}

}  // namespace
}  // namespace hr::test
