// The kept world picture (world_layer.h) against the world drawn whole: after every kind of
// change (a move, a turn, a hide and a show, a new colour, a shadow, a z, a change of order,
// the camera moved or zoomed, the scene loaded again) a frame drawn from the kept picture has
// the very pixels of one drawn whole, and the change shows, so a picture gone stale fails.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/world_layer.h"
#include "platform/engine/camera.h"
#include "platform/engine/shape.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

::testing::Environment* const kSdl = ::testing::AddGlobalTestEnvironment(new SdlDummyEnvironment);

using device::LayerItem;
using device::PixelRect;

constexpr PixelRect kAll{-100000, -100000, 100000, 100000};

TEST(JoinOverlappingTest, JoinsChainsAndKeepsApartWhatDoesNotTouchOrBarelyCrosses) {
    struct Case {
        const char* what;
        std::vector<PixelRect> rects;
        std::vector<PixelRect> joined;
    };
    const std::vector<Case> cases = {
        {"apart", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        {"sharing an edge only", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        // The first and the third joined reach the second, which neither reached alone.
        {"a chain through the grown rect",
         {{0, 0, 10, 20}, {12, 10, 20, 18}, {8, 0, 16, 5}},
         {{0, 0, 20, 20}}},
        {"crossing at a corner, the rect round them mostly empty",
         {{0, 0, 100, 10}, {95, 0, 105, 100}},
         {{0, 0, 100, 10}, {95, 0, 105, 100}}},
        {"empty ones dropped", {{0, 0, 0, 10}, {5, 5, 6, 6}}, {{5, 5, 6, 6}}},
    };
    for (const Case& c : cases) {
        const std::vector<PixelRect> joined = device::joinOverlapping(c.rects);
        EXPECT_EQ(joined, c.joined) << c.what;
    }
}

TEST(ChangedPlacesTest, NamesBothPlacesOfAChangeAndWhatCameOrWent) {
    int objects[4];
    auto object = [&](int i) { return reinterpret_cast<const GameObject*>(&objects[i]); };
    const std::vector<LayerItem> before = {
        {object(0), 1, {0, 0, 10, 10}}, {object(1), 2, {100, 0, 110, 10}}, {object(2), 3, {200, 0, 210, 10}}};
    bool reordered = true;
    EXPECT_TRUE(device::changedPlaces(before, before, 0, 0, kAll, reordered).empty());
    EXPECT_FALSE(reordered);

    // Object 1 moved: where it was and where it is; object 2 went; object 3 came.
    const std::vector<LayerItem> now = {{object(0), 1, {0, 0, 10, 10}},
                                        {object(1), 9, {100, 50, 110, 60}},
                                        {object(3), 4, {300, 0, 310, 10}}};
    const std::vector<PixelRect> places = device::changedPlaces(before, now, 0, 0, kAll, reordered);
    EXPECT_FALSE(reordered);
    const std::vector<PixelRect> expected = {
        {100, 0, 110, 10}, {100, 50, 110, 60}, {300, 0, 310, 10}, {200, 0, 210, 10}};
    EXPECT_EQ(places, expected);

    // The same looks in another order: nothing tells where, so all is drawn again.
    const std::vector<LayerItem> swapped = {before[1], before[0], before[2]};
    EXPECT_TRUE(device::changedPlaces(before, swapped, 0, 0, kAll, reordered).empty());
    EXPECT_TRUE(reordered);

    // The view moved 5 pixels: everything is 5 pixels on, which is no change, but for what
    // is drawn otherwise wherever the view is; places are held to the canvas.
    std::vector<LayerItem> on = before;
    for (LayerItem& item : on)
        item.bounds = {item.bounds.x0 + 5, item.bounds.y0, item.bounds.x1 + 5, item.bounds.y1};
    EXPECT_TRUE(device::changedPlaces(before, on, 5, 0, kAll, reordered).empty());
    on[1].followsView = true;
    const std::vector<PixelRect> followed =
        device::changedPlaces(before, on, 5, 0, {0, 0, 108, 720}, reordered);
    EXPECT_EQ(followed, std::vector<PixelRect>{PixelRect({105, 0, 108, 10})});
}

class WorldLayerTest : public DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_TRUE(whole.ok());
        whole.renderer().keepWorldPicture(false);
        load("Layers");
    }
    Shape& shape(const std::string& path) { return *object(path).getComponent<Shape>(); }
    Camera& camera() { return *object("MainCamera").getComponent<Camera>(); }
    /// Draws the frame on both screens; fails naming `what` where their pixels differ.
    std::vector<std::uint32_t> drawBoth(const std::string& what) {
        screen.draw(engine, nullptr);
        whole.draw(engine, nullptr);
        const std::vector<std::uint32_t> kept = screen.pixels(), drawn = whole.pixels();
        int differ = 0, first = -1;
        for (std::size_t i = 0; i < kept.size() && i < drawn.size(); ++i)
            if (kept[i] != drawn[i] && differ++ == 0) first = static_cast<int>(i);
        EXPECT_EQ(differ, 0) << what << ": " << differ << " pixels differ, the first at (" << first % 1280
                             << ", " << first / 1280 << ")";
        return kept;
    }

    device::Offscreen whole;
};

