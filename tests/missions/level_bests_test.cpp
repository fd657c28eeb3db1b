// The bests of a level: kept only when a run beats them, across a restart of the game (a
// real save file in a folder of the test's own), shown on the level screens and the mode
// selection, and an old save without them reads as "no stars yet" and plays on.

#include "missions/level_bests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/modes.h"
#include "tests/support/script_text.h"

namespace hr {
namespace {

std::unique_ptr<Store> openStore(const std::filesystem::path& path) {
    std::string error;
    std::unique_ptr<Store> store = Store::open(path.string(), error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

TEST(LevelBestsTest, ABestIsKeptOnlyWhenARunBeatsItAcrossRestarts) {
    test::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path save = folder.path() / "progress.db";
    struct Run {
        const char* what;
        int stars;
        int centiseconds;
        int keptStars;
        int keptTime;
        bool starsBeaten;
        bool timeBeaten;
    };
    // Each run is played by a new start of the game on the same file.
    const std::vector<Run> runs = {
        {"a first finish sets both", 2, 4000, 2, 4000, true, true},
        {"fewer stars, slower: nothing kept", 1, 4100, 2, 4000, false, false},
        {"the same stars, the same time: nothing kept", 2, 4000, 2, 4000, false, false},
        {"the same stars, a hundredth faster: the time", 2, 3999, 2, 3999, false, true},
        {"more stars, slower: the stars only", 3, 5000, 3, 3999, true, false},
        {"fewer stars, faster: the time only", 1, 3000, 3, 3000, false, true},
    };
    for (const Run& r : runs) {
        std::unique_ptr<Store> store = openStore(save);
        ASSERT_NE(store, nullptr);
        const SavedRun saved =
            saveWithBests(*store, {{"DayLevel2", 1}}, "DayLevel2", r.stars, r.centiseconds);
        EXPECT_TRUE(saved.saved) << r.what;
        EXPECT_EQ(saved.change.stars, r.starsBeaten) << r.what;
        EXPECT_EQ(saved.change.time, r.timeBeaten) << r.what;
        store.reset();
        store = openStore(save);
        const LevelBest kept = readBest(*store, "DayLevel2");
        EXPECT_EQ(kept.stars, r.keptStars) << r.what;
        EXPECT_EQ(kept.centiseconds, r.keptTime) << r.what;
        EXPECT_EQ(store->getInt("DayLevel2"), 1) << r.what;
        // The other levels have nothing.
        EXPECT_EQ(readBest(*store, "DayLevel1").stars, 0) << r.what;
        EXPECT_FALSE(readBest(*store, "DayLevel1").centiseconds) << r.what;
    }
}

TEST(LevelBestsTest, KeysStayClearOfTheGamesFamilies) {
    EXPECT_EQ(starsKey("DayLevel0"), "Stars.DayLevel0");
    EXPECT_EQ(bestTimeKey("CityLevels2"), "BestTime.CityLevels2");
    EXPECT_EQ(bestsFamily(kDayMode), "DayLevel");
    EXPECT_EQ(bestsFamily(kCityMode), "CityLevels");
    EXPECT_EQ(bestsFamily(kParkingMode), "ParkingLevel");
    // No key of ours reads as a key of a game family: a family is its prefix and digits.
    for (const ModeRow* mode : modeRows()) {
        const std::string key = starsKey(bestsFamily(*mode) + "0");
        for (const char* family : {"Bus", "DayLevel", "SnowLevel", "RainyLevel", "CityLevels"})
            EXPECT_NE(key.rfind(family, 0), 0u) << key;
    }
}

TEST(LevelBestsTest, HandEditedValuesReadAsTheNearestSensibleBest) {
    std::string error;
    std::unique_ptr<Store> store = Store::open(":memory:", error);
    ASSERT_NE(store, nullptr);
    struct Case {
        int stars;
        int time;
        int readStars;
        bool hasTime;
    };
    for (const Case& c : std::vector<Case>{{9, 0, 3, false}, {-2, -50, 0, false}, {2, 1, 2, true}}) {
        store->setInt("Stars.SnowLevel1", c.stars);
        store->setInt("BestTime.SnowLevel1", c.time);
        const LevelBest best = readBest(*store, "SnowLevel1");
        EXPECT_EQ(best.stars, c.readStars) << c.stars;
        EXPECT_EQ(best.centiseconds.has_value(), c.hasTime) << c.time;
    }
    // A run after a bad time sets a real one.
    EXPECT_TRUE(saveWithBests(*store, {}, "SnowLevel1", 1, 2500).saved);
    EXPECT_EQ(readBest(*store, "SnowLevel1").centiseconds, 1) << "a time of 1 cs stays the best";
    store->setInt("BestTime.SnowLevel1", 0);
    EXPECT_TRUE(saveWithBests(*store, {}, "SnowLevel1", 1, 2500).change.time);
    EXPECT_EQ(readBest(*store, "SnowLevel1").centiseconds, 2500);
}

TEST(LevelBestsTest, CentisecondsRoundAndStayPositive) {
    EXPECT_EQ(toCentiseconds(17.234), 1723);
    EXPECT_EQ(toCentiseconds(17.235001), 1724);
    EXPECT_EQ(toCentiseconds(0.0), 1);
    EXPECT_EQ(toCentiseconds(-4.0), 1);
    EXPECT_EQ(toCentiseconds(1e12), 2147483647);
}

// The screens on the real scenes: a fresh engine on a save file, as a new start of the game.
class BestScreensTest : public ::testing::Test {
  protected:
    void start(const std::filesystem::path& save) {
        engine = std::make_unique<Engine>();
        app::installModules(*engine);
        std::string error;
        ASSERT_TRUE(engine->setScenesDir(std::filesystem::path(HAULROAD_SOURCE_DIR) / "scenes", error))
            << error;
        engine->setStore(openStore(save));
    }
    void open(const char* scene) {
        ASSERT_TRUE(engine->loadScene(scene));
        engine->runFrame(Engine::kFixedStep);
    }
    std::string text(const std::string& path) {
        GameObject* o = engine->activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        const Text* t = o != nullptr ? o->getComponent<Text>() : nullptr;
        return t != nullptr ? t->text() : std::string("(no text)");
    }
    /// How many of a card's three stars are drawn gold.
    int goldStars(const std::string& card) {
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            GameObject* o = engine->activeScene()->find(card + "/Bests/Star" + std::to_string(i));
            EXPECT_NE(o, nullptr) << card;
            if (o != nullptr && o->getComponent<Image>()->iconColor == Color{255, 196, 36, 255}) ++n;
        }
        return n;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(BestScreensTest, AnOldSaveShowsNoStarsAndPlaysOn) {
    test::TempFolder folder;
    const std::filesystem::path save = folder.path() / "progress.db";
    {
        // A save from before the ratings: cash, a truck, two finished day levels.
        std::unique_ptr<Store> old = openStore(save);
        old->setInts({{"TotalCash", 2300}, {"Bus0", 1}, {"DayLevel0", 1}, {"DayLevel1", 1}});
    }
    start(save);
    open("DayLevel");
    for (const char* card : {"Canvas/Levels/Level1", "Canvas/Levels/Level2", "Canvas/Levels/Level3"}) {
        EXPECT_EQ(goldStars(card), 0) << card;
        EXPECT_EQ(text(std::string(card) + "/Bests/Time"), "No best yet") << card;
    }
    open("ModeSelections");
    EXPECT_EQ(text("Canvas/DayCard/Stars/Count"), "0 / 15");
    // It plays on: finishing level 3 keeps what was there and adds its bests.
    EXPECT_TRUE(saveWithBests(engine->store(), {{"DayLevel2", 1}}, "DayLevel2", 2, 6000).saved);
    EXPECT_EQ(engine->store().getInt("TotalCash"), 2300);
    EXPECT_EQ(engine->store().getInt("DayLevel1"), 1);
    open("DayLevel");
    EXPECT_EQ(goldStars("Canvas/Levels/Level3"), 2);
    EXPECT_EQ(text("Canvas/Levels/Level3/Bests/Time"), "Best 1:00.0");
    EXPECT_EQ(goldStars("Canvas/Levels/Level1"), 0);
}

TEST_F(BestScreensTest, TheScreensShowTheBestsAfterARestart) {
    test::TempFolder folder;
    const std::filesystem::path save = folder.path() / "progress.db";
    start(save);
    saveWithBests(engine->store(), {}, "ParkingLevel1", 3, 1950);
    saveWithBests(engine->store(), {}, "ParkingLevel2", 1, 4012);
    saveWithBests(engine->store(), {{"CityLevels0", 1}}, "CityLevels0", 2, 3000);
    engine.reset();
    start(save);
    open("ParkingLevel");
    EXPECT_EQ(goldStars("Canvas/Levels/Level1"), 0);
    EXPECT_EQ(text("Canvas/Levels/Level1/Bests/Time"), "No best yet");
    EXPECT_EQ(goldStars("Canvas/Levels/Level2"), 3);
    EXPECT_EQ(text("Canvas/Levels/Level2/Bests/Time"), "Best 19.5 s");
    EXPECT_EQ(goldStars("Canvas/Levels/Level3"), 1);
    EXPECT_EQ(text("Canvas/Levels/Level3/Bests/Time"), "Best 40.1 s");
    open("ModeSelections");
    EXPECT_EQ(text("Canvas/ParkingCard/Stars/Count"), "4 / 9");
    EXPECT_EQ(text("Canvas/CityCard/Stars/Count"), "2 / 9");
    EXPECT_EQ(text("Canvas/SnowCard/Stars/Count"), "0 / 9");
}

}  // namespace
}  // namespace hr
