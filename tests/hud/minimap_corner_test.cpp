// The minimap takes the top corner the road on screen does not run under.

#include "hud/minimap_corner.h"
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

}  // namespace
}  // namespace hr::test
