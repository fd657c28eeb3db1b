// The script runner: a script reads like the game's vocabulary, a failed expect names its
// file and line and makes the run exit 1, and a wrong script stops before anything runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/check_scenes.h"
#include "app/script_runner.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/kits_fixture.h"
#include "tests/support/script_text.h"

namespace hr::test {
namespace {

using Result = ScriptResult;

// Runs short scripts against a fixture engine and checks the exit code and the printed report.
// Exit code 0 means that the script ran and its checks held, 1 that something failed while it ran,
// and 2 that it was refused before its first line took effect. The text goes through
// runScriptText, or a path through runScriptFile, and the result carries code and out. Tables of
// cases cover refused lines, for blocks and ways of naming objects, while the two tests at the end
// call checkScenes on whole scene folders without a script. The engine belongs to the fixture, so
// a second script in a test continues in the state the first one left.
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
    // 1 and not 2: which buttons are on screen is known only once the scene runs, so this cannot
    // be refused beforehand.
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(":6: no interactable button for Button.show on screen"), std::string::npos) << r.out;
}

// The byte 0xFF occurs nowhere in valid UTF-8. The dump is JSON text, so the byte is written as
// U+FFFD, whose UTF-8 form is EF BF BD, and the key keeps its readable part.
TEST_F(ScriptTest, DumpOfAKeyThatIsNotUtf8Replaces) {
    const Result r = runScript(
        "set Bus\xff 1\n"
        "start Menu\n"
        "dump\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"Bus\xEF\xBF\xBD\":1"), std::string::npos) << r.out;
}

