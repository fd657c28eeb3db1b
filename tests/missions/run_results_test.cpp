// A delivery run on the real day mission, from the start button to the complete panel: the
// run's stars and bests are saved with the completed level, and the panel counts the run up
// in real time over the frozen game: the stars land one after another, "New best" only for
// beating a kept best.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "garage/garage.h"
#include "hud/run_panel.h"
#include "missions/run_record.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "platform/ui/text.h"
#include "shell/modes.h"

namespace hr {
namespace {

class RunResultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(std::filesystem::path(HAULROAD_SOURCE_DIR) / "scenes", error))
            << error;
        engine.setStore(Store::open(":memory:", error));
        Garage::_index = 0;
        for (const ModeRow* mode : modeRows()) mode->level() = 0;
        listener_ = engine.trace().addListener([this](const TraceEvent& e) {
            if (e.event == "store") writes += e.text("key") + " ";
        });
    }
    void TearDown() override {
        engine.trace().removeListener(listener_);
        for (const ModeRow* mode : modeRows()) mode->level() = 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }
    void call(const std::string& path, const std::string& op) {
        GameObject* o = engine.activeScene()->find(path);
        ASSERT_NE(o, nullptr) << path;
        for (const auto& c : o->components()) {
            const ClassInfo* info = Registry::global().classOf(*c);
            if (info == nullptr || info->op(op) == nullptr) continue;
            engine.dispatch([&] { info->op(op)->invoke(*c, 0); });
            return;
        }
        ADD_FAILURE() << "no " << op << " on " << path;
    }
    GameObject& object(const std::string& path) {
        GameObject* o = engine.activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o != nullptr ? *o : engine.activeScene()->root();
    }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text(); }
    AudioSource& sound(const std::string& name) {
        return *object("UI/CompletePanel/Run/" + name).getComponent<AudioSource>();
    }
    RunPanel& panel() { return *object("UI/CompletePanel").getComponent<RunPanel>(); }

    /// The day mission from its start: the opening, the start button, `drivenFrames` of
    /// driving, then the goal; returns once the complete panel is up.
    void deliver(int drivenFrames) {
        ASSERT_TRUE(engine.loadScene("DayMode"));
        frames(6 * 60);
        call("Controller", "Startbutton");
        frames(drivenFrames);
        writes.clear();
        call("Controller", "complete");
        frames(61);
        ASSERT_TRUE(object("UI/CompletePanel").activeInScene());
    }

    Engine engine;
    std::string writes;
    int listener_ = 0;
};

TEST_F(RunResultsTest, TheBestsGoWithTheCompletedLevelAndTheStarsLandInTurn) {
    deliver(120);
    // No coin shown (no cargo chosen), no bump: three stars, and the time of the driving only.
    EXPECT_EQ(writes, "DayLevel0 Stars.DayLevel0 BestTime.DayLevel0 ");
    EXPECT_EQ(engine.store().getInt("Stars.DayLevel0"), 3);
    const int best = engine.store().getInt("BestTime.DayLevel0");
    EXPECT_GE(best, 195);
    EXPECT_LE(best, 205);
    EXPECT_EQ(text("UI/CompletePanel/Run/Tests/Test0"), "+ Delivered");
    EXPECT_EQ(text("UI/CompletePanel/Run/Tests/Test1"), "+ Every coin taken");
    EXPECT_EQ(text("UI/CompletePanel/Run/Tests/Test2"), "+ No bumps");
    EXPECT_EQ(text("UI/CompletePanel/Run/Coins"), "Coins: none on this road");
    // The count runs while the game stands still: 0.6 s of cash, then a star every 0.35 s.
    ASSERT_EQ(engine.timeScale(), 0.0);
    const auto until = [&](double seconds) {
        while (panel().age() + 1e-9 < seconds) frames(1);
    };
    until(0.58);
    EXPECT_EQ(panel().landed(), 0);
    EXPECT_FALSE(sound("StarSound").isPlaying());
    until(0.62);
    EXPECT_EQ(panel().landed(), 1);
    // Each star rings through the scene's sources (the listener's volume, the sound setting,
    // holds for them), a little higher than the one before.
    EXPECT_TRUE(sound("StarSound").isPlaying());
    EXPECT_FLOAT_EQ(sound("StarSound").pitch, 1.0f);
    until(0.93);
    EXPECT_EQ(panel().landed(), 1);
    until(0.97);
    EXPECT_EQ(panel().landed(), 2);
    until(1.33);
    EXPECT_EQ(panel().landed(), 3);
    EXPECT_FLOAT_EQ(sound("StarSound").pitch, 1.24f);
    frames(120);
    EXPECT_EQ(panel().landed(), 3);
    // A first finish sets the bests: nothing was beaten, so no "New best".
    EXPECT_FALSE(object("UI/CompletePanel/Run/NewBest").activeSelf());
}

TEST_F(RunResultsTest, ASlowerRunKeepsTheBestAndAFasterOneBeatsIt) {
    deliver(240);
    EXPECT_EQ(writes, "DayLevel0 Stars.DayLevel0 BestTime.DayLevel0 ");
    const int first = engine.store().getInt("BestTime.DayLevel0");
    call("Controller", "retry");
    deliver(300);
    EXPECT_EQ(writes, "DayLevel0 ") << "a slower run with as many stars beats nothing";
    EXPECT_EQ(engine.store().getInt("BestTime.DayLevel0"), first);
    frames(180);
    EXPECT_FALSE(object("UI/CompletePanel/Run/NewBest").activeSelf());
    EXPECT_EQ(text("UI/CompletePanel/Run/RunTime").rfind("Time 5.0 s   Best 4.0 s", 0), 0u)
        << text("UI/CompletePanel/Run/RunTime");
    deliver(120);
    EXPECT_EQ(writes, "DayLevel0 BestTime.DayLevel0 ");
    EXPECT_LT(engine.store().getInt("BestTime.DayLevel0"), first);
    // "New best" waits for the last star, then shows.
    frames(75);
    EXPECT_FALSE(object("UI/CompletePanel/Run/NewBest").activeSelf());
    EXPECT_FALSE(sound("BestSound").isPlaying());
    frames(30);
    EXPECT_TRUE(object("UI/CompletePanel/Run/NewBest").activeSelf());
    EXPECT_TRUE(sound("BestSound").isPlaying());
}

}  // namespace
}  // namespace hr
