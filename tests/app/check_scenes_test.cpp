// The scene check on damaged copies of the shipped scenes: its report stays short and says
// where each fault is.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/check_scenes.h"
#include "tests/support/scene_copy.h"

namespace hr::test {
namespace {

// Runs app::checkScenes on copies of scene files and compares its result and printed report with
// what each case expects. A test makes a SceneCopy, edits its text with replace or write, hands
// its directory to the check and searches the report for the fault's words; 1 is the result
// expected with faults and 0 without. The edge cases start from the small parking fixture instead
// of the shipped scenes, and the last test lets the layout tools rewrite a copy before checking
// it. Edits go to the copies, so the scenes in the source tree stay as they are.
std::filesystem::path shippedScenes() {
    return std::filesystem::path(HAULROAD_SOURCE_DIR) / "scenes";
}

// Counts newline characters, not lines as an editor shows them: two lines joined by a single
// newline give 1. The limits in the tests therefore depend on the report ending its lines with a
// newline.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CheckScenesReport, HugeLevelNumberGivesOneLinePerTable) {
    const SceneCopy scenes(shippedScenes(), "huge_level");
    // Levels count from 0, so a button for level N makes N + 1 levels selectable. 2147483647 is
    // the largest 32-bit int, and the count expected below, 2147483648, no longer fits in one: the
    // check has to hold it in a wider type.
    scenes.replace("DayLevel.yaml", "\"Screen.levelselec 2\"", "\"Screen.levelselec 2147483647\"");
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1);
    const std::string text = out.str();
    // A report with one line per missing index would run to about two billion lines. The bound of
    // 200 leaves room for one line from each table that is too short, and the failure output is
    // cut to 2000 characters for the same reason.
    EXPECT_LT(lineCount(text), 200u) << text.substr(0, 2000);
    EXPECT_NE(text.find("has no entries "), std::string::npos) << text.substr(0, 2000);
    // The gap is written as one range: with entries 0 to 4 present, the first missing index is 5
    // and the last is the level number on the button.
    EXPECT_NE(text.find("has no entries 5-2147483647 (levels selectable: 2147483648)"), std::string::npos)
        << text.substr(0, 2000);
}

TEST(CheckScenesReport, ManyFaultsAreCappedWithACount) {
    // Every object reference of the day mission pointing nowhere: far more faults than shown.
    const SceneCopy scenes(shippedScenes(), "many_faults");
    // The original text is kept whole and the new objects go after it, so the faults expected come
    // from the additions alone.
    std::string text = scenes.read("DayLevel.yaml");
    std::string broken;
    // Each added object has one button whose onClick names a target, Nowhere, that is meant not to
    // resolve. That makes one fault per object, 300 in all. The two-space indent has to match the
    // object list that DayLevel.yaml ends in, or the added text would not parse as more objects of
    // that list.
    for (int i = 0; i < 300; ++i)
        broken += "  - name: Extra" + std::to_string(i) +
                  "\n    components:\n      - {type: Button, onClick: \"Nowhere.levelselec 0\"}\n";
    scenes.write("DayLevel.yaml", text + broken);
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1);
    const std::string report = out.str();
    // The bound of 110 lines is far below the 300 faults, so it fails if the cap on printed faults
    // is lost.
    EXPECT_LE(lineCount(report), 110u);
    EXPECT_NE(report.find("more faults not shown"), std::string::npos) << report.substr(0, 500);
    // The total counts the faults that were left out as well as those printed. A check that
    // stopped counting at its cap would report a smaller number here.
    EXPECT_NE(report.find("300 faults"), std::string::npos) << report.substr(report.size() - 300);
}

TEST(CheckScenesReport, ANegativeLevelArgumentIsAFault) {
    const SceneCopy scenes(shippedScenes(), "negative_level");
    // A negative argument must be reported as a fault of the button itself. Taken as a highest
    // level it would make -1 + 1 = 0 levels selectable, and no table would be too short for that.
    scenes.replace("DayLevel.yaml", "\"Screen.levelselec 2\"", "\"Screen.levelselec -1\"");
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find(" in the scene DayLevel selects level -1: a level number is 0 or more"),
              std::string::npos)
        << text;
    // Everything before the word "faults" should be the one fault line and the start of the line
    // with the total, which holds exactly one newline. A second fault from the same argument would
    // add another newline and fail this.
    EXPECT_EQ(lineCount(text.substr(0, text.find("faults"))), 1u) << text;
}