// After the press on ping, "expect store TotalCash 0" and "expect haskey TotalCash false" hold
// together: a key that was never written reads as 0. The position and count checks then read the
// Field scene, which the second press opened.
TEST_F(ScriptTest, PressTapsTheButtonAndChecksWhatItDid) {
    const Result r = runScript(
        "start Menu\n"
        "# the title is shown by its own flag, yet not active under the hidden panel\n"
        "expect shown Probe.target/0 true\n"
        "expect active Probe.target/0 false\n"
        "press Probe ping\n"
        "expect active Probe.target true\n"
        "expect active Probe.target/0 true\n"
        "expect text Probe.target/0 \"Panel\"\n"
        "expect store TotalCash 0\n"
        "expect haskey TotalCash false\n"
        "press Probe go 1\n"
        "expect scene Field\n"
        "expect position Probe.table[1] 20 -5\n"
        "expect position truck 1 2\n"
        "expect count Probe 1\n"
        "timescale 0.5\n"
        "expect timescale 0.5\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // The twelve are the expect lines. start, press and timescale do not add to the count when
    // they succeed.
    EXPECT_NE(r.out.find("12 passed, 0 failed"), std::string::npos) << r.out;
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
    // The last expect passes after two have failed, which shows that a failed check does not end
    // the run.
    EXPECT_NE(r.out.find("1 passed, 2 failed"), std::string::npos) << r.out;
}

TEST_F(ScriptTest, CoveredButtonCannotBePressed) {
    // call runs the operation without a button. Probe.target stays inactive here, whereas pressing
    // the button bound to ping, in the test above, made it active.
    const Result r = runScript(
        "start Menu\n"
        "call Probe ping\n"
        "expect active Probe.target false\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // Switched on between two scripts. The second has no start line, so it meets the Menu scene
    // with the cover still over the button.
    engine.activeScene()->find("Canvas/Cover")->setActive(true);
    const Result covered = runScript("press Probe go 1\nexpect scene Menu\n");
    EXPECT_EQ(covered.code, 1);
    EXPECT_NE(covered.out.find("is covered by /Canvas/Cover"), std::string::npos) << covered.out;
}

TEST_F(ScriptTest, PhaseOperationsStartAndWaitsAdvanceFrames) {
    // The probe's sequence notes "seq 1" one second after it starts: not at 58 frames, at 61.
    const Result before = runScript(
        "start Field\n"
        "call Probe sequence\n"
        "wait 0.95\n"
        "frames 1\n");
    EXPECT_EQ(before.code, 0) << before.out;
    // wait 0.95 is 57 frames at 60 a second, and one more makes 58, or 0.967 s. The first note is
    // there and the second, due after 1 s, must not be.
    EXPECT_TRUE(engine.module<ProbeLog>().has("field:seq 0"));
    EXPECT_FALSE(engine.module<ProbeLog>().has("field:seq 1")) << "the phase's wait ended early";
    // Without a start line the scene and its sequence go on from frame 58; three more frames pass
    // the full second.
    const Result after = runScript("frames 3\ndump\n");
    EXPECT_EQ(after.code, 0) << after.out;
    EXPECT_TRUE(engine.module<ProbeLog>().has("field:seq 1"));
    EXPECT_NE(after.out.find("\"scene\":\"Field\""), std::string::npos) << after.out;
}

struct BadLine {
    const char* name;
    const char* line;
    // The text expected right after ":2: ". It is searched for, so it may be just the beginning of
    // the message.
    const char* message;
};

// The engine and runScript come from ScriptTest; WithParamInterface adds the row without a second
// Test base.
class BadScriptTest : public ScriptTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadScriptTest, StopsWithExitTwoBeforeRunning) {
    const Result r = runScript(std::string("set TotalCash 7\n") + GetParam().line + "\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(std::string(":2: ") + GetParam().message), std::string::npos) << r.out;
    EXPECT_EQ(engine.store().getInt("TotalCash"), 0) << "nothing may run before the script is known good";
}

// The whole numbers in the table sit past 32 or 64 bits because a silent conversion would turn
// them into other valid values: 4294967296 is 2 to the 32nd and would become 0. The limits agree
// with each other, as 3600 s at 60 frames a second are 216000 frames. In the rows of two lines the
// fault is in the first, so unclosed_for is reported at the for itself and not at the end of the
// script.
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
        BadLine{"variable_outside_a_for", "expect store DayLevel$LEVEL 1", "$LEVEL is used outside a for"},
        // Braces are substituted like a bare name, never written as they stand.
        BadLine{"braced_variable_outside_a_for", "set ${SCR}0 1", "$SCR is used outside a for"},
        BadLine{"brace_not_closed", "set ${SCR 1", "\"${\" is followed by a variable name"},
        BadLine{"brace_without_a_name", "set ${}0 1", "\"${\" is followed by a variable name"},
        BadLine{"unknown_key", "key f1 1", "\"f1\" is not a key"},
        BadLine{"unknown_clip", "expect sound siren playing", "there is no clip siren"},
        BadLine{"bad_sound_state", "expect sound horn loud", "a sound is playing or stopped, not \"loud\""},
        BadLine{"alone_misspelt", "enter tag:a 0 lonely", "the last word is alone, not \"lonely\""},
        BadLine{"exit_alone", "exit tag:a alone", "alone is for enter"}),
    [](const auto& p) { return std::string(p.param.name); });

// Errors inside a for block name the line and the row they were found in.
TEST_F(ScriptTest, ForBlockErrorsNameTheLineAndTheRow) {
    // An empty message marks a script that must pass.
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

// Row A sets A, then Ax and Ay, because $LIST is put in without quotes and splits into the words x
// and y. Row B has an empty LIST, so its inner for runs no turn and Bx is never written. The last
// check in the block wants 1 for both rows, which holds for A=1 and fails for B=2.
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
    // The same line passed for row A, so that row must not appear in the report.
    EXPECT_EQ(r.out.find(":7 (KEY=A"), std::string::npos) << r.out;
    // Two checks pass in row A, one in row B and three after the block; the failure in row B does
    // not stop those three.
    EXPECT_NE(r.out.find("6 passed, 1 failed"), std::string::npos) << r.out;
}

