/*
 * Checks that the box canvasBox gives for an object keeps up with changes to that object. Each
 * case asks for the box once, changes the object, then compares the new answer with that of a
 * reference built directly in the changed state. The expected value comes from canvasBox too, so
 * the test pins agreement between two objects, not a particular rectangle. All cases share one
 * engine, so each destroys its objects and runs a frame before the next starts.
 */
#include "hud/screen.h"

#include <functional>
#include <optional>

#include "platform/physics/collider.h"
#include "tests/hud/hud_fixture.h"

namespace hr::test {
namespace {

class ScreenTest : public HudFixture {};

// Two empty results are equal; one empty and one filled are not. After the first check a is empty
// exactly when b is, so testing a alone guards both dereferences.
bool sameRect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

TEST_F(ScreenTest, AnObjectsBoxFollowsWhatItComesToCarry) {
    // The box is looked at once, the object changes, and the box looked at again is what a
    // fresh object built as the changed one is shows.
    load();
    struct Case {
        const char* what;
        bool boxFirst;                                   // a box collider ahead of the first look
        std::function<GameObject&(GameObject&)> change;  // returns the object to look at after
        std::function<void(GameObject&)> asChanged;      // builds the reference's parts
    };
    const Case cases[] = {
        {"a box collider attached after the first look", false,
         [&](GameObject& o) -> GameObject& {
             o.addComponent<BoxCollider>().size = {4.0f, 2.0f};
             return o;
         },
         [](GameObject& r) {
             r.addComponent<BoxCollider>().size = {4.0f, 2.0f};
         }},
        {"a rect attached after the first look", false,
         [&](GameObject& o) -> GameObject& {
             auto& rt = o.addComponent<RectTransform>();
             rt.w = 50.0f;
             rt.h = 30.0f;
             return o;
         },
         [](GameObject& r) {
             auto& rt = r.addComponent<RectTransform>();
             rt.w = 50.0f;
             rt.h = 30.0f;
         }},
        {"the box resized between looks", true,
         [&](GameObject& o) -> GameObject& {
             o.getComponent<BoxCollider>()->size = {8.0f, 2.0f};
             return o;
         },
         [](GameObject& r) {
             r.addComponent<BoxCollider>().size = {8.0f, 2.0f};
         }},
        {"the object freed and a bare one built after it", true,
         [&](GameObject& o) -> GameObject& {
             // From here o must not be used. The lambda returns the new object instead, and the
             // empty asChanged below expects it to show no trace of the old one's box collider.
             engine.destroy(o);
             frames(1);
             GameObject& next = engine.createObject("Next");
             next.setPosition({30, 4});
             return next;
         },
         [](GameObject&) {}},
    };
    for (const Case& c : cases) {
        GameObject& o = engine.createObject("Looked");
        o.setPosition({30, 4});
        if (c.boxFirst) o.addComponent<BoxCollider>();
        ASSERT_TRUE(canvasBox(engine, o).has_value()) << c.what;
        GameObject& after = c.change(o);
        GameObject& reference = engine.createObject("Reference");
        reference.setPosition({30, 4});
        c.asChanged(reference);
        EXPECT_TRUE(sameRect(canvasBox(engine, after), canvasBox(engine, reference))) << c.what;
        // Nothing changed since the last comparison, so a repeated look has to agree as well.
        EXPECT_TRUE(sameRect(canvasBox(engine, after), canvasBox(engine, reference))) << c.what << " (again)";
        engine.destroy(after);
        engine.destroy(reference);
        frames(1);
    }
}

}  // namespace
}  // namespace hr::test
