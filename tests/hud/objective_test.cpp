// The objective line, its arrow and the minimap's mark follow the stops the scene shows, in
// road order.

#include <cmath>
#include <functional>

#include "hud/objective.h"
#include "platform/engine/route.h"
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

TEST_F(ObjectiveTest, NextStopFollowsStopsRoadAndTruckThatMoveWithNothingShownOrHidden) {
    // What the choice among several stops depends on can change while the scene's objects
    // stay as they are: each change here comes with no show, hide or destroy.
    load();
    pass("LoadZone");
    object("Stretch2").setActive(true);
    frames(1);
    Objective& o = objective(*this, engine);
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* next;
    };
    const Step steps[] = {
        {"the early post comes first along the road", [] {}, "Stretch2/EarlyPost"},
        {"the early post is moved past the late one",
         [&] {
             object("Stretch2/EarlyPost").setPosition({100, 90});
         },
         "Stretch2/LatePost"},
        {"the road is laid the other way round",
         [&] {
             object("Road").getComponent<Route>()->points = {{100, 100}, {100, 0}, {0, 0}};
         },
         "Stretch2/EarlyPost"},
        {"without a road, the nearest to the truck",
         [&] {
             object("Road").setActive(false);
             object("Truck").setPosition({100, 75});
         },
         "Stretch2/LatePost"},
        {"the truck drives on",
         [&] {
             object("Truck").setPosition({100, 95});
         },
         "Stretch2/EarlyPost"},
        {"the road is shown again", [&] { object("Road").setActive(true); }, "Stretch2/EarlyPost"},
        {"the objective is given other stops",
         [&] {
             o.tags = {"Load", "checkpoint1", "fail"};
         },
         "Water"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(o.nextStop(), &object(s.next)) << s.what;
    }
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

TEST_F(ObjectiveTest, ArrowKeepsOffTheShownButtons) {
    load();
    // The pedal fills the bottom right 150 px, the top button 200 by 100 px at the top middle;
    // the hidden one, 200 px square at the bottom middle, counts only once shown. The arrow
    // (60 px) is moved above a button in the lower half, below one in the upper half.
    struct Case {
        const char* what;
        Vec2 truck;
        bool hiddenShown;
        Vec2 arrowCentre;
    };
    const Case cases[] = {
        {"over a stop on screen, above the pedal", {3, 9}, false, {1150, 540}},
        {"on the ring, under the top button", {20, -40}, false, {640, 130}},
        {"on the ring over a hidden button: where it was", {20, 40}, false, {640, 610}},
        {"the same button shown: above it", {20, 40}, true, {640, 490}},
    };
    for (const Case& c : cases) {
        object("Canvas/Hidden").setActive(c.hiddenShown);
        object("Truck").setPosition(c.truck);
        frames(2);
        const Rect r = object("Canvas/Arrow").getComponent<RectTransform>()->canvasRect();
        EXPECT_NEAR(r.centre().x, c.arrowCentre.x, 1.0f) << c.what;
        EXPECT_NEAR(r.centre().y, c.arrowCentre.y, 1.0f) << c.what;
    }
}

TEST_F(ObjectiveTest, ABubbleHidesTheLineOnlyOnceItIsOnTheCanvas) {
    load();
    ASSERT_TRUE(shown("Canvas/Line"));
    struct Case {
        const char* what;
        float slide;
        bool lineShown;
    };
    const Case cases[] = {
        {"parked off the canvas", -900.0f, true},
        {"its last pixels still off", -400.0f, true},
        {"its edge on the canvas", -390.0f, false},
        {"slid in", 0.0f, false},
        {"parked again", -900.0f, true},
    };
    for (const Case& c : cases) {
        object("Canvas/Bubble").setLocalPosition({c.slide, 0.0f});
        frames(1);
        EXPECT_EQ(shown("Canvas/Line"), c.lineShown) << c.what;
        EXPECT_EQ(shown("Canvas/Arrow"), c.lineShown) << c.what;
    }
}

}  // namespace
}  // namespace hr::test
