// The script runner: a script reads like the game's vocabulary, a failed expect names its
// file and line and makes the run exit 1, and a wrong script stops before anything runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/check_scenes.h"
#include "app/script_runner.h"
#include "platform/engine/store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/script_text.h"

namespace hr::test {
namespace {

class ScriptTest : public EngineFixture {
  protected:
    using Result = ScriptResult;
    Result runScript(const std::string& text) { return runScriptText(engine, text); }
};

TEST_F(ScriptTest, PressWithNoSuchButtonOnScreenFails) {
    const Result r = runScript(
        "# Button has no operation show: no button on screen is bound to it\n"
        "set TotalCash 300\n"
        "start Menu\n"
        "expect scene Menu\n"
        "expect active Probe.target false\n"
        "press Button show\n"
        "\n");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(":6: no interactable button for Button.show on screen"), std::string::npos) << r.out;
}

TEST_F(ScriptTest, DumpOfAKeyThatIsNotUtf8Replaces) {
    const Result r = runScript(
        "set Bus\xff 1\n"
        "start Menu\n"
        "dump\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"Bus\xEF\xBF\xBD\":1"), std::string::npos) << r.out;
}

TEST_F(ScriptTest, PressTapsTheButtonAndChecksWhatItDid) {
    const Result r = runScript(
        "start Menu\n"
        "press Probe ping\n"
        "expect active Probe.target true\n"
        "expect text Probe.target/0 \"Panel\"\n"
        "expect store TotalCash 0\n"
        "expect haskey TotalCash false\n"
        "press Probe go 1\n"
        "expect scene Field\n"
        "expect position Probe.table[1] 20 -5\n"
        "expect position truck 1 2\n"
        "expect count Probe 1\n"
        "expect timescale 1\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("9 passed, 0 failed"), std::string::npos) << r.out;
}

TEST_F(ScriptTest, FailedExpectNamesTheLineAndTheRunGoesOn) {
    const Result r = runScript(
        "start Menu\n"
        "expect scene Field\n"
        "set TotalCash 5\n"
        "expect store TotalCash 6\n"
        "expect store TotalCash 5\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(":2: expected scene Field, got Menu"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(":4: expected store TotalCash 6, got 5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 passed, 2 failed"), std::string::npos) << r.out;
}

TEST_F(ScriptTest, CoveredButtonCannotBePressed) {
    const Result r = runScript(
        "start Menu\n"
        "call Probe ping\n"
        "expect active Probe.target false\n");
    EXPECT_EQ(r.code, 0) << r.out;
    engine.activeScene()->find("Canvas/Cover")->setActive(true);
    const Result covered = runScript("press Probe go 1\nexpect scene Menu\n");
    EXPECT_EQ(covered.code, 1);
    EXPECT_NE(covered.out.find("is covered by /Canvas/Cover"), std::string::npos) << covered.out;
}

TEST_F(ScriptTest, PhaseOperationsStartAndWaitsAdvanceFrames) {
    const Result r = runScript(
        "start Field\n"
        "call Probe sequence\n"
        "wait 0.99\n"
        "dump\n"
        "frames 1\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(engine.module<ProbeLog>().has("field:seq 1"));
    EXPECT_NE(r.out.find("\"scene\":\"Field\""), std::string::npos) << r.out;
}

struct BadLine {
    const char* name;
    const char* line;
    const char* message;
};

class BadScriptTest : public ScriptTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadScriptTest, StopsWithExitTwoBeforeRunning) {
    const Result r = runScript(std::string("set TotalCash 7\n") + GetParam().line + "\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(std::string(":2: ") + GetParam().message), std::string::npos) << r.out;
    EXPECT_EQ(engine.store().getInt("TotalCash"), 0) << "nothing may run before the script is known good";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptTest,
    ::testing::Values(
        BadLine{"unknown_command", "jump 3", "jump: unknown command"},
        BadLine{"too_many_arguments", "frames 1 2", "usage: frames N"},
        BadLine{"not_a_number", "wait soon", "\"soon\" is not a length of time"},
        BadLine{"negative_frames", "frames -3", "\"-3\" is not a number of frames"},
        BadLine{"unknown_expect", "expect weather sunny", "expect weather: unknown command"},
        BadLine{"bad_bool", "expect active Probe.target maybe", "\"maybe\" is not true or false"},
        BadLine{"open_quote", "expect log \"half", "a quoted text is not closed"},
        BadLine{"value_too_large", "set TotalCash 99999999999",
                "\"99999999999\" is not a 32-bit whole number"},
        // Numbers out of range are refused before anything runs, never converted.
        BadLine{"wait_beyond_double_to_int", "wait 1e300",
                "\"1e300\" is longer than the longest wait, 3600 s"},
        BadLine{"wait_for_ever", "wait 1e12", "\"1e12\" is longer than the longest wait, 3600 s"},
        BadLine{"key_held_for_ever", "key up 1e300", "\"1e300\" is longer than the longest wait, 3600 s"},
        BadLine{"drag_for_ever", "drag 0 0 10 10 1e300", "\"1e300\" is longer than the longest wait, 3600 s"},
        BadLine{"drag_far_away", "drag 0 0 1e300 10 1", "\"1e300\" is out of range (at most 1e9 either way)"},
        BadLine{"frames_for_ever", "frames 99999999999",
                "\"99999999999\" is more than the most frames, 216000"},
        BadLine{"selection_truncated", "select DayLevel 99999999999",
                "\"99999999999\" is not a 32-bit whole number"},
        BadLine{"selection_past_64_bits", "select DayLevel 99999999999999999999999",
                "\"99999999999999999999999\" is not a 32-bit whole number"},
        BadLine{"call_argument_truncated", "call Probe ping 4294967296",
                "\"4294967296\" is not a 32-bit whole number"},
        BadLine{"expected_store_value_truncated", "expect store TotalCash 4294967296",
                "\"4294967296\" is not a 32-bit whole number"},
        BadLine{"tap_far_away", "tap 1e300 0", "\"1e300\" is out of range (at most 1e9 either way)"},
        BadLine{"ad_reward_huge", "ads reward 0 1e300", "\"1e300\" is out of range (at most 1e9 either way)"},
        BadLine{"unknown_ad_operation", "expect adcalls ShowSmallBanner ShowBigBanner",
                "the ad manager has no operation ShowBigBanner"},
        BadLine{"none_among_ad_operations", "expect adcalls ShowSmallBanner none", "none stands alone"},
        BadLine{"bad_sleep_timeout", "expect sleeptimeout sometimes",
                "the sleep timeout is never or default, not \"sometimes\""},
        BadLine{"negative_time_scale", "timescale -1", "\"-1\" is not a time scale"},
        BadLine{"unclosed_for", "for LEVEL in 0 1\nexpect store A 0", "this for has no end"},
        BadLine{"end_without_for", "end", "end without a for"},
        BadLine{"for_without_in", "for LEVEL 0 1\nend", "a for needs names, in and values"},
        BadLine{"lower_case_name", "for level in 0 1\nend", "\"level\" is not a variable name"},
        BadLine{"incomplete_row", "for LEVEL X in 0 0 1\nend", "3 values do not make rows of 2"},
        BadLine{"name_twice", "for A A in 0 0\nend", "$A is already a variable here"},
        BadLine{"variable_outside_a_for", "expect store DayLevel$LEVEL 1", "$LEVEL is used outside a for"}),
    [](const auto& p) { return std::string(p.param.name); });

// Errors inside a for block name the line and the row they were found in.
TEST_F(ScriptTest, ForBlockErrorsNameTheLineAndTheRow) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"for A in 1\nfor A in 2\nend\nend\n", ":2 (A=1): $A is already a variable here"},
        {"for A in 1\nexpect store K$B 0\nend\n", ":2 (A=1): $B is not a variable of this for"},
        {"for A in 1 2\nframes $A\nwait $A$A\nfor B in x\nend\nend\n", ""},
        {"for A in 1\nfor B in 2\nend\n", ":1: this for has no end"},
    };
    for (const Case& c : cases) {
        const Result r = runScript(c.script);
        if (std::string(c.message).empty()) {
            EXPECT_EQ(r.code, 0) << c.script << r.out;
            continue;
        }
        EXPECT_EQ(r.code, 2) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
    }
}