// One case of the parameterised test: the scene file to edit, the text to find in it, the text to
// put there and the report's words. The members are filled by position in the list below, so their
// order matters.
struct ShortTable {
    const char* name;
    const char* file;
    const char* table;     ///< the table as the scene writes it
    // The trailing underscore is needed because short is a C++ keyword.
    const char* short_;    ///< the same table written out, its last entry left off
    const char* expected;  ///< what the report says of it
};

// Holds no state of its own; it only gives TEST_P its parameter type, so each case builds its own
// scene copy inside the test body.
class ShortTableTest : public ::testing::TestWithParam<ShortTable> {};

// A per-level or per-vehicle table one entry short of what the scene's buttons, the garage
// and the level tables can select fails the check, naming the table and the missing index.
TEST_P(ShortTableTest, OneEntryShortIsReported) {
    const SceneCopy scenes(shippedScenes(), "short_table");
    scenes.replace(GetParam().file, GetParam().table, GetParam().short_);
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1);
    EXPECT_NE(out.str().find(GetParam().expected), std::string::npos) << out.str().substr(0, 2000);
}

// The scenes write these tables in the {each: ..., path: ...} form, which has no last entry to
// remove, so each replacement spells the paths out. Entries 0 to 3 are listed where five levels or
// vehicles can be selected, which leaves index 4 as the single one missing. The lambda turns the
// name member into the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, ShortTableTest,
    ::testing::Values(
        ShortTable{"DayCameras", "DayMode.yaml", "lastcam: {each: Levels, path: Destination/ArrivalCam}",
                   "lastcam: [Levels/Level0/Destination/ArrivalCam, Levels/Level1/Destination/ArrivalCam, "
                   "Levels/Level2/Destination/ArrivalCam, Levels/Level3/Destination/ArrivalCam]",
                   ".lastcam on /Controller has no entry 4 (levels selectable: 5)"},
        ShortTable{
            "DayStarts", "DayMode.yaml", "positions: {each: Levels, path: Start}",
            "positions: [Levels/Level0/Start, Levels/Level1/Start, Levels/Level2/Start, Levels/Level3/Start]",
            ".positions on /Controller has no entry 4 (levels selectable: 5)"},
        ShortTable{"RainTrucks", "RainyMode.yaml", "players: {each: Trucks}",
                   "players: [Trucks/Truck0, Trucks/Truck1, Trucks/Truck2, Trucks/Truck3]",
                   "has no entry 4 (vehicles selectable: 5)"}),
    [](const auto& p) { return std::string(p.param.name); });

