// Each mission class and bay lists its fields in its own order (the order messages and the
// scene check go through them), and has exactly the fields of its kind: no field of another
// mode leaks in through a shared layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/registry.h"
#include "shell/modes.h"

namespace hr::test {
namespace {

using Names = std::vector<std::string>;

// One class under its registered name, with the complete list of fields expected of it.
struct FieldsCase {
    const char* className;
    Names fields;
};

// The cases are data only: a new mission class needs a list and a row in the suite below, not a
// new test body.
class FieldOrderTest : public ::testing::TestWithParam<FieldsCase> {};

// The lists are compared whole, so a missing field, an extra one or two that changed places all
// fail. For SnowPlayer, {"Snow", "Manager"} would fail although both names are there. A field
// added to or moved in a class therefore needs the same change in its list here.
TEST_P(FieldOrderTest, FieldsAreRegisteredInDeclarationOrder) {
    const ClassInfo* info = Registry::global().find(GetParam().className);
    ASSERT_NE(info, nullptr);
    Names names;
    for (const FieldInfo& f : info->fields) names.push_back(f.name);
    EXPECT_EQ(names, GetParam().fields);
}

// These 30 names differ from the snow mode's in two places: gateopen and doorcube stand where that
// has StartGate and EndGate.
const Names kDayFields = {
    "failpanel",  "completepanel", "pausepanel",     "UI",         "loadpanel", "startbutton",
    "maincam",    "police1",       "police2",        "police3",    "police4",   "police1parent",
    "blackimage", "reporting",     "cargopanel",     "lastcam",    "lastroom",  "StartRoom",
    "levels",     "positions",     "players",        "gateopen",   "doorcube",  "DriverAnimations",
    "minimap",    "drivercoming",  "driverstanding", "driverback", "controls",  "horn"};

// The loading class has a list of its own. It shares names such as UI, loadpanel and players with
// the mode's list, yet each class must register them itself.
const Names kLoadFields = {"UI",           "parentProp",     "parentAnimal",   "loadpanel",
                           "Animals1",     "AnimalsPlayer1", "AnimalsPlayer2", "AnimalsPlayer3",
                           "players",      "checkpoint2",    "animalscoins",   "Props1",
                           "PropsPlayer1", "PropsPlayer2",   "PropsPlayer3",   "propscoins",
                           "Animalchild1", "Animalchild2",   "Animalchild3",   "Propchild1",
                           "Propchild2",   "Propchild3"};

const Names kSnowFields = {
    "failpanel",  "completepanel", "pausepanel",     "UI",         "loadpanel", "startbutton",
    "maincam",    "police1",       "police2",        "police3",    "police4",   "police1parent",
    "blackimage", "reporting",     "cargopanel",     "lastcam",    "lastroom",  "StartRoom",
    "levels",     "positions",     "players",        "StartGate",  "EndGate",   "DriverAnimations",
    "minimap",    "drivercoming",  "driverstanding", "driverback", "controls",  "horn"};

// Differs from the snow list in two ways: maincam comes after StartRoom instead of after
// startbutton, and checkpoint2 is added between players and StartGate, which makes 31 names
// instead of 30.
const Names kRainyFields = {"failpanel",        "completepanel", "pausepanel",    "UI",
                            "loadpanel",        "startbutton",   "police1",       "police2",
                            "police3",          "police4",       "police1parent", "blackimage",
                            "reporting",        "cargopanel",    "lastcam",       "lastroom",
                            "StartRoom",        "maincam",       "levels",        "positions",
                            "players",          "checkpoint2",   "StartGate",     "EndGate",
                            "DriverAnimations", "minimap",       "drivercoming",  "driverstanding",
                            "driverback",       "controls",      "horn"};

// Holds the same 22 names as kLoadFields, but loadpanel comes second instead of fourth. The two
// can't be merged into one list, since the order is part of what is checked.
const Names kSnowLoadFields = {"UI",           "loadpanel",      "parentProp",     "parentAnimal",
                               "Animals1",     "AnimalsPlayer1", "AnimalsPlayer2", "AnimalsPlayer3",
                               "players",      "checkpoint2",    "animalscoins",   "Props1",
                               "PropsPlayer1", "PropsPlayer2",   "PropsPlayer3",   "propscoins",
                               "Animalchild1", "Animalchild2",   "Animalchild3",   "Propchild1",
                               "Propchild2",   "Propchild3"};

// Follows the order of kLoadFields without checkpoint2, so it has 21 names. In the rainy mode that
// field belongs to the mode class, as kRainyFields shows.
const Names kRainyLoadFields = {"UI",           "parentProp",     "parentAnimal",   "loadpanel",
                                "Animals1",     "AnimalsPlayer1", "AnimalsPlayer2", "AnimalsPlayer3",
                                "players",      "animalscoins",   "Props1",         "PropsPlayer1",
                                "PropsPlayer2", "PropsPlayer3",   "propscoins",     "Animalchild1",
                                "Animalchild2", "Animalchild3",   "Propchild1",     "Propchild2",
                                "Propchild3"};

// The city mode has no loading class in this suite; parentProp, Props1 and the PropsPlayer fields
// are in the mode class itself. It has no startbutton, no loadpanel, and none of the police or
// driver fields of the other three modes.
const Names kCityFields = {"failpanel",  "completepanel", "pausepanel",   "UI",           "maincam",
                           "blackimage", "Guard",         "cargopanel",   "levels",       "positions",
                           "players",    "StartGateCube", "minimap",      "Checkpoint",   "parentProp",
                           "Props1",     "PropsPlayer1",  "PropsPlayer2", "PropsPlayer3", "controls",
                           "horn"};

// The class name also serves as the name of the test case, so it must be unique in this list and
// made of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Classes, FieldOrderTest,
    ::testing::Values(FieldsCase{"DayMode", kDayFields}, FieldsCase{"Load", kLoadFields},
                      FieldsCase{"Player", {"Manager"}}, FieldsCase{"SnowMode", kSnowFields},
                      FieldsCase{"RainyMod", kRainyFields}, FieldsCase{"SnowLoad", kSnowLoadFields},
                      FieldsCase{"RainyLoad", kRainyLoadFields},
                      FieldsCase{"SnowPlayer", {"Manager", "Snow"}},
                      FieldsCase{"RainyPlayer", {"Manager", "Rain"}}, FieldsCase{"CityMode", kCityFields},
                      FieldsCase{"CityPlayer", {"Manager"}}),
    [](const auto& p) { return std::string(p.param.className); });

// A mode's row names its level screen (whose class-wide levelno the row reads) and its
// controller: both must be the classes the scenes use.
TEST(ModeRowsTest, EachRowNamesItsScreenAndController) {
    for (const ModeRow* mode : modeRows()) {
        // The registry is asked by the name of the level scene, so the screen's class has to be
        // registered under that same name. If the row held another class's levelno, the level
        // picked on the screen would not be the one the mode reads.
        EXPECT_EQ(Registry::global().selection(mode->levelScene), mode->levelno) << mode->name;
        // The row keeps its controller as a string, so a renamed class would still compile; this
        // lookup is what notices it.
        EXPECT_NE(Registry::global().find(mode->missionClass), nullptr) << mode->name;
    }
}

}  // namespace
}  // namespace hr::test
