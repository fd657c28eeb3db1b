// The main menu hides a web-link button whose address would not open, and keeps the others.

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"
#include "shell/main_menu.h"

namespace hr {
namespace {

// One case: the address given to the more-games link, and whether its button should then be
// active.
struct Links {
    const char* name;
    std::string moreGames;
    bool shown;
};

// MainMenu::links() is static and shared by the whole process, so the changed address would leak
// into later tests. SetUp keeps a copy and TearDown puts it back, even when an ASSERT ends the
// test early.
class MainMenuLinksTest : public testing::TestWithParam<Links> {
  protected:
    void SetUp() override { saved_ = MainMenu::links(); }
    void TearDown() override { MainMenu::links() = saved_; }
    MainMenu::WebLinks saved_;
};

TEST_P(MainMenuLinksTest, MoreGamesButtonShowsOnlyWithAnAddressThatOpens) {
    // Set before the scene loads, so the menu finds this address whether it reads it during the
    // load or in the first frame.
    MainMenu::links().moreGames = GetParam().moreGames;
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_SOURCE_DIR) + "/scenes", error)) << error;
    engine.setStore(Store::open(":memory:", error));
    ASSERT_TRUE(engine.loadScene("MainMenu"));
    engine.runFrame(Engine::kFixedStep);
    GameObject* more = nullptr;
    GameObject* rate = nullptr;
    engine.forEachObject([&](GameObject& o) {
        if (o.name() == "MoreGamesButton") more = &o;
        if (o.name() == "RateButton") rate = &o;
    });
    ASSERT_NE(more, nullptr);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(more->activeSelf(), GetParam().shown);
    // The rate link is left untouched, so this catches a menu that hides its link buttons
    // together.
    EXPECT_TRUE(rate->activeSelf());
}

// The ftp case shows that being non-empty is not enough.
INSTANTIATE_TEST_SUITE_P(Addresses, MainMenuLinksTest,
                         testing::Values(Links{"Empty", "", false},
                                         Links{"NotWeb", "ftp://games.example", false},
                                         Links{"Web", "https://games.haulroad.example", true}),
                         [](const testing::TestParamInfo<Links>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace hr
