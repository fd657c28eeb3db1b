// A new day level is its file plus one line in DayMode's Levels, one button line in the day
// level screen and the day card's count of levels: the mission's per-level tables find the
// level's objects from its root, the scene check holds every table and the card to the new
// level, and the level plays from its button.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/check_scenes.h"
#include "garage/garage.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/ui/button.h"
#include "shell/modes.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scene_copy.h"

namespace hr::test {
namespace {

constexpr const char* kLevelLine = "      - {name: Level5, prefab: day/level5}\n";
constexpr const char* kButtonLine =
    "          - {name: Level6, prefab: locked_level_button, rect: {anchor: center, x: 0, y: 250, w: 190, h: "
    "190}, components: [{type: Image, color: \"#f2a900ff\"}, {type: Button, onClick: \"Screen.levelselec "
    "5\"}, "
    "{type: LevelTick, key: DayLevel5, tick: ./Tick}, {type: LevelBests, key: DayLevel5}], children: [{name: "
    "Number, components: [{type: Text, "
    "text: \"6\"}]}]}\n";

std::string readFixtureLevel() {
    std::ifstream in(fixtureDir("sixth_day_level") / "level5.yaml", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// `line` ("    - name: Start\n") with the object renamed, so that a path to it finds nothing.
std::string renamed(const std::string& line) {
    std::string out = line;
    out.insert(out.find("name: ") + 6, "Not");
    return out;
}

/// The shipped scenes with the sixth level's file, the two lines and the card's count where
/// asked for.
struct SixthLevel {
    explicit SixthLevel(const std::string& label, bool levelLine = true, bool buttonLine = true,
                        const std::string& levelFile = readFixtureLevel(), bool cardCount = true)
        : scenes(std::filesystem::path(HAULROAD_SOURCE_DIR) / "scenes", label) {
        scenes.write("prefabs/day/level5.yaml", levelFile);
        const std::string last = "      - {name: Level4, prefab: day/level4}\n";
        if (levelLine) scenes.replace("DayMode.yaml", last, last + kLevelLine);
        const std::string loading = "      - prefab: loading\n";
        if (buttonLine) scenes.replace("DayLevel.yaml", loading, kButtonLine + loading);
        if (cardCount) {
            scenes.replace("ModeSelections.yaml", "family: DayLevel, levels: 5,",
                           "family: DayLevel, levels: 6,");
            scenes.replace("ModeSelections.yaml", "text: \"5 levels\"", "text: \"6 levels\"");
        }
    }
    std::string check(int& status) const {
        std::ostringstream out;
        status = app::checkScenes(scenes.dir().string(), out);
        return out.str();
    }
    SceneCopy scenes;
};

std::size_t lineOf(const std::string& text, const std::string& what) {
    const std::size_t at = text.find(what);
    return at == std::string::npos
               ? 0
               : static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

TEST(SixthDayLevelTest, FileTwoLinesAndTheCardPassTheSceneCheck) {
    const SixthLevel added("sixth_level_ok");
    int status = -1;
    const std::string report = added.check(status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("scenes ok"), std::string::npos) << report;
}

// The day card still counting five levels is named, by its stars and by its words.
TEST(SixthDayLevelTest, TheCardsOldCountIsNamed) {
    const SixthLevel added("sixth_level_card", true, true, readFixtureLevel(), false);
    int status = -1;
    const std::string report = added.check(status);
    EXPECT_EQ(status, 1) << report;
    EXPECT_NE(
        report.find("ModeStars on /Canvas/DayCard/Stars in ModeSelections says the mode has 5 levels, but "
                    "its mission scene DayMode holds 6"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("says the mode has 5 levels, but its level screen DayLevel offers 6"),
              std::string::npos)
        << report;
}

TEST(SixthDayLevelTest, SceneCheckNamesWhatTheNewLevelLacks) {
    struct Case {
        const char* what;
        bool levelLine;
        const char* cut;  ///< a line taken out of the level file, or nullptr
        const char* expected;
    };
    const Case cases[] = {
        // The button offers level 6, but the mission has no sixth level root.
        {"no line in the level table", false, nullptr,
         "DayMode.lastcam on /Controller has no entry 5 (levels selectable: 6)"},
        // The level's file lacks an object a table pattern looks for under its root.
        {"no arrival camera", true, "        - name: ArrivalCam\n",
         "DayMode.lastcam on /Controller: entry 5: no object at \"/Levels/Level5/Destination/ArrivalCam\""},
        {"no start pose", true, "    - name: Start\n",
         "DayMode.positions on /Controller: entry 5: no object at \"/Levels/Level5/Start\""},
    };
    for (const Case& c : cases) {
        std::string level = readFixtureLevel();
        if (c.cut != nullptr) {
            const std::size_t at = level.find(c.cut);
            ASSERT_NE(at, std::string::npos) << c.what;
            level.replace(at, std::string(c.cut).size(), renamed(c.cut));
        }
        const SixthLevel added(std::string("sixth_level_") + std::to_string(&c - cases), c.levelLine, true,
                               level);
        int status = -1;
        const std::string report = added.check(status);
        EXPECT_EQ(status, 1) << c.what << "\n" << report;
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.what << "\n" << report;
        if (c.cut != nullptr) {
            // The fault points at the table's line in DayMode.yaml.
            const std::string mode = added.scenes.read("DayMode.yaml");
            const std::string field =
                std::string(c.expected).substr(8, std::string(c.expected).find(' ') - 8);
            const std::size_t line = lineOf(mode, "        " + field + ": {each: Levels");
            ASSERT_GT(line, 0u) << field;
            EXPECT_NE(report.find("DayMode.yaml:" + std::to_string(line) + ": "), std::string::npos)
                << c.what << "\n"
                << report;
        }
    }
}

TEST(SixthDayLevelTest, EveryMissingObjectOfEveryLevelIsNamed) {
    // Two levels without their arrival camera: both entries in the one fault of the table.
    SixthLevel added("sixth_level_two_missing");
    const std::string camera = "        - name: ArrivalCam\n";
    added.scenes.replace("prefabs/day/level2.yaml", camera, renamed(camera));
    added.scenes.replace("prefabs/day/level5.yaml", camera, renamed(camera));
    int status = -1;
    const std::string report = added.check(status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(
        report.find("entry 2: no object at \"/Levels/Level2/Destination/ArrivalCam\"; entry 5: no object at "
                    "\"/Levels/Level5/Destination/ArrivalCam\""),
        std::string::npos)
        << report;
}

TEST(SixthDayLevelTest, TheNewButtonPlaysTheNewLevel) {
    const SixthLevel added("sixth_level_play");
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(added.scenes.dir(), error)) << error;
    engine.setStore(Store::open(":memory:", error));
    Garage::_index = 0;
    GarageCharacter::_index = 0;
    kDayMode.level() = 0;
    ASSERT_TRUE(engine.loadScene("DayLevel"));
    engine.runFrame(Engine::kFixedStep);
    GameObject* button = engine.activeScene()->find("Canvas/Levels/Level6");
    ASSERT_NE(button, nullptr);
    const Button* b = button->getComponent<Button>();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->onClick().size(), 1u);
    engine.dispatch([&] { b->onClick()[0].invoke(); });
    for (int i = 0; i < 240 && engine.activeScene()->name() != "DayMode"; ++i)
        engine.runFrame(Engine::kFixedStep);
    ASSERT_EQ(engine.activeScene()->name(), "DayMode");
    EXPECT_EQ(kDayMode.level(), 5);
    engine.runFrame(Engine::kFixedStep);
    const Scene& scene = *engine.activeScene();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(scene.find("Levels/Level" + std::to_string(i))->activeInScene(), i == 5) << i;
    const GameObject* truck = scene.find("Trucks/Truck0");
    const GameObject* start = scene.find("Levels/Level5/Start");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(truck->activeInScene());
    EXPECT_FLOAT_EQ(truck->position().x, start->position().x);
    EXPECT_FLOAT_EQ(truck->position().y, start->position().y);
    // The opening plays the sixth level's driver walk.
    const GameObject* controller = scene.find("Controller");
    const Component* mission = controller->components().front().get();
    const FieldInfo* walk = Registry::global().classOf(*mission)->field("DriverAnimations");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->objectAt(*mission, 5), scene.find("Levels/Level5/DriverWalk"));
    kDayMode.level() = 0;
}

}  // namespace
}  // namespace hr::test