TEST_F(WorldLayerTest, EveryChangeIsDrawnAsTheWholeWorldWouldBe) {
    struct Step {
        const char* what;
        std::function<void()> change;
        bool viewMoves = false;
    };
    const std::vector<Step> steps = {
        {"the truck moved under the canopy",
         [&] {
             object("Truck").setPosition({1.7f, -1.3f});
         }},
        {"the truck turned", [&] { object("Truck").setRotation(33.0f); }},
        {"the canopy hidden", [&] { object("Canopy").setActive(false); }},
        {"the canopy shown", [&] { object("Canopy").setActive(true); }},
        {"the house recoloured",
         [&] {
             shape("House").color = {40, 60, 200, 255};
         }},
        {"the house's shadow longer", [&] { shape("House").shadow = 2.5f; }},
        {"the sign's label changed", [&] { shape("Sign").label = "SLOW"; }},
        {"the field's marks coarser", [&] { shape("Field").patternScale = 2.0f; }},
        {"the truck over the canopy", [&] { object("Truck").setZ(6.0f); }},
        {"the truck scaled",
         [&] {
             object("Truck").setScale({1.5f, 1.5f});
         }},
        {"two shapes of one z swapped in scene order",
         [&] {
             GameObject& stack = object("Stack");
             stack.adopt(stack.release(object("Stack/Low")));
         }},
        {"the camera moved six and a half pixels",
         [&] {
             object("MainCamera").setPosition({0.52f, -1.2f});
         },
         true},
        {"the truck moved after the camera stopped",
         [&] {
             object("Truck").setPosition({-3.0f, -2.0f});
         }},
        {"the camera zoomed out", [&] { camera().viewSize = 40.0f; }, true},
        {"the road bent",
         [&] {
             shape("Road").points[1] = {2.0f, 1.0f};
         }},
        {"the truck moved out of the view",
         [&] {
             object("Truck").setPosition({200.0f, 0.0f});
         }},
        // A shadow keeps its length and its softness on a shape scaled down: it reaches out
        // of the shape as far as it does at full size.
        {"the house scaled down",
         [&] {
             object("House").setScale({0.4f, 0.4f});
         }},
        {"the house moved, scaled down",
         [&] {
             object("House").setPosition({2.0f, -5.0f});
         }},
    };
    std::vector<std::uint32_t> before = drawBoth("the first frame");
    drawBoth("the second frame");
    ASSERT_TRUE(screen.renderer().worldDrawn().kept) << "a still view draws from the kept picture";
    drawBoth("a frame with nothing changed");
    EXPECT_EQ(screen.renderer().worldDrawn().places, 0) << "nothing changed, nothing drawn again";
    for (const Step& step : steps) {
        step.change();
        const std::vector<std::uint32_t> after = drawBoth(step.what);
        EXPECT_TRUE(after != before) << step.what << " does not show";
        if (!step.viewMoves) {
            EXPECT_TRUE(screen.renderer().worldDrawn().kept) << step.what;
            EXPECT_GT(screen.renderer().worldDrawn().places, 0) << step.what;
        }
        // Once more unchanged: what was drawn again is kept right.
        drawBoth(std::string(step.what) + ", a frame later");
        before = after;
    }
}