TEST_F(ScriptTest, BracedVariablesRunOnIntoTheTextAfterThem) {
    // With SCR=4 the braces end the name before the 0, so the key is K40. The haskey line shows
    // that plain K4 was not written on the way.
    const Result r = runScript(
        "for SCR in 4\n"
        "set K${SCR}0 1\n"
        "expect store K${SCR}0 1\n"
        "expect haskey K$SCR false\n"
        "end\n"
        "expect storewrites K40\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("3 passed, 0 failed"), std::string::npos) << r.out;
}

// A runner knows the commands it was given and tells its own observers; another runner on
// the same engine knows neither.
TEST_F(ScriptTest, EachRunnerHasTheCommandsAndObserversItWasGiven) {
    int pings = 0;
    std::vector<std::string> seen;
    const Result r =
        runScriptText(engine, "ping\nstart Menu\ncall Probe ping\n", [&](app::ScriptRunner& runner) {
            runner.commands().addCommand(
                "ping",
                {.usage = "ping", .run = [&](app::ScriptRunner&, const app::ScriptLine&) { ++pings; }});
            runner.commands().addObserver(
                [&](app::ScriptRunner&, const std::string& event) { seen.push_back(event); });
        });
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(pings, 1);
    // start reports "scene" and call reports "call". The added ping command leaves no event of its
    // own.
    EXPECT_EQ(seen, (std::vector<std::string>{"scene", "call"}));
    // Both runs use the same engine, so a command kept by the engine and not by the runner would
    // be known here too.
    const Result other = runScript("call Probe ping\nping\n");
    EXPECT_EQ(other.code, 2) << other.out;
    EXPECT_NE(other.out.find(":2: ping: unknown command"), std::string::npos) << other.out;
    EXPECT_EQ(seen.size(), 2u) << "an observer of another runner was told";
}

// Escape is sent as a key and does what the app gives the runner for it (the mission's
// pause); without that it is the key alone.
TEST_F(ScriptTest, EscapeKeyRunsTheRunnersEscapeAction) {
    int escapes = 0;
    bool heldWhenAsked = false;
    const Result r = runScriptText(engine, "start Field\nkey escape 0.1\nkey up 0.1\nkey escape 0\n",
                                   [&](app::ScriptRunner& runner) {
                                       runner.setEscapeAction([&] {
                                           ++escapes;
                                           heldWhenAsked = heldWhenAsked || engine.input().keyHeld("escape");
                                       });
                                   });
    EXPECT_EQ(r.code, 0) << r.out;
    // Two escape commands give two calls: holding the key for 0.1 s does not repeat the action, a
    // length of 0 still triggers it, and the up key does not.
    EXPECT_EQ(escapes, 2);
    // This runner has no escape action, and the key must still be accepted.
    EXPECT_EQ(runScript("key escape 0.1\n").code, 0);
}

// A script that cannot be read, or is larger than any script, stops with exit 2 and says so;
// it is never run as an empty script that passes.
TEST_F(ScriptTest, UnreadableOrHugeScriptsAreRefused) {
    TempFolder folder;
    const std::filesystem::path big = folder.path() / "big.hrs";
    {
        // The inner scope closes the file, so its full size is on disk before the cases read it.
        std::ofstream out(big);
        // 17 bytes a line make 2,040,000 bytes, above the limit of 1,048,576. Comments alone would
        // be a valid script, so the size is the one reason left to refuse it.
        for (int i = 0; i < 120000; ++i) out << "# a comment line\n";
    }
    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    // A folder and /proc/self/mem can be opened on Linux and fail on the first read, which is why
    // their message differs from that of the missing file. /dev/zero never ends, so reading has to
    // stop at the limit.
    const Case cases[] = {
        {folder.path(), "cannot read the script"},
        {"/proc/self/mem", "cannot read the script"},
        {"/dev/zero", "the script is larger than 1024 KiB"},
        {big, "the script is larger than 1024 KiB"},
        {folder.path() / "missing.hrs", "cannot open the script"},
    };
    for (const Case& c : cases) {
        const Result r = runScriptFile(engine, c.file);
        EXPECT_EQ(r.code, 2) << c.file << ": " << r.out;
        EXPECT_NE(r.out.find(c.file.string() + ": " + c.message), std::string::npos) << r.out;
        // No summary may be printed. "0 passed, 0 failed" would look like an empty script that
        // ran.
        EXPECT_EQ(r.out.find("passed"), std::string::npos) << r.out;
    }
}

TEST_F(ScriptTest, AHugeBadLineIsEchoedShort) {
    const std::string word(200000, 'x');
    // An unknown command, a bad number and a bad expect argument build their messages separately,
    // so each is tried with the long word.
    for (const std::string& line : {"jump" + word, "wait " + word, "expect scheme " + word}) {
        const Result r = runScript(line + "\n");
        EXPECT_EQ(r.code, 2) << r.out.substr(0, 200);
        EXPECT_LT(r.out.size(), 1000u) << r.out.substr(0, 200);
        EXPECT_NE(r.out.find(":1: "), std::string::npos) << r.out;
        // The shortened echo says how much was left out, so a reader can tell it from the full
        // word.
        EXPECT_NE(r.out.find("more bytes)"), std::string::npos) << r.out.substr(0, 400);
    }
    // This line is well formed and fails only when it runs, so it covers the report of a failed
    // check as well as that of a refused line.
    const Result failed = runScript("expect text Probe.target \"" + word + "\"\n");
    EXPECT_LT(failed.out.size(), 1000u);
}

// Two gates on overlapping zones (tests/fixtures/zones): A, a box, with B, a circle, over
// its east end, and C, small, inside B.
class ZonesScriptTest : public EngineFixture {
  protected:
    void SetUp() override {
        // The override replaces the base SetUp, so it has to be called here. It comes first so
        // that the zones folder set below is the one in force.
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("zones"), error)) << error;
    }
    Result runScript(const std::string& text) { return runScriptText(engine, text); }
};