// Each rule of the check on its own: one damaged copy of the shipped scenes per rule, and the
// line that names the fault. The copies differ from the shipped scenes in one place each.
TEST(CheckScenesRules, EachRuleReportsItsFault) {
    // One row per rule: rule only labels a failure, from is replaced by to in file, and expected
    // is a part of the report. An empty to deletes the text.
    struct Case {
        const char* rule;
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Several rows rest on counts taken from the highest index. A button for level 5 makes 6
    // levels selectable, so a table with entries 0 to 4 lacks entry 5; lowering the last snow
    // button from 2 to 1 makes the screen offer 2 levels against the card's 3. A players table cut
    // to two trucks lacks entries 2-4 of the five vehicles. The words are matched exactly, so
    // rewording a report or renaming a scene object means changing the row too.
    const Case cases[] = {
        {"driver animations with a figure per driver", "DayMode.yaml",
         "DriverAnimations: {each: Levels, path: DriverWalk}",
         "DriverAnimations: {each: Levels, path: Start}",
         "DayMode.DriverAnimations entry /Levels/Level0/Start has 0 children, the driver garage offers 4"},
        {"a figures panel for every vehicle", "Garage.yaml", "          - Canvas/Specs4\n", "",
         "Garage.specifications has fewer entries than Vehicle"},
        {"a price for every vehicle", "Garage.yaml", "VehiclePrice: [0, 3000, 8000, 15000, 30000]",
         "VehiclePrice: [0, 3000, 8000, 15000]", "Garage.VehiclePrice has fewer entries than Vehicle"},
        {"a price for every driver", "PlayerGarage.yaml", "VehiclePrice: [0, 3000, 8000, 15000]",
         "VehiclePrice: [0, 3000, 8000]", "GarageCharacter.VehiclePrice has fewer entries than Vehicle"},
        {"no field on a zone a router removes", "DayMode.yaml", "reporting: UI/Reporting",
         "reporting: Levels/Level0/Stretch0/LoadZone",
         "DayMode.reporting on /Controller points at /Levels/Level0/Stretch0/LoadZone, inside the zone "
         "/Levels/Level0/Stretch0/LoadZone that the Player router removes (tag \"Load\")"},
        {"nor at a city check zone", "CityMode.yaml", "blackimage: UI/BlackImage",
         "blackimage: Levels/Level1/Checkpoint/CheckZone",
         "that the CityPlayer router removes (tag \"checkpoint1\")"},
        {"a table entry for every selectable level", "DayLevel.yaml", "\"Screen.levelselec 4\"",
         "\"Screen.levelselec 5\"", "DayMode.levels on /Controller has no entry 5 (levels selectable: 6)"},
        {"a mode card's count of levels is its mission's", "ModeSelections.yaml",
         "{type: ModeStars, family: SnowLevel, levels: 3,", "{type: ModeStars, family: SnowLevel, levels: 4,",
         "ModeStars on /Canvas/SnowCard/Stars in ModeSelections says the mode has 4 levels, but its mission "
         "scene SnowMode holds 3"},
        {"and its level screen's", "SnowLevel.yaml", "\"Screen.levelselec 2\"", "\"Screen.levelselec 1\"",
         "ModeStars on /Canvas/SnowCard/Stars in ModeSelections says the mode has 3 levels, but its level "
         "screen SnowLevel offers 2"},
        {"and what the card says", "ModeSelections.yaml", "{type: Text, text: \"3 levels\"",
         "{type: Text, text: \"2 levels\"",
         "ModeStars on /Canvas/SnowCard/Stars in ModeSelections says the mode has 3 levels, but the card's "
         "/Canvas/SnowCard/Levels reads \"2 levels\""},
        {"a mode card of a mode", "ModeSelections.yaml", "family: CityLevels,", "family: CityLevel,",
         "counts the levels of \"CityLevel\", the level keys of no mode"},
        {"a par time a truck can beat", "CityMode.yaml", "parSeconds: 37", "parSeconds: 5",
         "the par time of level 0 (/Levels/Level0) in CityMode, 5.00 s, is below the "},
        {"in a parking lot too", "ParkingMode.yaml", "parSeconds: 33", "parSeconds: 1.5",
         "the par time of level 2 (/Levels/Level2) in ParkingMode, 1.50 s, is below the "},
        {"an arrival camera that sees the truck at the last post", "prefabs/day/level0.yaml",
         "{type: Camera, viewSize: 51, depth: 2}", "{type: Camera, viewSize: 30, depth: 2}",
         "DayMode.lastcam entry 0 (/Levels/Level0/Destination/ArrivalCam, viewSize 30) does not see the "
         "last post /Levels/Level0/Stretch2/LastPost at [328.4, 42.4]: the arrival scene would not show the "
         "truck"},
        {"a delivery level that names its destination", "prefabs/rain/level1.yaml",
         "      components:\n        - {type: DestinationName, name: \"market hall\"}\n", "",
         "RainyMod.levels entry 1 (/Levels/Level1) names no destination (a DestinationName on its "
         "Destination): the objective line and the arrival caption would not say where the cargo goes"},
        {"and names it with some words", "prefabs/snow/level2.yaml",
         "{type: DestinationName, name: \"barn\"}", "{type: DestinationName, name: \"\"}",
         "a DestinationName needs the destination's name"},
        {"an objective that names the destination knows the levels'", "SnowMode.yaml",
         "{type: Objective, destinations: {each: /Levels, path: Destination}}", "{type: Objective}",
         "an Objective whose texts name the {destination} needs destinations"},
        {"a table entry for every vehicle", "DayMode.yaml", "players: {each: Trucks}",
         "players: [Trucks/Truck0, Trucks/Truck1]",
         "DayMode.players on /Controller has no entries 2-4 (vehicles selectable: 5)"},
    };
    for (const Case& c : cases) {
        // The row's index, taken as a pointer difference, gives each copy its own name. This works
        // only while c is a reference into cases; with a copied c the subtraction would be
        // meaningless.
        const SceneCopy scenes(shippedScenes(), "rule_" + std::to_string(&c - cases));
        scenes.replace(c.file, c.from, c.to);
        std::ostringstream out;
        EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1) << c.rule << "\n" << out.str();
        // Searches for the expected words instead of comparing the whole report, since one edit
        // may break more than one rule: a card claiming 4 levels also disagrees with a level
        // screen offering 3.
        EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.rule << "\n" << out.str();
    }
}