// The frame's surface holds the kept picture of the frame before wherever nothing was drawn
// over it since: only what the interface drew and what changed in the world are copied
// again. However the interface changes over a still world, it leaves nothing of where it was.
TEST_F(WorldLayerTest, WhatTheInterfaceCoveredIsPutBackWhenItChanges) {
    load("Panels");
    auto rect = [&](const std::string& path) -> RectTransform& {
        return *object(path).getComponent<RectTransform>();
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"the panel moved", [&] { rect("Canvas/Panel").x = 610.0f; }},
        {"the panel grown",
         [&] {
             rect("Canvas/Panel").w = 430.0f;
             rect("Canvas/Panel").h = 260.0f;
         }},
        {"the panel more see-through", [&] { object("Canvas/Panel").getComponent<Image>()->color.a = 0x30; }},
        {"the text shorter", [&] { object("Canvas/Panel/Label").getComponent<Text>()->setText("GO"); }},
        {"the caption shorter", [&] { object("Canvas/Caption").getComponent<Text>()->setText("OPEN"); }},
        {"the badge hidden", [&] { object("Canvas/Badge").setActive(false); }},
        {"the badge shown elsewhere",
         [&] {
             object("Canvas/Badge").setActive(true);
             rect("Canvas/Badge").x = 200.0f;
         }},
        {"the house moved under the panel",
         [&] {
             object("House").setPosition({6.0f, 1.0f});
         }},
        {"the panel back where it was",
         [&] {
             RectTransform& r = rect("Canvas/Panel");
             r.x = 150.0f, r.y = 100.0f, r.w = 320.0f, r.h = 170.0f;
         }},
    };
    std::vector<std::uint32_t> before = drawBoth("the first frame");
    drawBoth("the second frame");
    before = drawBoth("a frame with nothing changed");
    ASSERT_TRUE(screen.renderer().worldDrawn().kept);
    for (const Step& step : steps) {
        step.change();
        const std::vector<std::uint32_t> after = drawBoth(step.what);
        EXPECT_TRUE(after != before) << step.what << " does not show";
        EXPECT_TRUE(screen.renderer().worldDrawn().kept && !screen.renderer().worldDrawn().whole)
            << step.what;
        drawBoth(std::string(step.what) + ", a frame later");
        before = after;
    }
}

TEST_F(WorldLayerTest, ASceneLoadedAgainIsDrawnWhole) {
    drawBoth("the first frame");
    drawBoth("the second frame");
    shape("House").color = {250, 250, 20, 255};
    drawBoth("the house recoloured");
    // The same scene from its file: the house has its own colour again, though every object
    // may come back at the same address with the same pose.
    load("Layers");
    drawBoth("the scene loaded again");
    drawBoth("the scene loaded again, a frame later");
    // The house's middle: 30 pixels a metre from the camera at (0.3, -1.2).
    const int x = 640 + static_cast<int>((6.0f - 0.3f) * 30.0f),
              y = 360 + static_cast<int>((6.0f - 1.2f) * 30.0f);
    EXPECT_TRUE(nearColour(screen.pixel(x, y), {0xb0, 0x50, 0x40, 255})) << describe(screen.pixel(x, y));
}

TEST_F(WorldLayerTest, AMovingViewMovesThePictureAndDrawsWhatComesIn) {
    drawBoth("the first frame");
    drawBoth("the second frame");
    // Every way, by fractions of a pixel, with the truck driving along.
    const Vec2 steps[] = {{0.37f, 0.0f}, {0.0f, -0.29f}, {-0.41f, 0.23f}, {0.013f, 0.0f}, {2.3f, 1.7f}};
    Vec2 at{0.3f, -1.2f};
    for (int i = 0; i < 15; ++i) {
        at = at + steps[i % 5];
        object("MainCamera").setPosition(at);
        object("Truck").setPosition(at + Vec2{0.5f, -0.8f});
        drawBoth("the camera moving, frame " + std::to_string(i));
        EXPECT_TRUE(screen.renderer().worldDrawn().kept) << i;
        EXPECT_FALSE(screen.renderer().worldDrawn().whole) << i;
    }
    // A zoom is drawn straight, then whole once it holds.
    camera().viewSize = 30.0f;
    drawBoth("zoomed");
    EXPECT_FALSE(screen.renderer().worldDrawn().kept);
    drawBoth("zoomed, a frame later");
    EXPECT_TRUE(screen.renderer().worldDrawn().whole);
}

