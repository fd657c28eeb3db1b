// The main menu's fields read as empty once the object they point at is destroyed: the action
// that needs it is skipped with one warning naming the field, and nothing reaches the freed
// object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "shell/main_menu.h"

namespace hr {
namespace {

struct Gone {
    const char* field;   ///< the field whose object is destroyed
    const char* object;  ///< its object's name in the shipped main menu
    void (MainMenu::*op)();
};

class MainMenuDestroyedFieldTest : public testing::TestWithParam<Gone> {
  protected:
    void SetUp() override {
        listener_ = log::addListener([this](log::Level level, std::string_view text) {
            if (level == log::Level::Warning) warnings_.emplace_back(text);
        });
    }
    void TearDown() override { log::removeListener(listener_); }
    std::vector<std::string> warnings_;
    int listener_ = 0;
};

TEST_P(MainMenuDestroyedFieldTest, TheActionIsSkippedWithOneWarningNamingTheField) {
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_SOURCE_DIR) + "/scenes", error)) << error;
    engine.setStore(Store::open(":memory:", error));
    ASSERT_TRUE(engine.loadScene("MainMenu"));
    engine.runFrame(Engine::kFixedStep);
    MainMenu* menu = nullptr;
    GameObject* target = nullptr;
    engine.forEachObject([&](GameObject& o) {
        if (auto* m = o.getComponent<MainMenu>()) menu = m;
        if (o.name() == GetParam().object) target = &o;
    });
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(target, nullptr);
    engine.destroy(*target);
    engine.runFrame(Engine::kFixedStep);  // the object is freed by the end of the frame
    warnings_.clear();
    (menu->*GetParam().op)();
    (menu->*GetParam().op)();
    const std::string expected = std::string(GetParam().field) + " is missing";
    int named = 0;
    for (const std::string& w : warnings_)
        if (w.find(expected) != std::string::npos) ++named;
    EXPECT_EQ(named, 1) << "warnings: " << testing::PrintToString(warnings_);
}

INSTANTIATE_TEST_SUITE_P(Fields, MainMenuDestroyedFieldTest,
                         testing::Values(Gone{"menupanel", "MenuPanel", &MainMenu::setting},
                                         Gone{"settingpanel", "SettingPanel", &MainMenu::settingback},
                                         Gone{"exitpanel", "ExitPanel", &MainMenu::ExitPanel},
                                         Gone{"soundoff", "SoundOff", &MainMenu::start},
                                         Gone{"controls", "Controls", &MainMenu::Tilt}),
                         [](const testing::TestParamInfo<Gone>& row) {
                             return std::string(row.param.field);
                         });

}  // namespace
}  // namespace hr
