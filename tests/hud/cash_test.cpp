// The balance on the driving screen with its rising amounts, and the cash a level earned.

#include "hud/level_earnings.h"
#include "platform/ui/rect_transform.h"
#include "tests/hud/hud_fixture.h"

namespace hr::test {
namespace {

using CashTest = HudFixture;

TEST_F(CashTest, CounterShowsTheBalanceFromTheStartAndFollowsIt) {
    engine.store().setInt("TotalCash", 1200);
    load();
    EXPECT_EQ(text("Canvas/Cash"), "1200");
    // The balance is stored before load(), so the 1200 found at the start must not count as a
    // rise.
    EXPECT_FALSE(shown("Canvas/Popup"));
    engine.store().setInt("TotalCash", 1700);
    frames(1);
    EXPECT_EQ(text("Canvas/Cash"), "1700");
}

TEST_F(CashTest, EachRiseShowsItsAmountOverTheTruckForItsTimeThenGoes) {
    load();
    struct Coin {
        int amount;
        const char* shownAs;
    };
    // The balance runs on from 500 to 800, so "+300" proves that the popup shows the step and not
    // the total.
    for (const Coin c : {Coin{500, "+500"}, Coin{300, "+300"}}) {
        engine.store().addSaturating("TotalCash", c.amount);
        frames(1);
        ASSERT_TRUE(shown("Canvas/Popup")) << c.shownAs;
        EXPECT_EQ(text("Canvas/Popup"), c.shownAs);
        // It starts above the truck, which the camera keeps in the middle, and climbs.
        const float startY = object("Canvas/Popup").getComponent<RectTransform>()->canvasRect().centre().y;
        // Canvas y grows downwards and the middle is (640, 360), so a smaller y is higher on the
        // screen.
        EXPECT_NEAR(object("Canvas/Popup").getComponent<RectTransform>()->canvasRect().centre().x, 640.0f,
                    1.0f);
        EXPECT_LT(startY, 360.0f);
        frames(30);
        EXPECT_LT(object("Canvas/Popup").getComponent<RectTransform>()->canvasRect().centre().y,
                  startY - 20.0f);
        // popupSeconds is 1: shown through frame 59 after the rise, gone by frame 61.
        frames(28);
        EXPECT_TRUE(shown("Canvas/Popup")) << c.shownAs;
        // The batches so far make 1 + 30 + 28 = 59 frames, and these three make 62. The checks
        // therefore stand on both sides of the one-second end at 60 without fixing the exact
        // frame.
        frames(3);
        EXPECT_FALSE(shown("Canvas/Popup")) << c.shownAs;
    }
}

// The 3000 is stored before load() so that the drop to 0 is the only change the running scene
// sees.
TEST_F(CashTest, SpendingLowersTheCounterWithoutARise) {
    engine.store().setInt("TotalCash", 3000);
    load();
    engine.store().setInt("TotalCash", 0);
    frames(1);
    EXPECT_EQ(text("Canvas/Cash"), "0");
    EXPECT_FALSE(shown("Canvas/Popup"));
}

// One store serves all the cases, so each writes its own starting balance before load() begins a
// new scene. Written after load(), that balance would itself be a change during the scene.
TEST_F(CashTest, EarningsCountOnlyWhatCameInSinceTheSceneStarted) {
    struct Case {
        const char* what;
        int before;
        int after;
        const char* shown;
    };
    // Earnings are the balance now less the balance at the start, and not below zero: 1600 - 800
    // gives +800, while 100 - 800 gives +0. The last row ends at the largest 32-bit int, where
    // 2147483647 - 2147483000 leaves 647.
    const Case cases[] = {
        {"nothing earned", 800, 800, "Cash earned: +0"},
        {"two coins", 800, 1600, "Cash earned: +800"},
        {"the balance fell", 800, 100, "Cash earned: +0"},
        {"a balance at the top of the range", 2147483000, 2147483647, "Cash earned: +647"},
    };
    for (const Case& c : cases) {
        engine.store().setInt("TotalCash", c.before);
        load();
        engine.store().setInt("TotalCash", c.after);
        frames(1);
        // text() reads the label without asking whether it is shown, so this checks the wording
        // and not the panel's visibility.
        EXPECT_EQ(text("Canvas/Panel/Earned"), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace hr::test
