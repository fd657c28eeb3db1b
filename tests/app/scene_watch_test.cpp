// Live reload on the shipped scenes, as a level designer uses it: a day level's file edited
// while its mission is under way. The mission starts again on the edited road with the same
// level, truck and driver, and the saved progress as it was; a broken edit leaves the mission
// running and says where the file is wrong.

#include <gtest/gtest.h>

#include <chrono>

#include "app/app.h"
#include "garage/garage.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_watch.h"
#include "platform/engine/store.h"
#include "shell/level_selection.h"
#include "tests/support/scene_copy.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

class DayLevelWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(scenes.dir(), error)) << error;
        engine.setStore(Store::open(":memory:", error));
        DayLevel::levelno = 2;
        Garage::_index = 1;
        GarageCharacter::_index = 3;
    }
    void TearDown() override {
        DayLevel::levelno = 0;
        Garage::_index = 0;
        GarageCharacter::_index = 0;
    }
    // An edit saved by hand: a modification time of its own, whatever the clock's tick.
    void edit(const std::string& from, const std::string& to) {
        scenes.replace(kLevelFile, from, to);
        fs::last_write_time(scenes.dir() / kLevelFile,
                            fs::file_time_type::clock::now() + std::chrono::seconds(++saves_));
    }
    GameObject& object(const std::string& path) const {
        GameObject* o = engine.activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o != nullptr ? *o : engine.activeScene()->root();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }

    static constexpr const char* kLevelFile = "prefabs/day/level2.yaml";
    // The first lines of the level's road, as laid out.
    static constexpr const char* kRoad = "    - name: Road\n      z: -6\n";
    const SceneCopy scenes{fs::path(HAULROAD_SOURCE_DIR) / "scenes", "watch_day"};
    Engine engine;
    SceneWatch& watch = engine.module<SceneWatch>();
    int saves_ = 0;
};

TEST_F(DayLevelWatchTest, AnEditDuringTheMissionShowsTheLevelAgainFromItsStart) {
    ASSERT_TRUE(engine.loadScene("DayMode"));
    frames(240);
    // Under way: the truck far along the road, a panel holding the game, cash earned.
    GameObject& truck = object("Trucks/Truck1");
    ASSERT_TRUE(truck.activeInScene());
    truck.setPosition({300, 170});
    engine.setTimeScale(0);
    engine.store().setInt("TotalCash", 1234);
    engine.store().setInt("DayLevel1", 1);

    edit(kRoad, "    - name: Road\n      position: [0, 8]\n      z: -6\n");
    ASSERT_TRUE(watch.check());
    ASSERT_TRUE(watch.problem().empty()) << watch.problem();
    EXPECT_EQ(object("Levels/Level2/Road").localPosition(), (Vec2{0, 8}));
    EXPECT_TRUE(object("Levels/Level2").activeInScene());
    EXPECT_FALSE(object("Levels/Level0").activeInScene());
    EXPECT_TRUE(object("Trucks/Truck1").activeInScene());
    EXPECT_FALSE(object("Trucks/Truck0").activeInScene());
    EXPECT_EQ(object("Trucks/Truck1").position(), object("Levels/Level2/Start").position());
    EXPECT_EQ(engine.timeScale(), 1.0);
    EXPECT_EQ(engine.store().getInt("TotalCash"), 1234);
    EXPECT_EQ(engine.store().getInt("DayLevel1"), 1);
    EXPECT_EQ(DayLevel::levelno, 2);
    EXPECT_EQ(Garage::_index, 1);
    EXPECT_EQ(GarageCharacter::_index, 3);
}

TEST_F(DayLevelWatchTest, ABrokenEditKeepsTheMissionRunningUntilItIsMended) {
    ASSERT_TRUE(engine.loadScene("DayMode"));
    frames(60);
    const std::uint64_t running = engine.sceneGeneration();
    const double gameTime = engine.gameTime();

    // Line 11 of the file: the road's kerb.
    edit("width: 12.4, color", "width: wide, color");
    ASSERT_TRUE(watch.check());
    EXPECT_EQ(engine.sceneGeneration(), running);
    EXPECT_NE(watch.problem().find("\nprefabs/day/level2.yaml:11: "), std::string::npos) << watch.problem();
    frames(60);
    EXPECT_EQ(engine.sceneGeneration(), running);
    EXPECT_GT(engine.gameTime(), gameTime + 0.9) << "the mission's clock goes on";

    edit("width: wide, color", "width: 12.4, color");
    ASSERT_TRUE(watch.check());
    EXPECT_EQ(engine.sceneGeneration(), running + 1);
    EXPECT_TRUE(watch.problem().empty()) << watch.problem();
    EXPECT_TRUE(object("Levels/Level2").activeInScene());
}

}  // namespace
}  // namespace hr::test
