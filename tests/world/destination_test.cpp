// What the arrival says and shows of the level: the destination's name filled into the
// objective's and the caption's texts from the shown level, and the selected driver's figure
// among the drivers' figures of a cut-scene person.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "garage/garage.h"
#include "platform/engine/engine.h"
#include "world/destination_name.h"
#include "world/driver_figure.h"

namespace hr::test {
namespace {

class DestinationTest : public ::testing::Test {
  protected:
    void SetUp() override { app::installModules(engine); }
    void TearDown() override { GarageCharacter::_index = 0; }
    /// A level's destination object, named `name` (none when empty), shown or not.
    GameObject* destination(const std::string& name, bool shown) {
        GameObject& o = engine.createObject("Destination" + std::to_string(made++));
        if (!name.empty()) o.addComponent<DestinationName>().name = name;
        o.setActive(shown);
        return &o;
    }
    Engine engine;
    int made = 0;
};

TEST_F(DestinationTest, TheShownLevelsNameFillsEveryMark) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> levels;  ///< name, shown
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"the shown level among hidden ones",
         {{"warehouse", false}, {"barn", true}, {"sawmill", false}},
         "Deliver to the {destination}",
         "Deliver to the barn"},
        {"a name of two words", {{"market hall", true}}, "at the {destination}.", "at the market hall."},
        {"every mark of the text",
         {{"port shed", true}},
         "{destination} or {destination}",
         "port shed or port shed"},
        {"a shown level without a name is passed over",
         {{"", true}, {"sawmill", true}},
         "the {destination}",
         "the sawmill"},
        {"no level shown: the plain word",
         {{"barn", false}},
         "Deliver to the {destination}",
         "Deliver to the destination"},
        {"no levels at all", {}, "Deliver to the {destination}", "Deliver to the destination"},
        {"a text without the mark stays as it is",
         {{"barn", true}},
         "Drive to the loading bay",
         "Drive to the loading bay"},
        {"a brace that is no mark stays too",
         {{"barn", true}},
         "{destin} {destination",
         "{destin} {destination"},
    };
    for (const Case& c : cases) {
        ObjectTable table;
        for (const auto& [name, shown] : c.levels) table.push_back(destination(name, shown));
        EXPECT_EQ(DestinationName::fill(c.text, table), c.expected) << c.what;
    }
}

TEST_F(DestinationTest, ADestroyedLevelCountsAsNone) {
    ObjectTable table{destination("barn", true)};
    engine.destroy(*table[0]);
    EXPECT_EQ(DestinationName::fill("the {destination}", table), "the destination");
}

// The figure is chosen as the scene is built, whoever shows the person afterwards: one per
// selectable driver, none for a driver beyond the figures (as the opening's walk shows none).
TEST_F(DestinationTest, APersonShowsTheSelectedDriversFigureOnly) {
    for (int driver : {0, 2, 3, 4, -1}) {
        GarageCharacter::_index = driver;
        GameObject& person = engine.createObject("Person" + std::to_string(driver + 1));
        person.setActive(false);
        for (int i = 0; i < 4; ++i) {
            GameObject& figure = person.addChild("Driver" + std::to_string(i));
            figure.setActive(i == 0);  // a figure saved shown is hidden when not the driver's
        }
        auto& chooser = person.addComponent<DriverFigure>();
        EXPECT_EQ(chooser.shownFigure(),
                  driver >= 0 && driver < 4 ? person.child(static_cast<std::size_t>(driver)) : nullptr)
            << "driver " << driver;
        person.setActive(true);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(person.child(static_cast<std::size_t>(i))->activeInScene(), i == driver)
                << "driver " << driver << ", figure " << i;
    }
}

}  // namespace
}  // namespace hr::test