// The least distance between the road and a fail zone, on the small parking fixture whose
// level 0 is given a straight road from (0, 0) to (100, 0), 10 m wide: its edges run at
// y = 5 and y = -5. Each case adds what it names to the level and says what the check finds.
// Where a side of a zone runs along the road, every point of it is nearest: the check names
// one of them, the same one every time.
TEST(CheckScenesEdges, FailZonesKeepTheirDistanceFromTheRoad) {
    // The ten-space indent makes this an entry in the children list of Level0, where the
    // replacement below inserts it. Width 10 puts each edge 5 m from the line through the points.
    const std::string road =
        "          - name: Road\n"
        "            components:\n"
        "              - {type: Route, width: 10, points: [[0, 0], [100, 0]]}\n";
    // Builds the YAML of one fail zone at the same indent as the road. The arguments are pasted in
    // as text, so they must already be valid YAML. The fixed name Zone gives the object the path
    // /Levels/Level0/Zone, which the expected message spells out.
    auto zone = [](const char* position, const char* rotation, const char* size, const char* atRoad) {
        return std::string(
                   "          - name: Zone\n"
                   "            tag: fail\n"
                   "            position: ") +
               position + "\n            rotation: " + rotation +
               "\n            components:\n"
               "              - {type: BoxCollider, size: " +
               size +
               ", isTrigger: true}\n"
               "              - {type: FailReason, reason: \"Into the pond.\", atRoad: " +
               atRoad + "}\n";
    };
    struct Case {
        const char* what;
        std::string level;     ///< the objects added to level 0
        const char* expected;  ///< the fault's words, or nullptr when the level passes
    };
    // The distance is from the zone's nearest point to the road's centre line, less the half width
    // of 5. A 2 m box at y = 13.9 reaches down to 12.9, so 12.9 - 5 = 7.9 m, just under the limit
    // of 8; at 14.1 it is 8.1 m and passes. Turned 45 degrees, a 4 m box reaches half its
    // diagonal, 2.83 m, from its centre: 15.5 - 2.83 - 5 = 7.67. A zone over the centre line has
    // distance 0 - 5, reported as 5 m onto the road. Past the end, 109 - 100 - 5 = 4.
    const Case cases[] = {
        {"7.9 m from the edge", road + zone("[50, 13.9]", "0", "[2, 2]", "false"),
         "comes 7.90 m from the road's edge at (49.00, 12.90)"},
        {"8.1 m from the edge", road + zone("[50, 14.1]", "0", "[2, 2]", "false"), nullptr},
        {"the same zone on the far side", road + zone("[50, -13.9]", "0", "[2, 2]", "false"),
         "comes 7.90 m from the road's edge at (51.00, -12.90)"},
        // 8.5 m off by its side, but turned 45 degrees its corner reaches down to 7.67 m.
        {"the same box unturned", road + zone("[50, 15.5]", "0", "[4, 4]", "false"), nullptr},
        {"a turned box's corner", road + zone("[50, 15.5]", "45", "[4, 4]", "false"),
         "comes 7.67 m from the road's edge at (50.00, 12.67)"},
        {"a zone across the road", road + zone("[50, 0]", "0", "[2, 30]", "false"),
         "comes 5.00 m onto the road at (51.00, 0.00)"},
        {"a zone drawn at the road", road + zone("[50, 0]", "0", "[2, 30]", "true"), nullptr},
        // The road ends at its last point: what lies beyond it is measured from that point.
        {"just past the road's end", road + zone("[110, 0]", "0", "[2, 2]", "false"),
         "comes 4.00 m from the road's edge at (109.00, 0.00)"},
        {"well past the road's end, on its line", road + zone("[200, 3]", "0", "[2, 2]", "false"), nullptr},
        {"a second road near the zone",
         road + zone("[50, 27]", "0", "[2, 2]", "false") +
             "          - name: SecondRoad\n"
             "            components:\n"
             "              - {type: Route, width: 10, points: [[0, 40], [100, 40]]}\n",
         "comes 7.00 m from the road's edge at (51.00, 28.00)"},
        {"no road at all: nothing to keep from", zone("[50, 0]", "0", "[2, 2]", "false"), nullptr},
    };
    for (const Case& c : cases) {
        const SceneCopy scenes(std::filesystem::path(HAULROAD_SOURCE_DIR) / "tests/fixtures/parking",
                               "edges_" + std::to_string(&c - cases));
        // The additions go directly after the children line of Level0, ahead of its existing
        // children. The replaced text is repeated at the front of the new text so that it is not
        // lost.
        scenes.replace("ParkingMode.yaml", "      - name: Level0\n        children:\n",
                       "      - name: Level0\n        children:\n" + c.level);
        std::ostringstream out;
        const int result = app::checkScenes(scenes.dir().string(), out);
        // A null expectation means the level passes, which also shows that the fixture has no
        // faults of its own. The continue must come before the message is put together, because a
        // std::string cannot be made from a null pointer.
        if (c.expected == nullptr) {
            EXPECT_EQ(result, 0) << c.what << "\n" << out.str();
            continue;
        }
        EXPECT_EQ(result, 1) << c.what;
        const std::string text = out.str();
        EXPECT_NE(text.find("ParkingMode.yaml:"), std::string::npos) << c.what << "\n" << text;
        EXPECT_NE(
            text.find("the fail zone /Levels/Level0/Zone of level /Levels/Level0 in ParkingMode " +
                      std::string(c.expected) +
                      "; a fail zone keeps 8.00 m from the road unless its FailReason says atRoad: true"),
            std::string::npos)
            << c.what << "\n"
            << text;
        // One line for the fault and one for the total. With two roads, or a side parallel to the
        // road where many points are equally near, the zone must still be reported only once.
        EXPECT_EQ(lineCount(text), 2u) << c.what << "\n" << text;
    }
}

