// The parking mission: the driver's opening, free driving, "fail" as the only zone, and no
// goal: nothing is ever written to the saved progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/missions/mission_fixture.h"

namespace hr::test {
namespace {

using Effects = std::vector<std::string>;

class ParkingTest : public MissionFixture {
  protected:
    void play(int driver) {
        // Level and driver are set before load(), because the opening that starts with the scene
        // already depends on them. Every test here plays level 1, which is why the paths below all
        // start with Levels/Level1.
        kParkingMode.level() = 1;
        GarageCharacter::_index = driver;
        load("ParkingMode");
    }
    void enterZone(const char* name) { enter("Trucks/Truck0", std::string("Levels/Level1/") + name); }
};

TEST_F(ParkingTest, TheDriverOpensThenTheStartButtonGivesTheControls) {
    play(2);
    EXPECT_FALSE(active("UI/HUD"));
    EXPECT_TRUE(active("Trucks/Truck0"));
    EXPECT_EQ(object("Trucks/Truck0").position(), object("Levels/Level1/Start").position());
    // The figure sits below Levels/Level1, which is itself switched off, so the check reads the
    // figure's own flag instead of using active().
    EXPECT_TRUE(object("Levels/Level1/Drivers/Driver2").activeSelf());
    EXPECT_FALSE(object("Levels/Level1").activeSelf());  // no level root is shown
    seconds(5.5);
    EXPECT_TRUE(active("UI/StartButton"));
    EXPECT_FALSE(object("Levels/Level1/Drivers/Driver2").activeSelf());
    // The end of the opening switches off the one figure and leaves its parent on.
    EXPECT_TRUE(object("Levels/Level1/Drivers").activeSelf());
    call("Controller", "ParkingMode", "startbutton");
    EXPECT_EQ(effects, (Effects{"hide StartButton", "show HUD"}));
}

// Each of the four drivers of the garage walks as their own figure, and only theirs.
TEST_F(ParkingTest, EachDriverWalksAsTheirOwnFigure) {
    // Each pass loads the scene anew, so a figure hidden at the end of one opening can't affect
    // the next driver's check.
    for (int driver = 0; driver < 4; ++driver) {
        play(driver);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(object("Levels/Level1/Drivers/Driver" + std::to_string(i)).activeSelf(), i == driver)
                << "driver " << driver << ", figure " << i;
        seconds(5.5);
        EXPECT_FALSE(object("Levels/Level1/Drivers/Driver" + std::to_string(driver)).activeSelf()) << driver;
    }
}

TEST_F(ParkingTest, ADriverWithoutAFigureStillGetsTheStartButton) {
    // The figures are numbered 0 to 3, so -1 and 4 are the nearest indices outside on either side.
    // The opening must still run to its end, or the player would never get the controls.
    for (int driver : {-1, 4}) {
        play(driver);
        seconds(5.5);
        EXPECT_TRUE(active("UI/StartButton")) << driver;
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(object("Levels/Level1/Drivers/Driver" + std::to_string(i)).activeSelf()) << driver;
    }
}

TEST_F(ParkingTest, PauseDuringTheOpeningDelaysTheStartButton) {
    play(0);
    seconds(2);
    call("Controller", "ParkingMode", "pause");
    seconds(10);
    call("Controller", "ParkingMode", "resume");
    // The 10 s of pause don't count. By here the opening has run for 2 + 3.4 = 5.4 s, just short
    // of its end; the next 0.2 s make 5.6 s and bring the button.
    seconds(3.4);
    EXPECT_FALSE(active("UI/StartButton"));
    seconds(0.2);
    EXPECT_TRUE(active("UI/StartButton"));
}

TEST_F(ParkingTest, OnlyFailZonesActAndEachEntryFailsAgain) {
    play(0);
    // enterZone() empties effects first, so each empty list speaks for that zone alone. These
    // zones must also survive the contact.
    for (const char* name : {"Goal", "LoadZone", "Checkpoint", "Marker", "Goods"}) {
        GameObject& zone = object(std::string("Levels/Level1/") + name);
        enterZone(name);
        EXPECT_TRUE(effects.empty()) << name;
        EXPECT_FALSE(zone.isDestroyed()) << name;
    }
    GameObject& water = object("Levels/Level1/Water");
    enterZone("Water");
    EXPECT_EQ(effects, (Effects{"drag 20", "enginevolume 0", "hide HUD"}));
    // The second entry comes with no frame in between, while the first fail is still waiting for
    // its panel. It starts a run of its own, so the count below is 1 + 2 = 3; it also shows that
    // the five zones above started none.
    enterZone("Water");
    EXPECT_FALSE(water.isDestroyed());
    EXPECT_EQ(engine.phases().runCount(), 3u);  // the opening and two fails
    seconds(2);
    EXPECT_TRUE(active("UI/FailPanel"));
    EXPECT_EQ(engine.timeScale(), 0.0);
}

TEST_F(ParkingTest, NothingIsWrittenToTheSavedProgress) {
    play(0);
    seconds(5.5);
    call("Controller", "ParkingMode", "startbutton");
    enterZone("Water");
    // Waits until the fail panel is up, so that retry is called from the state in which a player
    // would use it.
    seconds(2);
    call("Controller", "ParkingMode", "retry");
    EXPECT_EQ(scene(), "ParkingMode");
    // One second is well inside the opening, so menu is also tried while that is still running.
    seconds(1);
    call("Controller", "ParkingMode", "menu");
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(hasKey("TotalCash"));
    for (const ModeRow* mode : modeRows()) {
        // A mode without a prefix has no progress key to build, so it is passed over.
        if (mode->progressPrefix == nullptr) continue;
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(hasKey(mode->progressPrefix + std::to_string(i)));
    }
}

}  // namespace
}  // namespace hr::test