TEST_F(ScriptTest, ForRunsItsBlockOncePerRowInOrderAndAFailureNamesTheRow) {
    const Result r = runScript(
        "for KEY VALUE LIST in  A 1 \"x y\"  B 2 \"\"\n"
        "set $KEY $VALUE\n"
        "expect store $KEY $VALUE\n"
        "for ITEM in $LIST\n"
        "set $KEY$ITEM $VALUE\n"
        "end\n"
        "expect store $KEY 1\n"
        "end\n"
        "expect storewrites A Ax Ay B\n"
        "expect store Ay 1\n"
        "expect haskey Bx false\n");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(":7 (KEY=B VALUE=2 LIST=): expected store B 1, got 2"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(":7 (KEY=A"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("6 passed, 1 failed"), std::string::npos) << r.out;
}

TEST(CheckScenesTest, ReportsEveryFaultWithFileAndLine) {
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(fixtureDir("broken").string(), out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("Bad.yaml:5: Probe.target on /Controller: no object at \"Nowhere\""),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            "Bad.yaml:6: Button.onClick on /Controller: nothing on /Controller has an operation \"jump\""),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Missing.yaml: no such file"), std::string::npos) << text;
    // A listed scene without a file points at its line of the build list.
    EXPECT_NE(text.find("build.yaml:5: the scene \"Missing\" is listed, but "), std::string::npos) << text;
    EXPECT_EQ(text.find("Good.yaml"), std::string::npos) << text;
}

TEST(CheckScenesTest, CleanSceneSetPasses) {
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(fixtureDir("basic").string(), out), 0) << out.str();
}

}  // namespace
}  // namespace hr::test