// The layout tools write levels that the mission tables find everything in: a fresh layout of
// every mode, in a copy of the project's scenes and tools, passes the scene check.
TEST(CheckScenesTools, FreshLayoutsPassTheCheck) {
    // The tools are Python scripts, so without an interpreter the test is skipped rather than
    // failed.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "layouts_XXXXXX").string();
    // mkdtemp replaces the X characters in place with a unique suffix and creates the directory.
    // It needs a writable buffer, hence the non-const string, and root may only be taken from
    // pattern after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    const std::filesystem::path source = HAULROAD_SOURCE_DIR;
    // Scenes and tools are laid side by side as in the project. The commands below pass no scenes
    // path, and running the copied tools is meant to keep their writes inside this directory.
    std::filesystem::copy(source / "scenes", root / "scenes", std::filesystem::copy_options::recursive);
    // Copying a single file does not create its parent directory, so tools must exist before the
    // loop.
    std::filesystem::create_directories(root / "tools");
    for (const char* tool : {"lay-out-levels", "lay-out-city"})
        std::filesystem::copy(source / "tools" / tool, root / "tools" / tool);
    // Each run must exit with 0. Only standard output is discarded, so a script's error messages
    // still show in the test log.
    for (const char* run :
         {"lay-out-levels day", "lay-out-levels snow", "lay-out-levels rain", "lay-out-city"})
        EXPECT_EQ(std::system(("python3 " + (root / "tools").string() + "/" + run + " >/dev/null").c_str()),
                  0)
            << run;
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes((root / "scenes").string(), out), 0) << out.str();
    // The checks after mkdtemp are EXPECTs, which let the test go on after a failure, so the
    // directory is removed then too.
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace hr::test
