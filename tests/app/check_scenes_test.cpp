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

}  // namespace
}  // namespace hr::test
