// Timed phases: the first step runs inside the start, waits count scaled game time, and a
// run ends only by finishing or when its host or scene goes away.

#include <gtest/gtest.h>

#include "platform/engine/behaviour.h"
#include "platform/engine/phase.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

using Steps = std::vector<std::string>;

Phase twoSteps(Steps* steps, double seconds) {
    steps->push_back("first");
    co_await wait(seconds);
    steps->push_back("second");
}

Phase pausesTime(Steps* steps, Engine* engine, double seconds, std::string name) {
    co_await wait(seconds);
    steps->push_back(name);
    engine->setTimeScale(0.0);
}

// A controller whose phase acts on its own members, as a mission controller's phases do.
class Controller : public Behaviour {
  public:
    Steps* steps = nullptr;
    std::string name = "controller";
    Phase acts(double seconds) {
        steps->push_back(name + " first");
        co_await wait(seconds);
        steps->push_back(name + " second");
    }
};

class PhaseTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine.loadScene("Field"));
        host = engine.activeScene()->find("Truck");
        ASSERT_NE(host, nullptr);
    }
    GameObject* host = nullptr;
    Steps steps;
};

TEST_F(PhaseTest, FirstStepRunsInsideStart) {
    engine.phases().start(twoSteps(&steps, 1.0), *host);
    EXPECT_EQ(steps, Steps{"first"});
}

TEST_F(PhaseTest, AnUnstartedPhaseDoesNothing) {
    { Phase unused = twoSteps(&steps, 1.0); }
    frames(120);
    EXPECT_TRUE(steps.empty());
}

struct WaitCase {
    const char* name;
    double seconds;
    double timeScale;
    int framesBefore;  ///< frames after which the second step has not run yet
    int framesUntil;   ///< frames after which it has
};

