// The person bot's way through a mode: each level once from each seeded start, a line per
// level naming the fails, and the route bot finishing a level the last start did not. A
// made-up mode (tests/fixtures/human_trial) fails as many attempts of each level as a case
// says, without driving; its truck stands at (412, -80).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "shell/level_selection.h"
#include "shell/modes.h"
#include "shell/progress.h"

namespace hr::test {

extern const ModeRow kTrialMode;
constinit const ModeRow kTrialMode{.name = "trial",
                                   .levelno = &LevelScreen<kTrialMode>::levelno,
                                   .progressPrefix = "TrialLevel",
                                   .levelScene = "TrialLevel",
                                   .missionScene = "TrialMode",
                                   .missionClass = "TrialMode",
                                   .router = "TrialPlayer",
                                   .selectionOp = nullptr,
                                   .botPlan = BotPlan::Road};

namespace {
// Per level: how many attempts fail before one finishes, and how many were made.
std::vector<int> trialFails;
std::vector<int> trialAttempts;
}  // namespace

/// An attempt: Startbutton, a held second, then the fail or the complete panel; retry plays
/// the level again, next goes on to the next level or back to the level screen.
class TrialMode final : public Behaviour {
  public:
    std::vector<GameObject*> levels;
    GameObject* startpanel = nullptr;
    GameObject* completepanel = nullptr;
    GameObject* failpanel = nullptr;

    void Startbutton() {
        hide(startpanel, "startpanel");
        startPhase(attempt());
    }
    Phase attempt() {
        co_await wait(1.0);
        const auto level = static_cast<std::size_t>(kTrialMode.level());
        if (trialAttempts[level]++ < trialFails[level]) {
            show(failpanel, "failpanel");
            co_return;
        }
        engine().store().setInt(familyKey(kTrialMode.progressPrefix, kTrialMode.level() + 1), 1);
        show(completepanel, "completepanel");
    }
    void retry() { engine().loadScene(kTrialMode.missionScene); }
    void next() {
        if (kTrialMode.level() + 1 < static_cast<int>(levels.size())) {
            ++kTrialMode.level();
            engine().loadScene(kTrialMode.missionScene);
        } else {
            engine().loadScene(kTrialMode.levelScene);
        }
    }
};

HR_REGISTER_COMPONENT(TrialMode) {
    registry.add<TrialMode>(kTrialMode.missionClass)
        .field("levels", &TrialMode::levels)
        .field("startpanel", &TrialMode::startpanel)
        .field("completepanel", &TrialMode::completepanel)
        .field("failpanel", &TrialMode::failpanel)
        .op("Startbutton", &TrialMode::Startbutton)
        .op("retry", &TrialMode::retry)
        .op("next", &TrialMode::next)
        .phase("attempt", &TrialMode::attempt);
    registerLevelScreens(registry, ModeList<kTrialMode>{});
}

namespace {

const ModeRow* const kTrialModes[] = {&kTrialMode};

struct TrialRun {
    const char* name;
    std::vector<int> fails;  ///< per level
    const char* seeds;
    int exitCode;
    std::vector<std::string> lines;  ///< the person bot's lines, in order
    std::vector<int> attempts;       ///< per level, all told
};

class HumanSessionTest : public testing::TestWithParam<TrialRun> {
  protected:
    void SetUp() override {
        kTrialMode.level() = 0;
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/fixtures/human_trial", error))
            << error;
        engine.setStore(Store::open(":memory:", error));
    }
    void TearDown() override { kTrialMode.level() = 0; }

    Engine engine;
};

TEST_P(HumanSessionTest, PlaysEachLevelOnceFromEachSeedAndSaysHowItWent) {
    const TrialRun& run = GetParam();
    trialFails = run.fails;
    trialAttempts.assign(run.fails.size(), 0);
    ASSERT_TRUE(engine.loadScene("TrialLevel"));
    std::ostringstream out;
    app::AutoplayOptions options;
    options.mode = "trial";
    options.modes = kTrialModes;
    options.human = true;
    options.seedText = run.seeds;
    EXPECT_EQ(app::runAutoplay(engine, options, out), run.exitCode) << out.str();
    std::vector<std::string> lines;
    std::istringstream log(out.str());
    for (std::string line; std::getline(log, line);)
        if (line.rfind("autoplay-human: ", 0) == 0) lines.push_back(line.substr(16));
    EXPECT_EQ(lines, run.lines) << out.str();
    EXPECT_EQ(trialAttempts, run.attempts) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HumanSessionTest,
    testing::Values(
        TrialRun{"EveryStartFinishes",
                 {0, 0},
                 "4,9",
                 0,
                 {"trial level 1 scheme 0: 2 of 2 at the first try",
                  "trial level 2 scheme 0: 2 of 2 at the first try"},
                 {2, 2}},
        // The third start finishes the first level; no start finishes the second, which the
        // route bot then finishes at its third retry.
        TrialRun{"FailsAreNamedAndTheRouteBotFinishes",
                 {2, 5},
                 "1-3",
                 0,
                 {"trial level 1 scheme 0: 1 of 3 at the first try (fails: water at x=412,y=-80 twice)",
                  "trial level 2 scheme 0: 0 of 3 at the first try (fails: water at x=412,y=-80 3 times)"},
                 {3, 6}},
        // The last start failed after an earlier one finished: the route bot plays once more
        // for the next level to open.
        TrialRun{"ALastFailIsFinishedByTheRouteBot",
                 {1, 0},
                 "5",
                 0,
                 {"trial level 1 scheme 0: 0 of 1 at the first try (fails: water at x=412,y=-80 once)",
                  "trial level 2 scheme 0: 1 of 1 at the first try"},
                 {2, 1}},
        // A level nobody finishes: the route bot gives up after four fails of its own.
        TrialRun{"TheRouteBotGivesUp",
                 {50, 0},
                 "1-2",
                 1,
                 {"trial level 1 scheme 0: 0 of 2 at the first try (fails: water at x=412,y=-80 twice)"},
                 {6, 0}}),
    [](const testing::TestParamInfo<TrialRun>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace hr::test
