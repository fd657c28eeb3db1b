// The objective line, its arrow and the minimap's mark follow the stops the scene shows, in
// road order.

#include <cmath>
#include <functional>

#include "hud/objective.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "tests/hud/hud_fixture.h"

namespace hr::test {
namespace {

using ObjectiveTest = HudFixture;

Objective& objective(HudFixture& f, Engine& e) {
    (void)f;
    return *e.activeScene()->find("Canvas")->getComponent<Objective>();
}

TEST_F(ObjectiveTest, LineFollowsTheStretchesAsTheyAreShownAndPassed) {
    load();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool lineShown;
        const char* line;
    };
    const Step steps[] = {
        {"at the start", [] {}, true, "Drive to the loading bay"},
        {"loading zone passed, next stretch still hidden", [&] { pass("LoadZone"); }, false, nullptr},
        {"checkpoint stretch shown",
         [&] {
             object("Stretch1").setActive(true);
             frames(1);
         },
         true, "Pass the checkpoint"},
        {"police posts shown too: the checkpoint still comes first",
         [&] {
             object("Stretch2").setActive(true);
             frames(1);
         },
         true, "Pass the checkpoint"},
        {"checkpoint passed", [&] { pass("Stretch1/Checkpoint"); }, true, "Stop at the police post"},
        {"a panel covers the screen",
         [&] {
             object("Canvas/Panel").setActive(true);
             frames(1);
         },
         false, nullptr},
        {"the panel closes",
         [&] {
             object("Canvas/Panel").setActive(false);
             frames(1);
         },
         true, "Stop at the police post"},
        {"both posts passed: no stop left",
         [&] {
             pass("Stretch2/EarlyPost");
             pass("Stretch2/LatePost");
         },
         false, nullptr},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(shown("Canvas/Line"), s.lineShown) << s.what;
        EXPECT_EQ(shown("Canvas/Arrow"), s.lineShown) << s.what;
        if (s.line != nullptr) {
            EXPECT_EQ(text("Canvas/Line"), s.line) << s.what;
        }
    }
}

TEST_F(ObjectiveTest, OfSeveralZonesOfOneTagTheFirstAlongTheRoadIsNext) {
    load();
    pass("LoadZone");
    object("Stretch2").setActive(true);
    // The truck stands by the later post; the road still reaches the earlier one first.
    object("Truck").setPosition({100, 78});
    frames(1);
    EXPECT_EQ(objective(*this, engine).nextStop(), &object("Stretch2/EarlyPost"));
    pass("Stretch2/EarlyPost");
    EXPECT_EQ(objective(*this, engine).nextStop(), &object("Stretch2/LatePost"));
}

TEST_F(ObjectiveTest, MinimapMarksTheNextStopAndNothingWhenNoneIsShown) {
    load();
    const Minimap& map = *object("Canvas/Map").getComponent<Minimap>();
    ASSERT_TRUE(map.mark().has_value());
    EXPECT_FLOAT_EQ(map.mark()->x, 20.0f);
    pass("LoadZone");
    EXPECT_FALSE(map.mark().has_value());
}

TEST_F(ObjectiveTest, ArrowSitsOnTheScreenEdgeTowardsAStopOffScreenAndOverOneOnScreen) {
    load();
    // The camera shows 24 m of height (30 px per metre) around the truck. A stop counts as on
    // screen 70 px inside the edge; for one off screen the arrow rides an ellipse of 520 by
    // 250 px round the middle, clear of the corners.
    struct Case {
        const char* what;
        Vec2 truck;
        Vec2 arrowCentre;
        float degrees;
    };
    const Case cases[] = {
        // The loading zone at (20, 0) is 450 px right of the middle: on screen.
        {"stop on screen: over it, pointing down", {5, 0}, {1090, 290}, -90.0f},
        {"stop far right", {-80, 0}, {1160, 360}, 0.0f},
        {"stop left, the way back", {120, 0}, {120, 360}, 180.0f},
        {"stop straight below", {20, 40}, {640, 610}, -90.0f},
        // Up and to the right at 45 degrees: short of the top right corner.
        {"stop up and right", {-20, -40}, {640 + 520 * 0.70711f, 360 - 250 * 0.70711f}, 45.0f},
    };
    for (const Case& c : cases) {
        object("Truck").setPosition(c.truck);
        frames(2);  // the camera catches up with the truck, then the arrow with the camera
        const GameObject& arrow = object("Canvas/Arrow");
        const Rect r = arrow.getComponent<RectTransform>()->canvasRect();
        EXPECT_NEAR(r.centre().x, c.arrowCentre.x, 1.0f) << c.what;
        EXPECT_NEAR(r.centre().y, c.arrowCentre.y, 1.0f) << c.what;
        EXPECT_NEAR(std::remainder(arrow.rotation() - c.degrees, 360.0f), 0.0f, 0.5f) << c.what;
    }
}

}  // namespace
}  // namespace hr::test
