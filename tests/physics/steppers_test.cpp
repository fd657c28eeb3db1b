// The steppers (driving, path following) act on their bodies before each physics step while
// their objects are shown. The world keeps the list of the shown ones between changes of the
// tree; these tests change the tree inside a stepper and check whom the step still reaches.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tests/support/kits_fixture.h"

namespace hr::test {
namespace {

/// Writes its label at each step and runs `action` in its next step.
struct LoggingStepper : Component, PhysicsStepper {
    std::string label;
    std::vector<std::string>* log = nullptr;
    std::function<void()> action;
    void awake() override { engine().module<PhysicsWorld>().addStepper(*this, *this); }
    void onDestroy() override {
        if (auto* world = engine().findModule<PhysicsWorld>()) world->removeStepper(*this);
    }
    void physicsStep(double) override {
        log->push_back(label);
        if (action) std::exchange(action, nullptr)();
    }
};

struct StepperCase {
    const char* name;
    bool secondHidden;  ///< the second stepper's object is hidden before the step
    /// Done by the first stepper in its step; `second` is the second one's object.
    std::function<void(Engine&, GameObject& second, std::vector<std::string>& log)> change;
    std::vector<std::string> thisStep;
    std::vector<std::string> nextStep;
};

class SteppersTest : public KitsFixture, public ::testing::WithParamInterface<StepperCase> {
  protected:
    LoggingStepper& stepper(const std::string& name) {
        GameObject& o = engine.createObject(name);
        auto& s = o.addComponent<LoggingStepper>();
        s.label = name;
        s.log = &log;
        return s;
    }
    std::vector<std::string> oneStep() {
        log.clear();
        frames(1);
        return log;
    }
    std::vector<std::string> log;
};

TEST_P(SteppersTest, AStepReachesTheSteppersShownWhenTheirTurnComes) {
    const StepperCase& c = GetParam();
    LoggingStepper& first = stepper("First");
    LoggingStepper& second = stepper("Second");
    if (c.secondHidden) second.gameObject().setActive(false);
    const std::vector<std::string> before =
        c.secondHidden ? std::vector<std::string>{"First"} : std::vector<std::string>{"First", "Second"};
    EXPECT_EQ(oneStep(), before);
    first.action = [&] { c.change(engine, second.gameObject(), log); };
    EXPECT_EQ(oneStep(), c.thisStep);
    EXPECT_EQ(oneStep(), c.nextStep);
}

using Steps = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Changes, SteppersTest,
    ::testing::Values(StepperCase{"NothingChanges",
                                  false,
                                  [](Engine&, GameObject&, Steps&) {},
                                  {"First", "Second"},
                                  {"First", "Second"}},
                      StepperCase{"SecondHidden",
                                  false,
                                  [](Engine&, GameObject& o, Steps&) { o.setActive(false); },
                                  {"First"},
                                  {"First"}},
                      StepperCase{"SecondShown",
                                  true,
                                  [](Engine&, GameObject& o, Steps&) { o.setActive(true); },
                                  {"First", "Second"},
                                  {"First", "Second"}},
                      StepperCase{"SecondDestroyed",
                                  false,
                                  [](Engine& e, GameObject& o, Steps&) { e.destroy(o); },
                                  {"First"},
                                  {"First"}},
                      StepperCase{"AThirdMadeShown",
                                  false,
                                  [](Engine& e, GameObject&, Steps& log) {
                                      auto& third = e.createObject("Third").addComponent<LoggingStepper>();
                                      third.label = "Third";
                                      third.log = &log;
                                  },
                                  {"First", "Second", "Third"},
                                  {"First", "Second", "Third"}},
                      StepperCase{"AThirdMadeHiddenThenShownInTheSameStep",
                                  false,
                                  [](Engine& e, GameObject&, Steps& log) {
                                      GameObject& o = e.createObject("Third");
                                      o.setActive(false);
                                      auto& third = o.addComponent<LoggingStepper>();
                                      third.label = "Third";
                                      third.log = &log;
                                      o.setActive(true);
                                  },
                                  {"First", "Second", "Third"},
                                  {"First", "Second", "Third"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Every step is counted, timed or not; the clock is read only while the steps are timed,
// and a frame without game time takes no step.
TEST_F(SteppersTest, StepsAreCountedAlwaysAndTimedOnlyWhenAsked) {
    stepper("First");
    PhysicsWorld& world = engine.module<PhysicsWorld>();
    const std::uint64_t first = world.steps();
    EXPECT_EQ(oneStep(), std::vector<std::string>{"First"});
    EXPECT_EQ(world.steps(), first + 1);
    EXPECT_EQ(world.stepSeconds(), 0.0);
    world.timeSteps(true);
    frames(2);
    EXPECT_EQ(world.steps(), first + 3);
    const double timed = world.stepSeconds();
    EXPECT_GT(timed, 0.0);
    engine.setTimeScale(0.0);
    frames(2);
    EXPECT_EQ(world.steps(), first + 3);
    engine.setTimeScale(1.0);
    world.timeSteps(false);
    frames(1);
    EXPECT_EQ(world.steps(), first + 4);
    EXPECT_EQ(world.stepSeconds(), timed);
}

}  // namespace
}  // namespace hr::test
