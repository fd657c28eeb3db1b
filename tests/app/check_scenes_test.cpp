// The scene check on damaged copies of the shipped scenes: its report stays short and says
// where each fault is.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/check_scenes.h"
#include "tests/support/scene_copy.h"

namespace hr::test {
namespace {

std::filesystem::path shippedScenes() {
    return std::filesystem::path(HAULROAD_SOURCE_DIR) / "scenes";
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CheckScenesReport, HugeLevelNumberGivesOneLinePerTable) {
    const SceneCopy scenes(shippedScenes(), "huge_level");
    scenes.replace("DayLevel.yaml", "\"Screen.levelselec 2\"", "\"Screen.levelselec 2147483647\"");
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1);
    const std::string text = out.str();
    EXPECT_LT(lineCount(text), 200u) << text.substr(0, 2000);
    EXPECT_NE(text.find("has no entries "), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("has no entries 5-2147483647 (levels selectable: 2147483648)"), std::string::npos)
        << text.substr(0, 2000);
}

TEST(CheckScenesReport, ManyFaultsAreCappedWithACount) {
    // Every object reference of the day mission pointing nowhere: far more faults than shown.
    const SceneCopy scenes(shippedScenes(), "many_faults");
    std::string text = scenes.read("DayLevel.yaml");
    std::string broken;
    for (int i = 0; i < 300; ++i)
        broken += "  - name: Extra" + std::to_string(i) +
                  "\n    components:\n      - {type: Button, onClick: \"Nowhere.levelselec 0\"}\n";
    scenes.write("DayLevel.yaml", text + broken);
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1);
    const std::string report = out.str();
    EXPECT_LE(lineCount(report), 110u);
    EXPECT_NE(report.find("more faults not shown"), std::string::npos) << report.substr(0, 500);
    EXPECT_NE(report.find("300 faults"), std::string::npos) << report.substr(report.size() - 300);
}

TEST(CheckScenesReport, ANegativeLevelArgumentIsAFault) {
    const SceneCopy scenes(shippedScenes(), "negative_level");
    scenes.replace("DayLevel.yaml", "\"Screen.levelselec 2\"", "\"Screen.levelselec -1\"");
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find(" in the scene DayLevel selects level -1: a level number is 0 or more"),
              std::string::npos)
        << text;
    EXPECT_EQ(lineCount(text.substr(0, text.find("faults"))), 1u) << text;
}

struct ShortTable {
    const char* name;
    const char* file;
    const char* entry;     ///< the table's last entry, taken out (the first table holding it)
    const char* expected;  ///< what the report says of it
};

class ShortTableTest : public ::testing::TestWithParam<ShortTable> {};

// A per-level or per-vehicle table one entry short of what the scene's buttons, the garage
// and the level tables can select fails the check, naming the table and the missing index.
TEST_P(ShortTableTest, OneEntryShortIsReported) {
    const SceneCopy scenes(shippedScenes(), "short_table");
    scenes.replace(GetParam().file, GetParam().entry, "]");
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(scenes.dir().string(), out), 1);
    EXPECT_NE(out.str().find(GetParam().expected), std::string::npos) << out.str().substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ShortTableTest,
    ::testing::Values(ShortTable{"DayCameras", "DayMode.yaml", ", Levels/Level4/Destination/ArrivalCam]",
                                 ".lastcam on /Controller has no entry 4 (levels selectable: 5)"},
                      ShortTable{"DayStarts", "DayMode.yaml", ", Levels/Level4/Start]",
                                 ".positions on /Controller has no entry 4 (levels selectable: 5)"},
                      ShortTable{"RainTrucks", "RainyMode.yaml", ", Trucks/Truck4]",
                                 "has no entry 4 (vehicles selectable: 5)"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hr::test
