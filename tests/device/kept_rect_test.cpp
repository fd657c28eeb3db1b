// A UI rect is kept between lookups while nothing it comes from changes. These tests read the
// rects of a three-deep chain (so that they are kept), change the chain some way, read them
// again at once, and check them against the same chain changed the same way without a look
// before: every field of every rect, a position, an anchor, a parent, a rect between.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace hr {
namespace {

/// Panel > Group > Button, each with a rect; `Plain` between Group and Button has none.
struct Chain {
    GameObject* panel;
    GameObject* group;
    GameObject* plain;
    GameObject* button;
    RectTransform& rect(GameObject* o) const { return *o->getComponent<RectTransform>(); }
};

Chain makeChain(Engine& engine) {
    GameObject& panel = engine.createObject("Panel");
    RectTransform& p = panel.addComponent<RectTransform>();
    p.anchor = "bottomright";
    p.x = -40.0f, p.y = -30.0f, p.w = 500.0f, p.h = 300.0f;
    GameObject& group = panel.addChild("Group");
    RectTransform& g = group.addComponent<RectTransform>();
    g.anchor = "stretch";
    g.x = 12.0f, g.y = 8.0f;
    GameObject& plain = group.addChild("Plain");
    GameObject& button = plain.addChild("Button");
    RectTransform& b = button.addComponent<RectTransform>();
    b.anchor = "topleft";
    b.x = 20.0f, b.y = 10.0f, b.w = 90.0f, b.h = 40.0f;
    button.setLocalPosition({3.0f, -2.0f});
    return {&panel, &group, &plain, &button};
}

struct RectChange {
    const char* name;
    std::function<void(Engine&, Chain&)> change;
};

class KeptRectTest : public ::testing::TestWithParam<RectChange> {};

void expectSame(const Rect& got, const Rect& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
}

TEST_P(KeptRectTest, ARectReadAgainAfterAChangeIsTheChangedOne) {
    const RectChange& c = GetParam();
    Engine engine;
    Chain read = makeChain(engine);
    Chain fresh = makeChain(engine);
    const Rect before = read.rect(read.button).canvasRect();
    (void)read.rect(read.group).canvasRect();
    (void)read.rect(read.button).canvasRect();  // found kept
    c.change(engine, read);
    const Rect button = read.rect(read.button).canvasRect();
    const Rect group = read.rect(read.group).canvasRect();
    const Rect buttonAgain = read.rect(read.button).canvasRect();
    c.change(engine, fresh);
    SCOPED_TRACE(c.name);
    expectSame(button, fresh.rect(fresh.button).canvasRect());
    expectSame(group, fresh.rect(fresh.group).canvasRect());
    expectSame(buttonAgain, button);
    // Every change moves or sizes the button: a rect kept from before would show here.
    EXPECT_FALSE(button.x == before.x && button.y == before.y && button.w == before.w &&
                 button.h == before.h);
}

/// The same with the rects read together, before the change and after it, the button twice
/// and an empty entry among them: a rect checked for one entry is not trusted in a later read.
TEST_P(KeptRectTest, RectsReadTogetherAfterAChangeAreTheChangedOnes) {
    const RectChange& c = GetParam();
    Engine engine;
    Chain read = makeChain(engine);
    Chain fresh = makeChain(engine);
    const RectTransform* all[] = {&read.rect(read.button), &read.rect(read.group), &read.rect(read.panel)};
    Rect before[3];
    RectTransform::canvasRects(all, before);
    RectTransform::canvasRects(all, before);  // found kept
    c.change(engine, read);
    const RectTransform* again[] = {&read.rect(read.button), nullptr, &read.rect(read.group),
                                    &read.rect(read.button), &read.rect(read.panel)};
    Rect got[5];
    RectTransform::canvasRects(again, got);
    c.change(engine, fresh);
    SCOPED_TRACE(c.name);
    expectSame(got[0], fresh.rect(fresh.button).canvasRect());
    expectSame(got[1], Rect{});
    expectSame(got[2], fresh.rect(fresh.group).canvasRect());
    expectSame(got[3], got[0]);
    expectSame(got[4], fresh.rect(fresh.panel).canvasRect());
    EXPECT_FALSE(got[0].x == before[0].x && got[0].y == before[0].y && got[0].w == before[0].w &&
                 got[0].h == before[0].h);
}

using Change = std::function<void(Engine&, Chain&)>;
Change field(GameObject* Chain::*which, float RectTransform::*f, float value) {
    return [which, f, value](Engine&, Chain& c) { c.rect(c.*which).*f = value; };
}

/// The group's rect is looked at after its change, before the button's: the button's kept
/// rect came from the group's old one.
void widenGroupAndLook(Engine&, Chain& c) {
    c.rect(c.panel).w = 620.0f;
    (void)c.rect(c.group).canvasRect();
}

/// The panel's rect is looked at after its change, the group's not.
void movePanelAndLookAtIt(Engine&, Chain& c) {
    c.rect(c.panel).x = -90.0f;
    (void)c.rect(c.panel).canvasRect();
}

/// The button moves under another panel.
void moveButtonElsewhere(Engine& engine, Chain& c) {
    GameObject& other = engine.createObject("Other");
    RectTransform& o = other.addComponent<RectTransform>();
    o.anchor = "topleft";
    o.x = 300.0f, o.y = 100.0f, o.w = 200.0f, o.h = 200.0f;
    other.adopt(c.plain->release(*c.button));
}

/// A rect added between the group and the button, on the object that had none.
void rectBetween(Engine&, Chain& c) {
    RectTransform& r = c.plain->addComponent<RectTransform>();
    r.anchor = "topleft";
    r.x = 50.0f, r.y = 60.0f, r.w = 100.0f, r.h = 100.0f;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptRectTest,
    ::testing::Values(
        RectChange{"ButtonX", field(&Chain::button, &RectTransform::x, 25.0f)},
        RectChange{"ButtonW", field(&Chain::button, &RectTransform::w, 95.0f)},
        RectChange{"GroupY", field(&Chain::group, &RectTransform::y, 14.0f)},
        RectChange{"PanelH", field(&Chain::panel, &RectTransform::h, 280.0f)},
        RectChange{"PanelXToMinusZero", field(&Chain::panel, &RectTransform::x, -0.0f)},
        RectChange{"ButtonSlid",
                   [](Engine&, Chain& c) {
                       c.button->setLocalPosition({9.0f, 4.0f});
                   }},
        RectChange{"PanelSlid",
                   [](Engine&, Chain& c) {
                       c.panel->setLocalPosition({-7.0f, 0.0f});
                   }},
        RectChange{"ButtonAnchorSameLength", [](Engine&, Chain& c) { c.rect(c.button).anchor = "stretch"; }},
        RectChange{"GroupAnchorInPlace",
                   [](Engine&, Chain& c) {
                       std::string& a = c.rect(c.group).anchor;
                       a = "center";
                       a[0] = 'c';  // the same text written in place: no change of its own
                       c.rect(c.group).w = 120.0f, c.rect(c.group).h = 80.0f;
                   }},
        RectChange{"PanelAnchorEdited", [](Engine&, Chain& c) { c.rect(c.panel).anchor[6] = 'l'; }},
        RectChange{"GroupWidenedAndLookedAt", widenGroupAndLook},
        RectChange{"PanelMovedAndLookedAt", movePanelAndLookAtIt},
        RectChange{"ButtonMovedElsewhere", moveButtonElsewhere}, RectChange{"RectAddedBetween", rectBetween}),
    [](const auto& param) { return std::string(param.param.name); });

// An anchor's text is compared a word at a time: a letter edited in place at either end of a
// long text ("bottomright"), at the end of a middling one ("topleft") and inside a short one
// is seen.
void panelAnchorFirstLetter(Engine&, Chain& c) {
    c.rect(c.panel).anchor[0] = 'B';
}
void panelAnchorLastLetter(Engine&, Chain& c) {
    c.rect(c.panel).anchor[10] = 's';
}
void buttonAnchorLastLetter(Engine&, Chain& c) {
    c.rect(c.button).anchor[6] = 'g';
}
void buttonAnchorShortEdited(Engine&, Chain& c) {
    c.rect(c.button).anchor = "top";
    (void)c.rect(c.button).canvasRect();
    c.rect(c.button).anchor[2] = 'm';
}

INSTANTIATE_TEST_SUITE_P(AnchorEdits, KeptRectTest,
                         ::testing::Values(RectChange{"PanelFirstLetter", panelAnchorFirstLetter},
                                           RectChange{"PanelLastLetter", panelAnchorLastLetter},
                                           RectChange{"ButtonLastLetter", buttonAnchorLastLetter},
                                           RectChange{"ButtonShortEdited", buttonAnchorShortEdited}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hr
