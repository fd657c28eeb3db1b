// The missions share their shell and the day, snow and rain missions one delivery road:
// what differs is the mode's row (the level read, the key written, the level selection after
// the last level) and the few objects each names. Each case plays the same steps on its
// mode's fixture scene.

#include <gtest/gtest.h>

#include <string>

#include "missions/cargo_bay.h"
#include "platform/engine/camera.h"
#include "tests/missions/mission_fixture.h"

namespace hr::test {
namespace {

struct ModeCase {
    const char* name;
    const ModeRow* mode;
};

class ModeRowTest : public MissionFixture, public ::testing::WithParamInterface<ModeCase> {
  protected:
    const ModeRow& mode() const { return *GetParam().mode; }
    void play(int level) {
        mode().level() = level;
        load(mode().missionScene);
    }
    std::string zone(int level, const char* name) {
        return "Levels/Level" + std::to_string(level) + "/" + name;
    }
};

TEST_P(ModeRowTest, CompletingWritesOnlyThisModesKeyOfTheLevel) {
    play(1);
    enter("Trucks/Truck0", zone(1, "Goal"));
    seconds(1);
    EXPECT_FALSE(active("UI/CompletePanel"));
    frames(1);
    EXPECT_TRUE(active("UI/CompletePanel"));
    EXPECT_EQ(engine.timeScale(), 0.0);
    EXPECT_EQ(stored(std::string(mode().progressPrefix) + "1"), 1);
    for (const ModeRow* other : modeRows()) {
        if (other->progressPrefix == nullptr) continue;
        EXPECT_FALSE(hasKey(std::string(other->progressPrefix) + "0")) << other->name;
        if (other != &mode()) {
            EXPECT_FALSE(hasKey(std::string(other->progressPrefix) + "1")) << other->name;
        }
    }
}

TEST_P(ModeRowTest, NextAfterTheLastLevelOpensTheLevelSelection) {
    play(1);
    call("Controller", mode().missionClass, "next");
    EXPECT_EQ(scene(), mode().levelScene);
    EXPECT_EQ(mode().level(), 1);
}

TEST_P(ModeRowTest, NextRaisesOnlyThisModesLevelAndStartsOver) {
    play(0);
    call("Controller", mode().missionClass, "next");
    EXPECT_EQ(scene(), mode().missionScene);
    for (const ModeRow* other : modeRows())
        EXPECT_EQ(other->level(), other == &mode() ? 1 : 0) << other->name;
    EXPECT_TRUE(active("Levels/Level1"));
    EXPECT_FALSE(active("Levels/Level0"));
    EXPECT_EQ(object("Trucks/Truck0").position(), object("Levels/Level1/Start").position());
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeRowTest,
                         ::testing::Values(ModeCase{"day", &kDayMode}, ModeCase{"snow", &kSnowMode},
                                           ModeCase{"rain", &kRainMode}, ModeCase{"city", &kCityMode}),
                         [](const auto& p) { return std::string(p.param.name); });

class DeliveryModeTest : public ModeRowTest {};

TEST_P(DeliveryModeTest, CheckpointOpensTheLevelsGateAndArrivalItsDoor) {
    play(1);
    enter("Trucks/Truck0", zone(1, "Checkpoint"));
    seconds(10);
    EXPECT_TRUE(active(zone(1, "Gate")));
    EXPECT_FALSE(active(zone(0, "Gate")));
    enter("Trucks/Truck0", zone(1, "LastPost"));
    seconds(11);
    EXPECT_TRUE(active(zone(1, "Door")));
    EXPECT_FALSE(active(zone(0, "Door")));
}

INSTANTIATE_TEST_SUITE_P(Modes, DeliveryModeTest,
                         ::testing::Values(ModeCase{"day", &kDayMode}, ModeCase{"snow", &kSnowMode},
                                           ModeCase{"rain", &kRainMode}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- snow

class SnowTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        kSnowMode.level() = 1;
        load("SnowMode");
    }
};

TEST_F(SnowTest, LevelButtonTakesThePanelBannerDownAndOpensTheSnowLevels) {
    call("Controller", "SnowMode", "pause");
    call("Controller", "SnowMode", "level");
    // The pause panel's rectangle banner would stand over the next mission's steering buttons.
    EXPECT_EQ(effects, (std::vector<std::string>{"ad HideRectangleBanner", "scene SnowLevel"}));
    EXPECT_EQ(engine.timeScale(), 0.0);
    EXPECT_EQ(kSnowMode.level(), 1);
}

TEST_F(SnowTest, PoliceZoneStartsNothing) {
    GameObject& post = object("Levels/Level1/Post");
    enter("Trucks/Truck0", "Levels/Level1/Post");
    EXPECT_TRUE(effects.empty());
    EXPECT_FALSE(post.isDestroyed());
    seconds(20);
    EXPECT_FALSE(active("UI/Post/Police2"));
}

TEST_F(SnowTest, WeatherShowsWhatTheLastWeatherZoneAskedFor) {
    GameObject& off = object("Levels/Level1/WeatherOff");
    enter("Trucks/Truck0", "Levels/Level1/WeatherOff");
    enter("Trucks/Truck0", "Levels/Level1/WeatherOff");
    EXPECT_FALSE(active("Weather"));
    EXPECT_FALSE(off.isDestroyed());
    enter("Trucks/Truck0", "Levels/Level1/WeatherOn");
    EXPECT_TRUE(active("Weather"));
}

TEST_F(SnowTest, OnePanelServesEveryLevelAndTheChoiceShowsCheckpoint2) {
    GameObject& truck = object("Trucks/Truck0");
    component<CargoBay>("Bay").onTriggerExit(truck);
    EXPECT_TRUE(active("UI/BayPanel"));
    call("Bay", "SnowLoad", "props");
    EXPECT_FALSE(active("UI/BayPanel"));
    EXPECT_TRUE(active("Levels/Level1/Checkpoint2"));
    EXPECT_TRUE(active("Levels/Level1/GoodsCoins"));
    EXPECT_FALSE(active("Levels/Level0/Checkpoint2"));
}

// ---- rain

class RainTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        kRainMode.level() = 1;
        load("RainyMode");
    }
    bool cameraOn(int level) {
        return component<Camera>("Levels/Level" + std::to_string(level) + "/Cam").enabled();
    }
};

