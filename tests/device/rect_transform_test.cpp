// Where a UI rect lands on the canvas for each anchor, inside a parent rect, slid by its
// object's position, and after its anchor text changes.

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace hr {
namespace {

struct AnchorCase {
    const char* anchor;
    Rect expected;  ///< a 100x50 rect offset (10, 20) in a parent at (100, 200), 400x300
};

class RectTransformTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(RectTransformTest, LandsOnItsAnchorInsideTheParent) {
    const AnchorCase c = GetParam();
    Engine engine;
    GameObject& parent = engine.createObject("Panel");
    RectTransform& outer = parent.addComponent<RectTransform>();
    outer.anchor = "topleft";
    outer.x = 100.0f, outer.y = 200.0f, outer.w = 400.0f, outer.h = 300.0f;
    GameObject& child = parent.addChild("Label");
    RectTransform& inner = child.addComponent<RectTransform>();
    inner.anchor = c.anchor;
    inner.x = 10.0f, inner.y = 20.0f, inner.w = 100.0f, inner.h = 50.0f;
    const Rect r = inner.canvasRect();
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.anchor;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.anchor;
    EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.anchor;
    EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.anchor;
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectTransformTest,
    ::testing::Values(AnchorCase{"topleft", {110, 220, 100, 50}}, AnchorCase{"top", {260, 220, 100, 50}},
                      AnchorCase{"topright", {410, 220, 100, 50}}, AnchorCase{"left", {110, 345, 100, 50}},
                      AnchorCase{"center", {260, 345, 100, 50}}, AnchorCase{"right", {410, 345, 100, 50}},
                      AnchorCase{"bottomleft", {110, 470, 100, 50}},
                      AnchorCase{"bottom", {260, 470, 100, 50}},
                      AnchorCase{"bottomright", {410, 470, 100, 50}},
                      AnchorCase{"stretch", {110, 220, 380, 260}}));

TEST(RectTransformChangeTest, AnAnchorChangedAfterAReadIsFollowed) {
    Engine engine;
    GameObject& o = engine.createObject("Badge");
    RectTransform& rt = o.addComponent<RectTransform>();
    rt.w = 100.0f, rt.h = 50.0f;
    EXPECT_FLOAT_EQ(rt.canvasRect().x, 590.0f);  // centred on the canvas
    rt.anchor = "topleft";
    EXPECT_FLOAT_EQ(rt.canvasRect().x, 0.0f);
    EXPECT_FLOAT_EQ(rt.canvasRect().y, 0.0f);
    rt.anchor = "bottomright";
    EXPECT_FLOAT_EQ(rt.canvasRect().x, 1180.0f);
    EXPECT_FLOAT_EQ(rt.canvasRect().y, 670.0f);
    // The object's own position slides the rect.
    o.setLocalPosition({5.0f, -7.0f});
    EXPECT_FLOAT_EQ(rt.canvasRect().x, 1185.0f);
    EXPECT_FLOAT_EQ(rt.canvasRect().y, 663.0f);
}

TEST(RectTransformChangeTest, ARectMovedUnderAnotherParentOrGivenANewOneFollowsIt) {
    Engine engine;
    auto panel = [&](const char* name, float x, float y) -> GameObject& {
        GameObject& o = engine.createObject(name);
        RectTransform& rt = o.addComponent<RectTransform>();
        rt.anchor = "topleft";
        rt.x = x, rt.y = y, rt.w = 400.0f, rt.h = 300.0f;
        return o;
    };
    GameObject& left = panel("Left", 100.0f, 100.0f);
    GameObject& right = panel("Right", 700.0f, 300.0f);
    GameObject& holder = left.addChild("Holder");  // no rect of its own
    GameObject& label = holder.addChild("Label");
    RectTransform& rt = label.addComponent<RectTransform>();
    rt.anchor = "topleft";
    rt.w = 50.0f, rt.h = 20.0f;
    EXPECT_FLOAT_EQ(rt.canvasRect().x, 100.0f);
    // The holder gets a rect between the label and its panel.
    RectTransform& between = holder.addComponent<RectTransform>();
    between.anchor = "topleft";
    between.x = 30.0f, between.y = 40.0f, between.w = 200.0f, between.h = 100.0f;
    EXPECT_FLOAT_EQ(rt.canvasRect().x, 130.0f);
    EXPECT_FLOAT_EQ(rt.canvasRect().y, 140.0f);
    // Moved to the other panel, with its holder; then alone onto the canvas.
    right.adopt(left.release(holder));
    EXPECT_FLOAT_EQ(rt.canvasRect().x, 730.0f);
    EXPECT_FLOAT_EQ(rt.canvasRect().y, 340.0f);
    std::unique_ptr<GameObject> alone = holder.release(label);
    EXPECT_FLOAT_EQ(rt.canvasRect().x, 0.0f);
    EXPECT_FLOAT_EQ(rt.canvasRect().y, 0.0f);
}

}  // namespace
}  // namespace hr