// The picture wraps round at its edges and is looked at from a point that follows the view:
// moves of whole metres (30 pixels each here) in every direction carry that point past the
// picture's edges both ways, moves by fractions of a pixel come between, and after each move
// the truck is put across the seam, where a changed place is drawn in pieces.
TEST_F(WorldLayerTest, ThePictureWrapsRoundAsTheViewMovesAndAShapeAcrossItsSeamIsDrawnWhole) {
    drawBoth("the first frame");
    drawBoth("the second frame");
    struct Move {
        Vec2 metres;
        bool whole;  ///< by whole pixels: the shift it gives is known
    };
    const std::vector<Move> moves = {
        {{7.0f, 0.0f}, true},   {{14.0f, 0.0f}, true},   {{0.0f, -4.0f}, true},  {{13.0f, 0.0f}, true},
        {{0.0f, -9.0f}, true},  {{10.0f, 0.0f}, true},   {{0.0f, -10.0f}, true}, {{0.37f, -0.29f}, false},
        {{0.0f, -3.0f}, true},  {{-12.0f, 0.0f}, true},  {{0.0f, 5.0f}, true},   {{-0.41f, 0.23f}, false},
        {{-14.0f, 0.0f}, true}, {{0.0f, 9.0f}, true},    {{2.3f, 1.7f}, false},  {{-13.0f, 0.0f}, true},
        {{0.0f, 11.0f}, true},  {{0.013f, 0.0f}, false},
    };
    constexpr float kPixelsPerMetre = 30.0f;
    auto wrapped = [](int v, int n) { return ((v % n) + n) % n; };
    Vec2 at{0.3f, -1.2f};
    bool wrappedX = false, wrappedY = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string step = "move " + std::to_string(i);
        const device::Renderer::WorldDrawn was = screen.renderer().worldDrawn();
        at = at + moves[i].metres;
        object("MainCamera").setPosition(at);
        drawBoth(step);
        const device::Renderer::WorldDrawn now = screen.renderer().worldDrawn();
        ASSERT_TRUE(now.kept) << step;
        ASSERT_FALSE(now.whole) << step;
        if (moves[i].whole) {
            // The world moves against the view: the point looked from moves with the view.
            const int dx = static_cast<int>(std::lround(moves[i].metres.x * kPixelsPerMetre));
            const int dy = static_cast<int>(std::lround(moves[i].metres.y * kPixelsPerMetre));
            EXPECT_EQ(now.shiftX, wrapped(was.shiftX + dx, 1280)) << step;
            EXPECT_EQ(now.shiftY, wrapped(was.shiftY - dy, 720)) << step;
            wrappedX = wrappedX || (dx > 0 && now.shiftX < was.shiftX) || (dx < 0 && now.shiftX > was.shiftX);
            wrappedY = wrappedY || (dy < 0 && now.shiftY < was.shiftY) || (dy > 0 && now.shiftY > was.shiftY);
        }
        // The output pixel where the picture's columns and rows wrap, and the truck's centre
        // put on it: its place is drawn in four pieces.
        const float seamX = static_cast<float>(1280 - now.shiftX),
                    seamY = static_cast<float>(720 - now.shiftY);
        const Vec2 across =
            at + Vec2{(seamX - 640.0f) / kPixelsPerMetre, -(seamY - 360.0f) / kPixelsPerMetre};
        object("Truck").setPosition(across);
        drawBoth(step + ", the truck across the seam");
        EXPECT_GT(screen.renderer().worldDrawn().places, 0) << step;
        EXPECT_FALSE(screen.renderer().worldDrawn().whole) << step;
        object("Truck").setRotation(static_cast<float>(i) * 17.0f);
        object("Truck").setPosition(across + Vec2{0.45f, -0.3f});
        drawBoth(step + ", the truck turned and moved along the seam");
        drawBoth(step + ", a frame later");
    }
    EXPECT_TRUE(wrappedX) << "the moves carry the picture's point past its edge across";
    EXPECT_TRUE(wrappedY) << "the moves carry the picture's point past its edge down";
}