TEST_F(ZonesScriptTest, BehavioursAndObjectsAreNamedByIndexTagOrType) {
    struct Case {
        const char* line;
        const char* outcome;  ///< "" passes, else the message
    };
    // A bare Gate is refused while two are active, so no script depends on which one is found
    // first. An index past the end and a malformed one have different messages: Gate[2] is a valid
    // name with nothing behind it, while Gate[-1] and the unclosed Gate[1 are not names at all.
    // type:CircleCollider passes because a single active object matches it.
    const Case cases[] = {
        {"expect position Gate[0].gate 0 0", ""},
        {"expect position Gate[1].gate 8 0", ""},
        {"expect position Gate[1].gate 0 0", "expected position of Gate[1].gate 0 0, got 8 0"},
        {"expect position Gate.gate 0 0", "2 active Gate behaviours: name one by Gate[N]"},
        {"expect position Gate[2].gate 0 0", "there are 2 active Gate behaviours, no Gate[2]"},
        {"expect position Gate[-1].gate 0 0", "bad index in \"Gate[-1]\""},
        {"expect position Gate[1.gate 0 0", "bad index in \"Gate[1\""},
        {"expect position Nothing[0].gate 0 0", "there is no class Nothing"},
        {"expect position tag:b 8 0", ""},
        {"expect position tag:b/0 8 0", ""},
        {"expect position tag:x 8 0", "no active object tag:x"},
        {"expect position type:Gate 0 0", "2 active objects type:Gate: name one by a REF"},
        {"expect position type:CircleCollider 8 0", ""},
        {"expect rotation tag:a/0 0 0 0", ""},
        {"expect rotation tag:a/0 0 0 90", "expected rotation of tag:a/0 0 0 90, got 0 0 0"},
        {"expect active Gate[1].gate true", ""},
        {"call Gate[1] nothing", "Gate[1] has no operation nothing"},
        {"call Gate ping", "2 active Gate behaviours: name one by Gate[N]"},
    };
    for (const Case& c : cases) {
        const Result r = runScript(std::string("start Zones\n") + c.line + "\n");
        if (std::string(c.outcome).empty()) {
            EXPECT_EQ(r.code, 0) << c.line << "\n" << r.out;
            continue;
        }
        // Even a misspelt reference gives 1, not 2: behaviours and objects are looked up in the
        // running scene.
        EXPECT_EQ(r.code, 1) << c.line << "\n" << r.out;
        EXPECT_NE(r.out.find(std::string(":2: ") + c.outcome), std::string::npos) << c.line << "\n" << r.out;
    }
}

