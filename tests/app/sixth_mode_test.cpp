// A mode is its row and its controller: a made-up sixth mode, the ferry, brought here with a
// tiny controller and scenes of its own (tests/fixtures/sixth_mode), gets its level screen
// from its row and is played by the bot from the mode selection to its last crossing.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/ui/button.h"
#include "shell/level_selection.h"
#include "shell/modes.h"
#include "shell/progress.h"

namespace hr::test {

// Drives a whole mode through the engine using only a row, a controller and fixture scenes. The
// row supplies the scene names, the save-key prefix and the current level, and the controller,
// level screen and tests all read them from there. A crossing runs from Startbutton through a
// timed phase that saves progress to next, which loads the following scene. The current level
// belongs to the row and not to an engine, so it outlives each test's engine and has to be reset
// around every test.
extern const ModeRow kFerryMode;
// constinit makes the compiler reject the row unless it is initialised statically, so it is
// complete before any dynamic initialiser could read it.
constinit const ModeRow kFerryMode{.name = "ferry",
                                   .levelno = &LevelScreen<kFerryMode>::levelno,
                                   .progressPrefix = "FerryLevel",
                                   .levelScene = "FerryLevel",
                                   .missionScene = "FerryMode",
                                   .missionClass = "FerryMode",
                                   .router = "FerryPlayer",
                                   .selectionOp = nullptr,
                                   .botPlan = BotPlan::Road};

/// A crossing: Startbutton sails for 2 s, then the complete panel; next goes on to the next
/// crossing, or to the level screen after the last.
class FerryMode final : public Behaviour {
  public:
    std::vector<GameObject*> levels;
    GameObject* startpanel = nullptr;
    GameObject* completepanel = nullptr;
    GameObject* failpanel = nullptr;

    void Startbutton() {
        hide(startpanel, "startpanel");
        startPhase(crossing());
    }
    // Progress is saved under the index of the crossing that it opens, not the one just sailed:
    // finishing level 0 sets FerryLevel1 to 1. The save comes before the panel, so the key is
    // already stored when next can be pressed from it.
    Phase crossing() {
        co_await wait(2.0);
        engine().store().setInt(familyKey(kFerryMode.progressPrefix, kFerryMode.level() + 1), 1);
        show(completepanel, "completepanel");
    }
    // With two entries in levels, level 0 gives 1 < 2, so the level becomes 1 and the mission
    // scene loads again. At level 1, 2 < 2 fails and the level screen loads with the level still
    // at 1.
    void next() {
        if (kFerryMode.level() + 1 < static_cast<int>(levels.size())) {
            ++kFerryMode.level();
            engine().loadScene(kFerryMode.missionScene);
        } else {
            engine().loadScene(kFerryMode.levelScene);
        }
    }
};

HR_REGISTER_COMPONENT(FerryMode) {
    registry.add<FerryMode>(kFerryMode.missionClass)
        .field("levels", &FerryMode::levels)
        .field("startpanel", &FerryMode::startpanel)
        .field("completepanel", &FerryMode::completepanel)
        .field("failpanel", &FerryMode::failpanel)
        .op("Startbutton", &FerryMode::Startbutton)
        .op("next", &FerryMode::next)
        .phase("crossing", &FerryMode::crossing);
    registerLevelScreens(registry, ModeList<kFerryMode>{});
}

namespace {

// Handed to the bot through its options; without this list it rejects the name "ferry", as the
// last test shows.
const ModeRow* const kFerryModes[] = {&kFerryMode};

class SixthModeTest : public testing::Test {
  protected:
    void SetUp() override {
        kFerryMode.level() = 0;
        app::installModules(engine);
        ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/fixtures/sixth_mode", error))
            << error;
        // An in-memory store starts each test with no saved progress, so no key set by one test
        // can open a level in another.
        engine.setStore(Store::open(":memory:", error));
    }
    // Leaves the shared level at 0 for whatever runs next in the same process, even when a test
    // stopped early.
    void TearDown() override { kFerryMode.level() = 0; }

    // Returns null when no object matches; if several share the name, the last one visited wins.
    GameObject* find(const std::string& name) {
        GameObject* found = nullptr;
        engine.forEachObject([&](GameObject& o) {
            if (o.name() == name) found = &o;
        });
        return found;
    }

