// An object keeps its world pose until its pose or an ancestor's changes: these tests read a pose
// (so that it is kept), change the chain some way, read it again at once, and check it
// against the same chain changed the same way without a look before.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// Grand > Parent > Child, each moved and turned (or tipped) a little.
struct Chain {
    GameObject* grand;
    GameObject* parent;
    GameObject* child;
};

Chain makeChain(Engine& engine, bool tipped) {
    GameObject& grand = engine.createObject("Grand");
    grand.setLocalPosition({3.0f, -2.0f});
    grand.setLocalEuler({0.0f, tipped ? 30.0f : 0.0f, 20.0f});
    GameObject& parent = grand.addChild("Parent");
    parent.setLocalPosition({1.5f, 4.0f});
    parent.setLocalEuler({0.0f, 0.0f, -35.0f});
    GameObject& child = parent.addChild("Child");
    child.setLocalPosition({0.5f, 2.0f});
    child.setLocalEuler({0.0f, 0.0f, 10.0f});
    return {&grand, &parent, &child};
}

struct PoseChange {
    const char* name;
    bool tipped;
    std::function<void(Engine&, Chain&)> change;
};

class KeptPoseTest : public EngineFixture, public ::testing::WithParamInterface<PoseChange> {};

/// What the tests compare of an object.
struct Seen {
    Vec2 position;
    float rotation;
    Vec2 point;  ///< a point of the object's own axes, in the world
};

Seen seen(const GameObject& o) {
    return {o.position(), o.rotation(), o.toWorld({1.0f, -2.0f})};
}

TEST_P(KeptPoseTest, APoseReadAgainAfterAChangeIsTheChangedOne) {
    const PoseChange& c = GetParam();
    Chain read = makeChain(engine, c.tipped);
    Chain fresh = makeChain(engine, c.tipped);
    const Seen before = seen(*read.child);
    (void)seen(*read.parent);
    // Nothing else changes between the change and the looks after it.
    c.change(engine, read);
    const Seen child = seen(*read.child);
    const Seen parent = seen(*read.parent);
    c.change(engine, fresh);
    for (auto [got, object] : {std::pair{child, fresh.child}, std::pair{parent, fresh.parent}}) {
        SCOPED_TRACE(object->name());
        const Seen want = seen(*object);
        EXPECT_EQ(got.position.x, want.position.x);
        EXPECT_EQ(got.position.y, want.position.y);
        EXPECT_EQ(got.rotation, want.rotation);
        EXPECT_EQ(got.point.x, want.point.x);
        EXPECT_EQ(got.point.y, want.point.y);
    }
    // Every change moves the child: a pose kept from before would show here.
    EXPECT_FALSE(child.position.x == before.position.x && child.position.y == before.position.y);
}

/// The parent moved under a holder of its own: out of the tree it keeps its world pose (and
/// is looked at there), under the holder its local pose, so it moves.
void moveUnderAHolder(Engine& engine, Chain& c) {
    GameObject& holder = engine.createObject("Holder");
    holder.setLocalPosition({-1.0f, 6.0f});
    holder.setLocalEuler({0.0f, 0.0f, 50.0f});
    std::unique_ptr<GameObject> owned = c.grand->release(*c.parent);
    (void)owned->child(0)->position();
    holder.adopt(std::move(owned));
}

using Change = std::function<void(Engine&, Chain&)>;
const Change moveGrand = [](Engine&, Chain& c) { c.grand->setLocalPosition({7.0f, 1.0f}); };
const Change turnGrand = [](Engine&, Chain& c) { c.grand->setLocalEuler({0.0f, 0.0f, 75.0f}); };
const Change tipGrand = [](Engine&, Chain& c) { c.grand->setLocalEuler({25.0f, 0.0f, 20.0f}); };
const Change spinParent = [](Engine&, Chain& c) { c.parent->rotateLocal({0.0f, 0.0f, 15.0f}); };
const Change tipParent = [](Engine&, Chain& c) { c.parent->rotateLocal({10.0f, 0.0f, 0.0f}); };
const Change placeParent = [](Engine&, Chain& c) { c.parent->setPosition({-4.0f, 9.0f}); };
const Change turnParent = [](Engine&, Chain& c) { c.parent->setRotation(140.0f); };
// A move drops the kept poses of the object and of those below it only: the object placed
// and read again keeps its new pose, and a later move above it must still reach it.
const Change placeChildThenMoveGrand = [](Engine&, Chain& c) {
    c.child->setPose({2.0f, -1.0f}, 30.0f);
    (void)c.child->position();
    c.grand->setLocalPosition({7.0f, 1.0f});
};
// The parent read again after its move is kept, the child below it is not: the grand's turn
// must reach both.
const Change moveParentThenTurnGrand = [](Engine&, Chain& c) {
    c.parent->setLocalPosition({2.0f, 2.0f});
    (void)c.parent->position();
    c.grand->setLocalEuler({0.0f, 0.0f, 75.0f});
};
// A sibling of the parent moved and read between: the parent's and the child's poses are
// kept through it, and the grand's move still drops them.
const Change moveSiblingThenGrand = [](Engine&, Chain& c) {
    GameObject& sibling = c.grand->addChild("Sibling");
    (void)c.child->position();
    sibling.setLocalPosition({-3.0f, 1.0f});
    (void)sibling.position();
    c.grand->setLocalPosition({7.0f, 1.0f});
};

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPoseTest,
    ::testing::Values(PoseChange{"GrandMovedLocally", false, moveGrand},
                      PoseChange{"GrandTurnedByEuler", false, turnGrand},
                      PoseChange{"GrandTippedByEuler", false, tipGrand},
                      PoseChange{"ParentSpun", false, spinParent},
                      PoseChange{"ParentPlacedInTheWorld", false, placeParent},
                      PoseChange{"ParentTurnedInTheWorld", false, turnParent},
                      PoseChange{"ParentPlacedUnderATippedGrand", true, placeParent},
                      PoseChange{"ParentTippedUnderATippedGrand", true, tipParent},
                      PoseChange{"ParentMovedUnderAHolder", false, moveUnderAHolder},
                      PoseChange{"ChildPlacedThenGrandMoved", false, placeChildThenMoveGrand},
                      PoseChange{"ParentMovedThenGrandTurned", false, moveParentThenTurnGrand},
                      PoseChange{"SiblingMovedThenGrandMoved", false, moveSiblingThenGrand}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hr::test
