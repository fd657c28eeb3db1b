// The minimap takes the top corner the road on screen does not run under.

#include <functional>
#include <string>

#include "hud/minimap_corner.h"
#include "hud/screen.h"
#include "platform/physics/collider.h"
#include "platform/ui/rect_transform.h"
#include "tests/hud/hud_fixture.h"

namespace hr::test {
namespace {

using MinimapCornerTest = HudFixture;

TEST_F(MinimapCornerTest, MapMovesAwayFromTheRoadAndBackOnlyAfterItsHold) {
    load();
    // 30 px per metre round the truck; the map is 200x150 at the top right, its spare spot
    // at the top left; the road runs east along y = 0, then north along x = 100.
    auto mapX = [&] { return object("Canvas/Map").getComponent<RectTransform>()->canvasRect().x; };
    const auto& corner = *object("Canvas/Map").getComponent<MinimapCorner>();
    struct Step {
        const char* what;
        Vec2 truck;
        int frames;
        bool atSpare;
    };
    const Step steps[] = {
        {"the road across the middle: the map stays", {0, 0}, 2, false},
        {"the road north runs under the top right", {82, 0}, 2, true},
        {"the road north under the top left, within the hold", {118, 0}, 40, true},
        {"the same after the hold", {118, 0}, 30, false},
        {"the road under both: the map stays", {82, -8}, 90, false},
    };
    for (const Step& s : steps) {
        object("Truck").setPosition(s.truck);
        frames(s.frames);
        EXPECT_EQ(corner.atSpare(), s.atSpare) << s.what;
        EXPECT_FLOAT_EQ(mapX(), s.atSpare ? 0.0f : 1080.0f) << s.what;
    }
}

TEST_F(MinimapCornerTest, MapKeepsClearOfATaggedBoothOnceItIsShown) {
    load();
    // The booth stands 8 m north of the road at x = 60; the road runs well below both spots.
    const auto& corner = *object("Canvas/Map").getComponent<MinimapCorner>();
    struct Step {
        const char* what;
        bool boothShown;
        Vec2 truck;
        int frames;
        bool atSpare;
    };
    const Step steps[] = {
        {"the booth hidden under the top right: the map stays", false, {42, -1.5f}, 2, false},
        {"the booth shown there: the map moves", true, {42, -1.5f}, 2, true},
        {"the booth under the top left after the hold: back", true, {76.3f, -1.5f}, 70, false},
    };
    for (const Step& s : steps) {
        object("Booth").setActive(s.boothShown);
        object("Truck").setPosition(s.truck);
        frames(s.frames);
        EXPECT_EQ(corner.atSpare(), s.atSpare) << s.what;
    }
}

TEST_F(MinimapCornerTest, ABoothsBoxCountsAtAnyTurnOffsetAndScaleToTheLastPixel) {
    // The truck (and the camera, 30 px per metre) at (42, -1.5); the map at the top right,
    // kept 40 px clear of: its lower edge with the margin at y = 190 px. The booth stands at
    // x = 60 (1180 px), its middle 10 px below that edge; its box reaches over it or not.
    struct Case {
        const char* what;
        Vec2 size;
        Vec2 offset;
        float degrees;
        Vec2 scale;
        bool moves;
    };
    const Case cases[] = {
        {"no box: its middle alone stays clear", {0, 0}, {0, 0}, 0, {1, 1}, false},
        {"a metre square reaches 15 px up", {1, 1}, {0, 0}, 0, {1, 1}, true},
        {"a flat box, 3 px up", {1, 0.2f}, {0, 0}, 0, {1, 1}, false},
        {"the same box stood on end", {1, 0.2f}, {0, 0}, 90, {1, 1}, true},
        {"a small square turned 45 degrees, its corner 10.6 px up", {0.5f, 0.5f}, {0, 0}, 45, {1, 1}, true},
        {"the same square unturned, 7.5 px up", {0.5f, 0.5f}, {0, 0}, 0, {1, 1}, false},
        {"a dot carried up by its offset", {0.1f, 0.1f}, {0, 0.5f}, 0, {1, 1}, true},
        {"a dot carried sideways by its offset", {0.1f, 0.1f}, {0.5f, 0}, 0, {1, 1}, false},
        {"a dot stretched 9 px up: a pixel short", {0.2f, 0.2f}, {0, 0}, 0, {1, 3}, false},
        {"stretched 12 px up", {0.2f, 0.2f}, {0, 0}, 0, {1, 4}, true},
        {"stretched by a scale turned inside out", {0.2f, 0.2f}, {0, 0}, 0, {-1, -4}, true},
    };
    for (const Case& c : cases) {
        load();
        GameObject& booth = object("Booth");
        if (c.size.x > 0.0f) {
            auto& box = booth.addComponent<BoxCollider>();
            box.size = c.size;
            box.offset = c.offset;
            box.isTrigger = true;
        }
        booth.setScale(c.scale);
        booth.setRotation(c.degrees);
        booth.setPosition({60, 3.8333f});
        booth.setActive(true);
        object("Truck").setPosition({42, -1.5f});
        frames(2);
        // What the box covers, as the screen helpers see it, agrees with the case.
        const Rect map{1080, 0, 200, 150};  // at home, before any move
        const auto box = canvasBox(engine, booth);
        ASSERT_TRUE(box.has_value()) << c.what;
        EXPECT_EQ(overlaps({map.x - 40, map.y - 40, map.w + 80, map.h + 80}, *box), c.moves) << c.what;
        EXPECT_EQ(object("Canvas/Map").getComponent<MinimapCorner>()->atSpare(), c.moves) << c.what;
    }
}

TEST_F(MinimapCornerTest, APlaceThatComesToCarryAKeptClearTagIsSeenAtOnce) {
    // The map looks over the top right with nothing kept clear under it, then the change
    // puts a kept-clear place there (60, 8: under the map's spot with the truck at 42, -1.5).
    auto at = [&](const char* name, const std::string& tag) -> GameObject& {
        GameObject& o = engine.createObject(name);
        o.setPosition({60, 8});
        if (!tag.empty()) o.setTag(tag);
        return o;
    };
    struct Case {
        const char* what;
        std::function<void()> before;  // ahead of the first look
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a new object tagged booth", [] {}, [&] { at("NewBooth", "booth"); }},
        {"an untagged object there given the tag", [&] { at("Shed", ""); },
         [&] { object("Shed").setTag("booth"); }},
        {"an object there retagged from another tag", [&] { at("Shed", "Load"); },
         [&] { object("Shed").setTag("booth"); }},
        {"the kept-clear tags changed to one already there",
         [&] {
             object("LoadZone").setPosition({60, 8});
         },
         [&] {
             object("Canvas/Map").getComponent<MinimapCorner>()->keepClear = {"fail", "Load"};
         }},
        {"a box attached to a shown place whose middle alone stays clear",
         [&] {
             object("Booth").setPosition({60, 3.8333f});
             object("Booth").setActive(true);
         },
         [&] {
             auto& box = object("Booth").addComponent<BoxCollider>();
             box.size = {1, 1};
             box.isTrigger = true;
         }},
        {"a hidden place there destroyed, then a shown one made",
         [&] { at("Old", "booth").setActive(false); },
         [&] {
             engine.destroy(object("Old"));
             frames(1);  // freed
             at("NewBooth", "booth");
         }},
    };
    for (const Case& c : cases) {
        load();
        c.before();
        object("Truck").setPosition({42, -1.5f});
        frames(2);
        const auto& corner = *object("Canvas/Map").getComponent<MinimapCorner>();
        EXPECT_FALSE(corner.atSpare()) << c.what;
        c.change();
        frames(2);
        EXPECT_TRUE(corner.atSpare()) << c.what;
    }
}

}  // namespace
}  // namespace hr::test