class WaitTest : public PhaseTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, WaitEndsInTheFirstFrameItHasRunOut) {
    const WaitCase& c = GetParam();
    engine.setTimeScale(c.timeScale);
    engine.phases().start(twoSteps(&steps, c.seconds), *host);
    frames(c.framesBefore);
    EXPECT_EQ(steps.size(), 1u) << "ran early";
    frames(c.framesUntil - c.framesBefore);
    EXPECT_EQ(steps.size(), 2u) << "did not run";
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTest,
                         ::testing::Values(WaitCase{"one_second", 1.0, 1.0, 59, 60},
                                           WaitCase{"five_and_a_half", 5.5, 1.0, 329, 330},
                                           WaitCase{"zero_lasts_one_frame", 0.0, 1.0, 0, 1},
                                           WaitCase{"zero_ends_while_frozen", 0.0, 0.0, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Starts its phase from inside a frame (its first per-frame step), as the routers start the
// mission's phases from a contact or a tap.
class StartsInAFrame : public Behaviour {
  public:
    Steps* steps = nullptr;
    double seconds = 0.0;
    void update() override {
        if (started_) return;
        started_ = true;
        engine().phases().start(twoSteps(steps, seconds), gameObject());
    }

  private:
    bool started_ = false;
};

class WaitInAFrameTest : public PhaseTest, public ::testing::WithParamInterface<WaitCase> {};

// The frames are counted from the one whose per-frame step starts the run (frame 1): a 0 s
// wait begun there still ends at the next frame, never in the frame that began it.
TEST_P(WaitInAFrameTest, WaitStartedInsideAFrameEndsInTheFirstLaterFrameItHasRunOut) {
    const WaitCase& c = GetParam();
    engine.setTimeScale(c.timeScale);
    auto& starter = host->addComponent<StartsInAFrame>();
    starter.steps = &steps;
    starter.seconds = c.seconds;
    frames(1);
    EXPECT_EQ(steps, Steps{"first"});
    frames(c.framesBefore - 1);
    EXPECT_EQ(steps.size(), 1u) << "ran early";
    frames(c.framesUntil - c.framesBefore);
    EXPECT_EQ(steps.size(), 2u) << "did not run";
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitInAFrameTest,
                         ::testing::Values(WaitCase{"one_second", 1.0, 1.0, 60, 61},
                                           WaitCase{"zero_lasts_one_frame", 0.0, 1.0, 1, 2},
                                           WaitCase{"zero_ends_while_frozen", 0.0, 0.0, 1, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhaseTest, PauseFreezesAWaitWhichGoesOnForTheRest) {
    engine.phases().start(twoSteps(&steps, 1.0), *host);
    frames(30);
    engine.setTimeScale(0.0);
    frames(300);
    EXPECT_EQ(steps.size(), 1u);
    engine.setTimeScale(1.0);
    frames(29);
    EXPECT_EQ(steps.size(), 1u);
    frames(1);
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(PhaseTest, RunsDueInTheSameFrameAllRunEvenIfTheFirstFreezesTime) {
    engine.phases().start(pausesTime(&steps, &engine, 2.0, "fail"), *host);
    engine.phases().start(pausesTime(&steps, &engine, 2.0, "complete"), *host);
    frames(120);
    EXPECT_EQ(steps, (Steps{"fail", "complete"}));
    EXPECT_EQ(engine.timeScale(), 0.0);
}

TEST_F(PhaseTest, LaterWaitStaysFrozenAfterAPanelFreezesTime) {
    engine.phases().start(pausesTime(&steps, &engine, 2.0, "fail"), *host);
    engine.phases().start(pausesTime(&steps, &engine, 2.5, "complete"), *host);
    frames(600);
    EXPECT_EQ(steps, Steps{"fail"});
}

TEST_F(PhaseTest, RunsInterleaveOnlyAtWaits) {
    engine.phases().start(twoSteps(&steps, 0.5), *host);
    engine.phases().start(twoSteps(&steps, 0.25), *host);
    frames(60);
    EXPECT_EQ(steps, (Steps{"first", "first", "second", "second"}));
}

struct DropCase {
    const char* name;
    void (*act)(Engine&, GameObject& truck);
    bool onChild = false;  ///< the run is hosted by the truck's first child, not the truck
    int framesFirst = 10;  ///< frames of the wait before the act
};

class DropTest : public PhaseTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, RunIsDroppedAndNeverResumed) {
    engine.phases().start(twoSteps(&steps, 1.0), GetParam().onChild ? *host->child(0) : *host);
    frames(GetParam().framesFirst);
    GetParam().act(engine, *host);
    frames(120);
    EXPECT_EQ(steps, Steps{"first"});
    EXPECT_EQ(engine.phases().runCount(), 0u);
}

void hideAndShow(Engine&, GameObject& truck) {
    truck.setActive(false);
    truck.setActive(true);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    ::testing::Values(DropCase{"host_destroyed", [](Engine& e, GameObject& h) { e.destroy(h); }},
                      DropCase{"host_hidden", [](Engine&, GameObject& h) { h.setActive(false); }},
                      DropCase{"scene_unloaded", [](Engine& e, GameObject&) { e.loadScene("Menu"); }},
                      DropCase{"scene_reloaded", [](Engine& e, GameObject&) { e.reloadActiveScene(); }},
                      // Showing the host again does not revive a dropped run, at once or later.
                      DropCase{"host_hidden_and_shown_at_once", hideAndShow, false, 0},
                      DropCase{"host_hidden_and_shown_later", hideAndShow, false, 10},
                      DropCase{"host_parent_hidden_and_shown", hideAndShow, true, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// A run hosted by the truck but acting on a controller elsewhere: removing the controller ends
// the run, whatever becomes of the truck (before, the run resumed on the freed controller).
struct OwnerCase {
    const char* name;
    void (*act)(Engine&, GameObject& controller);
};

class OwnerGoneTest : public PhaseTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerGoneTest, RunIsDroppedWhileItsHostLives) {
    GameObject& object = engine.createObject("Mission");
    GameObject& holder = object.addChild("Holder");
    auto& controller = holder.addComponent<Controller>();
    controller.steps = &steps;
    engine.keepAcrossLoads(*host);  // the truck outlives the scene in the unload case
    engine.phases().start(controller.acts(1.0), *host);
    frames(10);
    GetParam().act(engine, holder);
    frames(120);
    EXPECT_EQ(steps, Steps{"controller first"});
    EXPECT_EQ(engine.phases().runCount(), 0u);
    EXPECT_FALSE(host->isDestroyed());
}

INSTANTIATE_TEST_SUITE_P(
    Owners, OwnerGoneTest,
    ::testing::Values(
        OwnerCase{"controller_destroyed", [](Engine& e, GameObject& c) { e.destroy(c); }},
        OwnerCase{"controller_parent_destroyed", [](Engine& e, GameObject& c) { e.destroy(*c.parent()); }},
        OwnerCase{"controller_scene_unloaded", [](Engine& e, GameObject&) { e.loadScene("Menu"); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhaseTest, HidingTheOwnerKeepsTheRun) {
    GameObject& object = engine.createObject("Mission");
    auto& controller = object.addComponent<Controller>();
    controller.steps = &steps;
    engine.phases().start(controller.acts(1.0), *host);
    object.setActive(false);
    frames(60);
    EXPECT_EQ(steps, (Steps{"controller first", "controller second"}));
}

TEST_F(PhaseTest, RemovedControllerCannotStartARun) {
    GameObject& object = engine.createObject("Mission");
    auto& controller = object.addComponent<Controller>();
    controller.steps = &steps;
    engine.destroy(object);  // freed at the end of the frame
    engine.phases().start(controller.acts(1.0), *host);
    EXPECT_TRUE(steps.empty());
}

// Finished and dropped runs are freed, not kept until the engine goes (a whole day level
// used to leave a dozen dead runs behind).
TEST_F(PhaseTest, NoFinishedOrDroppedRunIsKept) {
    engine.phases().start(twoSteps(&steps, 0.0), *host);
    engine.phases().start(twoSteps(&steps, 0.5), *host);
    engine.phases().start(twoSteps(&steps, 5.0), *host);
    GameObject* cab = host->child(0);
    engine.phases().start(twoSteps(&steps, 5.0), *cab);
    frames(40);
    cab->setActive(false);
    frames(1);
    EXPECT_EQ(engine.phases().heldRuns(), 1u);
    frames(300);
    EXPECT_EQ(engine.phases().heldRuns(), 0u);
    EXPECT_EQ(steps.size(), 7u);
}

TEST_F(PhaseTest, HiddenHostCannotStartARun) {
    host->setActive(false);
    engine.phases().start(twoSteps(&steps, 1.0), *host);
    EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace hr::test
