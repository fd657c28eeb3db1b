// The script expects of the scenery and traffic on the kits' yard: each passes on the true
// state and fails, naming its line and what it saw, on a false one.

#include <gtest/gtest.h>

#include <string>

#include "app/script_runner.h"
#include "tests/support/kits_fixture.h"
#include "tests/support/script_text.h"

namespace hr::test {
namespace {

// Runs short scripts on the fixture's engine and checks each result twice: by its code and by the
// text it printed. Here code 1 goes with expects that failed, after which the remaining lines
// still run, and code 2 with a line that could not be read. Messages are looked up by their line
// number in the script, so a line inserted into a script shifts the numbers searched for after it.
class WorldExpectTest : public KitsFixture {
  protected:
    using Result = ScriptResult;
    Result runScript(const std::string& text) { return runScriptText(engine, text); }
};

TEST_F(WorldExpectTest, MovingReadsTheVehiclesSwitch) {
    const Result r = runScript(
        "start Yard\n"
        "expect moving tag:Enemy true\n"
        "expect moving tag:Enemy false\n"
        "call TrafficVehicle halt\n"
        "expect moving tag:Enemy false\n"
        "expect moving type:TrafficVehicle true\n"
        "expect moving tag:Player true\n");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(":3: expected moving tag:Enemy false, got true"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(":6: expected moving type:TrafficVehicle true, got false"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(":7: /Truck has no TrafficVehicle"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 passed, 3 failed"), std::string::npos) << r.out;
}

TEST_F(WorldExpectTest, ObjectsNamedByTypeMustBeOne) {
    const Result r = runScript("expect rotation type:Animator 0 0 0\n");
    EXPECT_EQ(r.code, 1) << r.out;
    // The 2 is the number of active Animators the fixture holds, so adding or removing one there
    // changes this text.
    EXPECT_NE(r.out.find(":1: 2 active objects type:Animator: name one by a REF"), std::string::npos)
        << r.out;
}

TEST_F(WorldExpectTest, RotationWithABadNumberStopsTheScript) {
    const Result r = runScript(
        "expect rotation tag:Barrier 0 0 30\n"
        "expect rotation tag:Barrier 0 0 x\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(":2: \"x\" is not a number"), std::string::npos) << r.out;
}

TEST_F(WorldExpectTest, RotationComparesTheShortWayRoundAndNamesWhatItSaw) {
    object("Gate").setTag("Barrier");
    object("Gate").setLocalEuler({0, 359.995f, 30});
    const Result r = runScript(
        "expect rotation tag:Barrier 0 0 30\n"
        "expect rotation tag:Barrier 0 0 30.5 0.6\n"
        "expect rotation tag:Barrier 0 0 31\n"
        "expect rotation tag:Barrier 10 0 30\n");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(":3: expected rotation of tag:Barrier 0 0 31, got 0 359.995 30"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(":4: expected rotation of tag:Barrier 10 0 30"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 passed, 2 failed"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace hr::test