TEST_F(WorldLayerTest, APatternAtTheMostMarksAViewHoldsIsDrawnAsTheWholeWorldWouldBe) {
    // A field under the whole view with marks so fine that the view holds about the most
    // cells a pattern is drawn with: whether it is drawn may change as the view moves.
    Shape& field = shape("Field");
    field.size = {400.0f, 400.0f};
    for (float scale = 0.40f; scale <= 0.465f; scale += 0.005f) {
        field.patternScale = scale;
        Vec2 at{0.3f, -1.2f};
        for (int i = 0; i < 8; ++i) {
            at = at + Vec2{0.37f, 0.23f};
            object("MainCamera").setPosition(at);
            drawBoth("marks " + std::to_string(scale) + " m apart, frame " + std::to_string(i));
        }
    }
}

TEST_F(WorldLayerTest, MarksReachingOutOfTheirShapeAreDrawnAsTheWholeWorldWouldBe) {
    // A ripple's arc and a clump of dots reach past the outline their centres lie in: the
    // marks of a field just out of view show at the view's edge, and they go where the field
    // goes. The field's edge crosses the view's right side, the view moving or the field.
    // Stripes run out of the view there: a bar cut at the view's edge fills the last column
    // or not by where the view is within its pixel (at 2.15 m it ends on that column's
    // centre), and the moved picture keeps that column.
    struct Case {
        const char* pattern;
        float cell;
        bool viewMoves;
    };
    const Case cases[] = {{"ripples", 3.5f, true}, {"ripples", 3.5f, false}, {"dots", 2.5f, true},
                          {"dots", 2.5f, false},   {"stripes", 2.0f, true},  {"stripes", 2.0f, false}};
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.pattern) + (c.viewMoves ? ", the view moving" : ", the field moving");
        Shape& field = shape("Field");
        field.pattern = c.pattern;
        field.patternScale = c.cell;
        field.patternColor = {255, 255, 255, 160};
        field.size = {14.0f, 30.0f};
        object("MainCamera").setPosition({0.3f, -1.2f});
        object("Field").setPosition({30.0f, 0.0f});
        drawBoth(what + ", the first frame");
        for (int i = 0; i < 16; ++i) {
            if (c.viewMoves)
                object("MainCamera").setPosition({0.3f + 0.37f * static_cast<float>(i + 1), -1.2f});
            else
                object("Field").setPosition({30.0f - 0.37f * static_cast<float>(i + 1), 0.0f});
            drawBoth(what + ", frame " + std::to_string(i));
            EXPECT_TRUE(screen.renderer().worldDrawn().kept) << what << ", frame " << i;
        }
    }
}

TEST_F(WorldLayerTest, AnOutputOfAnotherShapeKeepsItsBarsAndItsPicture) {
    // 1000 x 800: the canvas scaled down, with bars above and below it.
    for (const auto& [width, height] : {std::pair{1000, 800}, std::pair{1600, 700}}) {
        device::Offscreen kept(width, height), drawn(width, height);
        ASSERT_TRUE(kept.ok() && drawn.ok());
        drawn.renderer().keepWorldPicture(false);
        const std::vector<std::function<void()>> changes = {
            [] {},
            [] {},
            [&] {
                object("Truck").setPosition({1.2f, -1.0f});
            },
            [&] {
                object("MainCamera").setPosition({0.9f, -1.4f});
            },
            [] {},
            [&] {
                shape("House").color = {10, 200, 200, 255};
            },
        };
        for (std::size_t i = 0; i < changes.size(); ++i) {
            changes[i]();
            kept.draw(engine, nullptr);
            drawn.draw(engine, nullptr);
            EXPECT_TRUE(kept.pixels() == drawn.pixels()) << width << "x" << height << ", step " << i;
        }
        EXPECT_TRUE(kept.renderer().worldDrawn().kept);
        EXPECT_FALSE(kept.renderer().worldDrawn().whole);
    }
}

}  // namespace
}  // namespace hr::test