TEST_F(ZonesScriptTest, EnterAloneTouchesOnlyItsZoneOrFails) {
    const Result r = runScript(
        "start Zones\n"
        "enter tag:a alone\n"
        "expect animator Gate[0].gate gate true\n"
        "expect animator Gate[1].gate gate false\n"
        "exit tag:a\n"
        "enter tag:c alone\n"
        "expect animator Gate[1].gate gate false\n"
        "enter tag:a 0 alone\n"
        "expect animator Gate[1].gate gate false\n");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(":6: no spot in /C keeps the truck out of every other zone"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("7 passed, 1 failed"), std::string::npos) << r.out;
}

// The scripts below have no start line; they work on the scene that KitsFixture sets up.
class KitsScriptTest : public KitsFixture {};

TEST_F(KitsScriptTest, SoundReadsWhetherAClipPlays) {
    const Result r = runScriptText(engine,
                                   "call AudioSource stop\n"
                                   "expect sound engine stopped\n"
                                   "call AudioSource play\n"
                                   "expect sound engine playing\n"
                                   "expect sound horn stopped\n"
                                   "expect sound engine stopped\n"
                                   "call AudioSource stop\n"
                                   "expect sound engine stopped\n");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(":6: expected sound engine stopped, got playing"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4 passed, 1 failed"), std::string::npos) << r.out;
}

// Each start of a clip (a restart too) and each stop of a playing one is one trace line.
TEST_F(KitsScriptTest, SoundStartsAndStopsAreTraced) {
    std::vector<std::string> lines;
    // The listener is added before the script and writes into a local vector, so it has to be
    // removed by its id before that vector goes away; the engine lives longer than this function.
    const int id = engine.trace().addListener([&](const TraceEvent& e) {
        if (e.event == "sound")
            lines.push_back(e.text("object") + " " + e.text("clip") + " " +
                            (e.flag("playing") ? "on" : "off"));
    });
    const Result r = runScriptText(engine,
                                   "call AudioSource stop\n"
                                   "call AudioSource stop\n"
                                   "call AudioSource play\n"
                                   "call AudioSource play\n"
                                   "call AudioSource stop\n");
    engine.trace().removeListener(id);
    EXPECT_EQ(r.code, 0) << r.out;
    // Five calls give four lines. The first stop ends the engine sound that was already playing,
    // the second finds nothing to stop and leaves no line, the second play is a restart and is
    // traced like a start, and the last stop ends it.
    EXPECT_EQ(lines, (std::vector<std::string>{"/Truck engine off", "/Truck engine on", "/Truck engine on",
                                               "/Truck engine off"}));
}

TEST(CheckScenesTest, ReportsEveryFaultWithFileAndLine) {
    std::ostringstream out;
    // One call has to collect faults from several files: stopping at the first would leave the
    // later searches without their text.
    EXPECT_EQ(app::checkScenes(fixtureDir("broken").string(), out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("Bad.yaml:5: Probe.target on /Controller: no object at \"Nowhere\""),
              std::string::npos)
        << text;
    // The operation is looked up on the object the button names, so a misspelt one is found here
    // without the button ever being pressed.
    EXPECT_NE(
        text.find(
            "Bad.yaml:6: Button.onClick on /Controller: nothing on /Controller has an operation \"jump\""),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Missing.yaml: no such file"), std::string::npos) << text;
    // A listed scene without a file points at its line of the build list.
    EXPECT_NE(text.find("build.yaml:5: the scene \"Missing\" is listed, but "), std::string::npos) << text;
    // A scene without faults is not mentioned, so whatever is printed about a scene is a fault.
    EXPECT_EQ(text.find("Good.yaml"), std::string::npos) << text;
}

TEST(CheckScenesTest, CleanSceneSetPasses) {
    std::ostringstream out;
    // Prints the report if the check fails, since the return value alone would not say which scene
    // is at fault.
    EXPECT_EQ(app::checkScenes(fixtureDir("basic").string(), out), 0) << out.str();
}

}  // namespace
}  // namespace hr::test
