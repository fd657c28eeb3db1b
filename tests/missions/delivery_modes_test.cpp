// The missions share their shell and the day, snow and rain missions one delivery road:
// what differs is the mode's row (the level read, the key written, the level selection after
// the last level) and the few objects each names. Each case plays the same steps on its
// mode's fixture scene.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "missions/cargo_bay.h"
#include "platform/engine/camera.h"
#include "tests/missions/mission_fixture.h"

namespace hr::test {
namespace {

// One row of the parameter lists below. The mode pointer leads to a shared row whose level the
// tests change, and the name becomes the suffix of the test's name.
struct ModeCase {
    const char* name;
    const ModeRow* mode;
    const char* levelKey;  ///< the key a completed level 1 of this mode is saved under
};

// Every mode's saved key of a completed level 1; no mode may write another mode's key.
const char* const kLevelOneKeys[] = {"DayLevel1", "SnowLevel1", "RainyLevel1", "CityLevels1"};

// Base of the suites that run on several modes. A derived class inherits the helpers and the
// parameter but is instantiated with its own list, so each suite can pick the modes it applies to.
class ModeRowTest : public MissionFixture, public ::testing::WithParamInterface<ModeCase> {
  protected:
    const ModeRow& mode() const { return *GetParam().mode; }
    // Sets the level before loading, since the scene starts on whatever level the mode's row holds
    // at that moment.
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
    // The completion comes in the frame after the full second, so the panel is checked on both
    // sides of that frame.
    seconds(1);
    EXPECT_FALSE(active("UI/CompletePanel"));
    frames(1);
    EXPECT_TRUE(active("UI/CompletePanel"));
    EXPECT_EQ(engine.timeScale(), 0.0);
    EXPECT_EQ(stored(GetParam().levelKey), 1);
    for (const char* key : kLevelOneKeys) {
        // Swaps the last character of the key for 0, so DayLevel1 becomes DayLevel0 and
        // CityLevels1 becomes CityLevels0. This catches a completion saved under the wrong level
        // number, in this mode or in another. It relies on each key ending in a single digit.
        const std::string levelZero = std::string(key, std::strlen(key) - 1) + "0";
        EXPECT_FALSE(hasKey(levelZero)) << levelZero;
        if (std::string(key) != GetParam().levelKey) {
            EXPECT_FALSE(hasKey(key)) << key;
        }
    }
}

TEST_P(ModeRowTest, NextAfterTheLastLevelOpensTheLevelSelection) {
    play(1);
    call("Controller", mode().missionClass, "next");
    EXPECT_EQ(scene(), mode().levelScene);
    // The level must stay at 1 and not run on to 2, or a later load would ask for a level past the
    // last.
    EXPECT_EQ(mode().level(), 1);
}

TEST_P(ModeRowTest, NextRaisesOnlyThisModesLevelAndStartsOver) {
    play(0);
    call("Controller", mode().missionClass, "next");
    EXPECT_EQ(scene(), mode().missionScene);
    // The expected 0 for the other modes holds only if each of their levels is 0 when the test
    // begins; a level left over from another test would fail here.
    for (const ModeRow* other : modeRows())
        EXPECT_EQ(other->level(), other == &mode() ? 1 : 0) << other->name;
    EXPECT_TRUE(active("Levels/Level1"));
    EXPECT_FALSE(active("Levels/Level0"));
    // The truck standing at Level1's start shows that the scene was really set up again, not just
    // that the counter went up.
    EXPECT_EQ(object("Trucks/Truck0").position(), object("Levels/Level1/Start").position());
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeRowTest,
                         ::testing::Values(ModeCase{"day", &kDayMode, "DayLevel1"},
                                           ModeCase{"snow", &kSnowMode, "SnowLevel1"},
                                           ModeCase{"rain", &kRainMode, "RainyLevel1"},
                                           ModeCase{"city", &kCityMode, "CityLevels1"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A separate class so that the city can be left out: its router ignores LastPost, so the arrival
// half of this test couldn't pass there.
class DeliveryModeTest : public ModeRowTest {};

TEST_P(DeliveryModeTest, CheckpointOpensTheLevelsGateAndArrivalItsDoor) {
    play(1);
    enter("Trucks/Truck0", zone(1, "Checkpoint"));
    // Long enough for the checkpoint's cut scene to end before the gate is looked at; the arrival
    // below gets eleven seconds for the same reason.
    seconds(10);
    EXPECT_TRUE(active(zone(1, "Gate")));
    EXPECT_FALSE(active(zone(0, "Gate")));
    enter("Trucks/Truck0", zone(1, "LastPost"));
    seconds(11);
    EXPECT_TRUE(active(zone(1, "Door")));
    EXPECT_FALSE(active(zone(0, "Door")));
}

INSTANTIATE_TEST_SUITE_P(Modes, DeliveryModeTest,
                         ::testing::Values(ModeCase{"day", &kDayMode, "DayLevel1"},
                                           ModeCase{"snow", &kSnowMode, "SnowLevel1"},
                                           ModeCase{"rain", &kRainMode, "RainyLevel1"}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- weather: the snow and the rain are switched by their zones alike

class WeatherTest : public ModeRowTest {};

// Each zone is entered twice, because it has to set the weather and not toggle it: with a toggle,
// the second WeatherOff would bring the weather back. The zones also have to survive the entry so
// that they can be driven through again.
TEST_P(WeatherTest, WeatherShowsWhatTheLastWeatherZoneAskedFor) {
    play(1);
    ASSERT_TRUE(active("Weather"));
    GameObject& off = object(zone(1, "WeatherOff"));
    GameObject& on = object(zone(1, "WeatherOn"));
    enter("Trucks/Truck0", zone(1, "WeatherOff"));
    enter("Trucks/Truck0", zone(1, "WeatherOff"));
    EXPECT_FALSE(active("Weather"));
    EXPECT_FALSE(off.isDestroyed());
    enter("Trucks/Truck0", zone(1, "WeatherOn"));
    EXPECT_TRUE(active("Weather"));
    enter("Trucks/Truck0", zone(1, "WeatherOn"));
    EXPECT_TRUE(active("Weather"));
    EXPECT_FALSE(on.isDestroyed());
}

// A mode added here needs a Weather object that is active at the start, and both weather zones in
// its Level1.
INSTANTIATE_TEST_SUITE_P(Modes, WeatherTest,
                         ::testing::Values(ModeCase{"snow", &kSnowMode, "SnowLevel1"},
                                           ModeCase{"rain", &kRainMode, "RainyLevel1"}),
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
    // The wait gives a delayed start time to show; in the rain mode the same zone has its police
    // up within twelve seconds.
    seconds(20);
    EXPECT_FALSE(active("UI/Post/Police2"));
}

TEST_F(SnowTest, OnePanelServesEveryLevelAndTheChoiceShowsCheckpoint2) {
    GameObject& truck = object("Trucks/Truck0");
    // The bay reacts to leaving, not entering, so the exit is handed straight to its component.
    component<CargoBay>("Bay").onTriggerExit(truck);
    EXPECT_TRUE(active("UI/BayPanel"));
    call("Bay", "SnowLoad", "props");
    EXPECT_FALSE(active("UI/BayPanel"));
    EXPECT_TRUE(active("Levels/Level1/Checkpoint2"));
    EXPECT_TRUE(active("Levels/Level1/GoodsCoins"));
    EXPECT_FALSE(active("Levels/Level0/Checkpoint2"));
}

struct BayLeaver {
    const char* name;
    const char* tag;  ///< the tag of what leaves the bay; "" for the selected truck itself
    bool holds;       ///< whether the truck is held and the cargo choice shown
};

class BayLeaverTest : public MissionFixture, public ::testing::WithParamInterface<BayLeaver> {};

// Only the truck leaving the loading bay holds it for the cargo choice; a traffic car, a
// piece of cargo or any other tagged object passing out of the bay does nothing.
TEST_P(BayLeaverTest, OnlyTheTruckLeavingTheBayHoldsIt) {
    kSnowMode.level() = 1;
    load("SnowMode");
    GameObject* leaver = &object("Trucks/Truck0");
    // An empty tag keeps the selected truck as the leaver. Any other value, including the literal
    // "Untagged", builds a fresh object that carries that tag.
    if (*GetParam().tag != '\0') {
        leaver = &engine.createObject("Passer");
        leaver->setTag(GetParam().tag);
    }
    // Building the passer or loading the scene must not count, as the whole list is compared
    // below: a leaver that holds nothing has to leave it empty.
    effects.clear();
    component<CargoBay>("Bay").onTriggerExit(*leaver);
    EXPECT_EQ(active("UI/BayPanel"), GetParam().holds);
    const std::vector<std::string> held = {"drag 20", "show BayPanel"};
    EXPECT_EQ(effects, GetParam().holds ? held : std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Leavers, BayLeaverTest,
                         ::testing::Values(BayLeaver{"TheTruck", "", true},
                                           BayLeaver{"TrafficCar", "Enemy", false},
                                           BayLeaver{"Cargo", "props", false},
                                           BayLeaver{"Untagged", "Untagged", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- rain

class RainTest : public MissionFixture {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        kRainMode.level() = 1;
        load("RainyMode");
    }
    // In this mode each level has a camera of its own, so the level number is part of the path;
    // the city test uses one MainCamera instead.
    bool cameraOn(int level) {
        return component<Camera>("Levels/Level" + std::to_string(level) + "/Cam").enabled();
    }
};

TEST_F(RainTest, CutScenesSwitchOnlyTheLevelsOwnMainCamera) {
    enter("Trucks/Truck0", "Levels/Level1/Checkpoint");
    EXPECT_FALSE(cameraOn(1));
    // Level0's camera stays enabled through both cut scenes, which shows that the switch goes by
    // the level being played and not by the first camera found.
    EXPECT_TRUE(cameraOn(0));
    seconds(10);
    EXPECT_TRUE(cameraOn(1));
    enter("Trucks/Truck0", "Levels/Level1/LastPost");
    // The checkpoint's switch is visible right on entry, while the arrival's is looked at only
    // after a second.
    seconds(1);
    EXPECT_FALSE(cameraOn(1));
    EXPECT_TRUE(cameraOn(0));
    seconds(10);
    EXPECT_TRUE(cameraOn(1));
}

TEST_F(RainTest, TheBayShowsNoCheckpoint2) {
    GameObject& truck = object("Trucks/Truck0");
    component<CargoBay>("Bay").onTriggerExit(truck);
    // The panel carries the level's number here, unlike the snow mode's single BayPanel, so Level1
    // must open BayPanel1 and leave BayPanel0 shut.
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
    // Has to stop the test when nothing happened, since calling front on an empty vector is
    // undefined.
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), "destroy Post");
    seconds(12);
    EXPECT_TRUE(active("UI/Post/Police3"));
}

}  // namespace
}  // namespace hr::test