TEST_F(RainTest, CutScenesSwitchOnlyTheLevelsOwnMainCamera) {
    enter("Trucks/Truck0", "Levels/Level1/Checkpoint");
    EXPECT_FALSE(cameraOn(1));
    EXPECT_TRUE(cameraOn(0));
    seconds(10);
    EXPECT_TRUE(cameraOn(1));
    enter("Trucks/Truck0", "Levels/Level1/LastPost");
    seconds(1);
    EXPECT_FALSE(cameraOn(1));
    EXPECT_TRUE(cameraOn(0));
    seconds(10);
    EXPECT_TRUE(cameraOn(1));
}

TEST_F(RainTest, TheBayShowsNoCheckpoint2) {
    GameObject& truck = object("Trucks/Truck0");
    component<CargoBay>("Bay").onTriggerExit(truck);
    EXPECT_TRUE(active("UI/BayPanel1"));
    EXPECT_FALSE(active("UI/BayPanel0"));
    call("Bay", "RainyLoad", "animals");
    EXPECT_FALSE(active("UI/BayPanel1"));
    EXPECT_TRUE(active("Levels/Level1/AnimalCoins"));
    EXPECT_FALSE(active("Levels/Level1/Checkpoint2"));
    EXPECT_TRUE(active("UI/HUD"));
}

TEST_F(RainTest, PoliceZoneIsRemovedThenHoldsTheTruck) {
    enter("Trucks/Truck0", "Levels/Level1/Post");
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), "destroy Post");
    seconds(12);
    EXPECT_TRUE(active("UI/Post/Police3"));
}

TEST_F(RainTest, RainZonesSwitchTheRain) {
    enter("Trucks/Truck0", "Levels/Level1/WeatherOff");
    EXPECT_FALSE(active("Weather"));
    enter("Trucks/Truck0", "Levels/Level1/WeatherOn");
    EXPECT_TRUE(active("Weather"));
}

}  // namespace
}  // namespace hr::test
