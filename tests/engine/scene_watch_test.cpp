// Live reload: a change to any file a scene's load read loads the scene again; a file that no
// longer loads leaves the running scene as it was and says where it is wrong, until it loads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_watch.h"
#include "platform/engine/store.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// A level built of a road prefab used twice, each holding a marking prefab.
const std::string kLevel =
    "scene: Level\n"
    "objects:\n"
    "  - name: Controller\n"
    "    components:\n"
    "      - {type: Probe, label: level, target: Road/Marking}\n"
    "  - name: Road\n"
    "    prefab: road\n"
    "  - name: Road2\n"
    "    prefab: road\n"
    "    position: [0, 20]\n";
const std::string kRoad =
    "object:\n"
    "  name: Road\n"
    "  children:\n"
    "    - name: Marking\n"
    "      prefab: marking\n";
// The position (1, 0) is how the tests recognise the unedited marking. Each edit that should load
// uses another x.
const std::string kMarking =
    "object:\n"
    "  name: Marking\n"
    "  position: [1, 0]\n";

// Gives each test a scenes folder with a small two-level prefab tree, an engine reading from it,
// and the error lines logged since SetUp.
class SceneWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of this test's own: suites running at once must not share it.
        std::string pattern = (fs::temp_directory_path() / "haulroad-watch-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the buffer itself, so the pattern must be
        // a writable string and the folder is read back from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
        dir = pattern;
        // An ofstream creates files but no folders, so the prefab saves below would silently write
        // nothing without this.
        fs::create_directories(dir / "prefabs");
        save("build.yaml", "scenes: [Menu, Level]\n");
        save("Menu.yaml", "scene: Menu\nobjects:\n  - name: Title\n");
        save("Level.yaml", kLevel);
        save("prefabs/road.yaml", kRoad);
        save("prefabs/marking.yaml", kMarking);
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(dir, error)) << error;
        logId = log::addListener([this](log::Level level, std::string_view text) {
            // The text is only a view, so it is copied into a string to be read after the call.
            if (level == log::Level::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to go before the fixture does.
        log::removeListener(logId);
        fs::remove_all(dir);
    }
    // Every save gets a modification time of its own: two saves within the file system's
    // clock tick must still look different, as two saves by hand always do.
    void save(const fs::path& file, const std::string& text) {
        // The temporary stream closes at the end of this statement. Only then may the time be set,
        // since a later flush would overwrite it.
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << text;
        // The counter adds one more second for each save. SetUp makes five, so a test's first save
        // is stamped six seconds ahead of the clock and cannot equal an earlier stamp.
        fs::last_write_time(dir / file, fs::file_time_type::clock::now() + std::chrono::seconds(++saves));
    }
    Vec2 positionOf(const std::string& path) const {
        const GameObject* o = engine.activeScene()->find(path);
        // A missing object gives a position that no file here uses, so the comparison fails with a
        // readable message instead of a crash.
        return o != nullptr ? o->localPosition() : Vec2{-999, -999};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }

    fs::path dir;
    int saves = 0;
    Engine engine;
    // Must stay below engine: members are initialised in the order they are declared, and this one
    // asks the engine for its module.
    SceneWatch& watch = engine.module<SceneWatch>();
    int logId = 0;
    std::vector<std::string> errors;
};

TEST_F(SceneWatchTest, WatchesEveryFileTheLoadRead) {
    ASSERT_TRUE(engine.loadScene("Level"));
    // The comparison covers order and count: files stand in the order they were read, and the road
    // and marking prefabs appear once each though the level uses them twice.
    const std::vector<fs::path> expected{dir / "Level.yaml", dir / "prefabs/road.yaml",
                                         dir / "prefabs/marking.yaml"};
    EXPECT_EQ(engine.activeScene()->files(), expected);
    EXPECT_EQ(watch.watched(), expected);
    EXPECT_FALSE(watch.check()) << "nothing changed";
}

TEST_F(SceneWatchTest, AnEditOfANestedPrefabReloadsTheSceneAndKeepsTheStore) {
    ASSERT_TRUE(engine.loadScene("Level"));
    engine.store().setInt("TotalCash", 700);
    frames(5);
    const std::uint64_t generation = engine.sceneGeneration();
    save("prefabs/marking.yaml", "object:\n  name: Marking\n  position: [4, 0]\n");
    EXPECT_TRUE(watch.check());
    // One step, not two, though the edited prefab is used in two places: a change leads to a
    // single reload.
    EXPECT_EQ(engine.sceneGeneration(), generation + 1);
    EXPECT_EQ(positionOf("Road/Marking"), (Vec2{4, 0}));
    EXPECT_EQ(positionOf("Road2/Marking"), (Vec2{4, 0}));
    EXPECT_EQ(engine.store().getInt("TotalCash"), 700);
    EXPECT_TRUE(watch.problem().empty());
    EXPECT_FALSE(watch.check()) << "the change is seen once";
}

TEST_F(SceneWatchTest, AFileSavedByRenamingIsSeen) {
    ASSERT_TRUE(engine.loadScene("Level"));
    std::ofstream(dir / "prefabs/.marking.yaml.tmp") << "object:\n  name: Marking\n  position: [6, 0]\n";
    // Renaming carries the file's own modification time along. An hour ahead cannot match the few
    // seconds that save added to the file being replaced.
    fs::last_write_time(dir / "prefabs/.marking.yaml.tmp",
                        fs::file_time_type::clock::now() + std::chrono::hours(1));
    fs::rename(dir / "prefabs/.marking.yaml.tmp", dir / "prefabs/marking.yaml");
    EXPECT_TRUE(watch.check());
    EXPECT_EQ(positionOf("Road/Marking"), (Vec2{6, 0}));
}

struct BrokenEdit {
    const char* name;
    const char* file;
    std::string text;  ///< empty: the file is removed
    // Must open a line of the problem text; the test searches for it with a line break in front.
    const char* where;
    // Searched for both in the problem text and in the first error logged.
    const char* what;
    std::uintmax_t grownTo = 0;  ///< when not 0, the saved file is then made this long (sparse)
};

class BrokenEditTest : public SceneWatchTest, public ::testing::WithParamInterface<BrokenEdit> {};

TEST_P(BrokenEditTest, ShowsWhereAndKeepsTheLastGoodSceneUntilMended) {
    const BrokenEdit& edit = GetParam();
    ASSERT_TRUE(engine.loadScene("Level"));
    // The pointer alone would not prove that the scene was kept, since a new one could be given
    // the same address. The generation is compared as well.
    const Scene* good = engine.activeScene();
    const std::uint64_t generation = engine.sceneGeneration();
    const std::uint64_t revision = watch.problemRevision();
    // Read back from disk before the edit, so one mending step serves whichever file a case
    // breaks. The stream is closed when the lambda returns.
    const std::string original = [&] {
        std::ifstream in(dir / edit.file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    if (edit.text.empty())
        fs::remove(dir / edit.file);
    else
        save(edit.file, edit.text);
    // Done after the save, so the file still begins with valid YAML and its length is the only
    // thing wrong with it.
    if (edit.grownTo > 0) fs::resize_file(dir / edit.file, edit.grownTo);

    // True means that a change was seen, not that the scene loaded: the failed reload shows in the
    // generation and the problem text.
    EXPECT_TRUE(watch.check());
    EXPECT_EQ(engine.activeScene(), good);
    EXPECT_EQ(engine.sceneGeneration(), generation);
    const std::uint64_t frame = engine.frameCount();
    frames(3);
    EXPECT_EQ(engine.frameCount(), frame + 3);
    EXPECT_EQ(positionOf("Road/Marking"), (Vec2{1, 0})) << "the last good scene goes on";
    EXPECT_NE(watch.problemRevision(), revision);
    // On screen the path is the one from the scenes folder; the log has the whole path.
    EXPECT_TRUE(watch.problem().starts_with("The scene Level does not load")) << watch.problem();
    EXPECT_NE(watch.problem().find(std::string("\n") + edit.where), std::string::npos) << watch.problem();
    EXPECT_NE(watch.problem().find(edit.what), std::string::npos) << watch.problem();
    EXPECT_EQ(watch.problem().find(dir.string()), std::string::npos) << watch.problem();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(edit.what), std::string::npos) << errors.front();
    EXPECT_FALSE(watch.check()) << "a broken file is not read again until it changes";

    // Brings a removed file back, cuts a grown one to its old length and gives each a new time, so
    // the next check sees it.
    save(edit.file, original);
    EXPECT_TRUE(watch.check());
    // Only one step since the start: the failed attempt did not count.
    EXPECT_EQ(engine.sceneGeneration(), generation + 1);
    EXPECT_TRUE(watch.problem().empty()) << watch.problem();
    EXPECT_EQ(positionOf("Road/Marking"), (Vec2{1, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, BrokenEditTest,
    ::testing::Values(
        // A save caught half written reads like this; the rest of the write is the mend.
        BrokenEdit{"half_written_prefab", "prefabs/marking.yaml", "object:\n  name: Marking\n  position: [4,",
                   "prefabs/road.yaml:5: cannot use the prefab \"marking\"",
                   "prefabs/marking.yaml:4: YAML syntax"},
        BrokenEdit{"unknown_key_in_scene", "Level.yaml", kLevel + "    colour: red\n",
                   "Level.yaml:11:", "an object has no key \"colour\""},
        BrokenEdit{"reference_to_nothing", "prefabs/road.yaml", "object:\n  name: Road\n",
                   "Level.yaml:5:", "no object at \"Road/Marking\""},
        BrokenEdit{"prefab_removed", "prefabs/marking.yaml", "",
                   "prefabs/road.yaml:5: cannot use the prefab \"marking\"", "no such file"},
        BrokenEdit{"scene_file_grown_past_the_limit", "Level.yaml", kLevel, "Level.yaml: the file is",
                   "bytes, more than the 67108864 a scene file may hold", kMaxSceneFileBytes + 1},
        BrokenEdit{"prefab_with_a_second_document", "prefabs/marking.yaml",
                   kMarking + "---\nobject: {name: Other}\n",
                   "prefabs/road.yaml:5: cannot use the prefab \"marking\"",
                   "prefabs/marking.yaml:4: a scene file holds one YAML document"}),
    [](const ::testing::TestParamInfo<BrokenEdit>& row) { return std::string(row.param.name); });

TEST_F(SceneWatchTest, APrefabTheBrokenLoadLookedForIsWatchedUntilItExists) {
    ASSERT_TRUE(engine.loadScene("Level"));
    save("Level.yaml", kLevel + "  - name: Sign\n    prefab: sign\n");
    EXPECT_TRUE(watch.check());
    EXPECT_NE(watch.problem().find("cannot use the prefab \"sign\""), std::string::npos) << watch.problem();
    // The mend is a new file, and Level.yaml stays untouched. The check can only notice it if the
    // failed load also recorded the path it did not find.
    save("prefabs/sign.yaml", "object:\n  name: Sign\n  position: [3, 3]\n");
    EXPECT_TRUE(watch.check());
    EXPECT_TRUE(watch.problem().empty()) << watch.problem();
    EXPECT_EQ(positionOf("Sign"), (Vec2{3, 3}));
}

TEST_F(SceneWatchTest, ASceneTheGameAskedForOpensOnceItsFilesLoad) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    // Menu does not use this prefab, so breaking it leaves the running scene alone and shows only
    // when Level is asked for.
    save("prefabs/marking.yaml", "object: [");
    EXPECT_FALSE(engine.loadScene("Level"));
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
    EXPECT_NE(watch.problem().find("The scene Level does not load"), std::string::npos) << watch.problem();
    EXPECT_FALSE(watch.check());
    save("prefabs/marking.yaml", kMarking);
    // The retry goes to the scene that was asked for, not to the one that is running, so Menu
    // gives way to Level without a second call to loadScene.
    EXPECT_TRUE(watch.check());
    EXPECT_EQ(engine.activeScene()->name(), "Level");
    EXPECT_TRUE(watch.problem().empty());
}

TEST_F(SceneWatchTest, PollLooksOncePerInterval) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(engine.loadScene("Level"));
    const auto t0 = std::chrono::steady_clock::now();
    // The first poll starts the interval. Times are passed in, so the test moves the clock by hand
    // and does not sleep.
    watch.poll(t0);
    const std::uint64_t generation = engine.sceneGeneration();
    save("prefabs/marking.yaml", "object:\n  name: Marking\n  position: [2, 0]\n");
    watch.poll(t0 + SceneWatch::kInterval - 1ms);
    EXPECT_EQ(engine.sceneGeneration(), generation) << "looked too soon";
    // The limit is inclusive: a poll exactly one interval after the last look is due, and one a
    // millisecond earlier is not.
    watch.poll(t0 + SceneWatch::kInterval);
    EXPECT_EQ(engine.sceneGeneration(), generation + 1) << "a look was missed";
    EXPECT_EQ(positionOf("Road/Marking"), (Vec2{2, 0}));
}

}  // namespace
}  // namespace hr::test