    Engine engine;
    std::string error;
};

TEST_F(SixthModeTest, TheBotTakesItsLinkAndPlaysEveryCrossing) {
    ASSERT_TRUE(engine.loadScene("ModeSelections"));
    std::ostringstream out;
    app::AutoplayOptions options;
    options.mode = "ferry";
    options.modes = kFerryModes;
    EXPECT_EQ(app::runAutoplay(engine, options, out), 0) << out.str();
    const std::string log = out.str();
    for (const char* line :
         {"autoplay: scene FerryLevel\n", "autoplay: scene FerryMode\n", "autoplay: level 0 completed\n",
          "autoplay: level 1 completed\n", "autoplay: completed 2 ferry levels\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " missing from\n" << log;
    EXPECT_EQ(log.find("scene Quay"), std::string::npos) << log;
    // The last crossing does not raise the level, so it stays at 1 after both are completed.
    EXPECT_EQ(kFerryMode.level(), 1);
    EXPECT_EQ(engine.store().getInt("FerryLevel1"), 1);
}

TEST_F(SixthModeTest, TheBotPlaysOnlyTheLevelsAskedFor) {
    ASSERT_TRUE(engine.loadScene("FerryLevel"));
    std::ostringstream out;
    app::AutoplayOptions options;
    options.mode = "ferry";
    options.levels = 1;
    options.modes = kFerryModes;
    EXPECT_EQ(app::runAutoplay(engine, options, out), 0) << out.str();
    EXPECT_NE(out.str().find("autoplay: completed 1 ferry level\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("level 1 completed"), std::string::npos) << out.str();
    // Still 0 because the run ends before next moves on to the second crossing.
    EXPECT_EQ(kFerryMode.level(), 0);
}

// One saved state and whether the second crossing should be open under it.
struct Progress {
    const char* name;
    int second;  ///< what the store holds for the second crossing
    bool open;
};

class SixthModeLevelScreenTest : public SixthModeTest, public testing::WithParamInterface<Progress> {};

TEST_P(SixthModeLevelScreenTest, TheScreenMadeFromTheRowOpensWhatItsKeysAllow) {
    // A zero leaves the key unwritten, so that row tests a missing key and not a stored 0.
    if (GetParam().second != 0) engine.store().setInt("FerryLevel1", GetParam().second);
    ASSERT_TRUE(engine.loadScene("FerryLevel"));
    engine.runFrame(Engine::kFixedStep);
    GameObject* level = find("Level2");
    ASSERT_NE(level, nullptr);
    GameObject* lock = level->child(0);
    ASSERT_NE(lock, nullptr);
    // Button and lock must agree: interactable with the lock hidden, or disabled with it showing.
    // A stored 2 stays locked, so the value must equal 1, not merely reach it.
    EXPECT_EQ(level->getComponent<Button>()->interactable(), GetParam().open);
    EXPECT_EQ(lock->activeSelf(), !GetParam().open);
    EXPECT_EQ(Registry::global().selection(kFerryMode.levelScene), kFerryMode.levelno);
}

INSTANTIATE_TEST_SUITE_P(Keys, SixthModeLevelScreenTest,
                         testing::Values(Progress{"None", 0, false}, Progress{"Done", 1, true},
                                         Progress{"NotExactlyOne", 2, false}),
                         [](const testing::TestParamInfo<Progress>& row) {
                             // These names become part of the test names, so they must be unique
                             // and use only letters, digits or underscores.
                             return std::string(row.param.name);
                         });

// Registering the ferry's component in this program does not add it to the game's own modes. With
// no modes list in the options, the bot is finished as soon as it is constructed, with exit code 2
// and one line of output, before any scene is loaded.
TEST(SixthModeNamesTest, TheGameItselfDoesNotKnowTheFerry) {
    EXPECT_FALSE(app::Autoplay::validMode("ferry"));
    for (const std::string& name : app::Autoplay::modeNames())
        EXPECT_TRUE(app::Autoplay::validMode(name)) << name;
    Engine engine;
    std::ostringstream out;
    app::AutoplayOptions options;
    options.mode = "ferry";
    app::Autoplay bot(engine, options, out);
    EXPECT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 2);
    EXPECT_EQ(out.str(), "autoplay: unknown mode ferry\n");
}

}  // namespace
}  // namespace hr::test
