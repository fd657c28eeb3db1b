// The objects destroyed in a frame are freed, and get their onDestroy, in the order their
// destroys were asked for: never by where they happen to sit in memory, so that bodies leave
// the physics world in the same order in every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// Writes its object's name into `notes` when it is destroyed. The notes are shared, so that
/// they outlive an engine that frees the objects left at its end.
struct DestroyNote : Component {
    std::shared_ptr<std::vector<std::string>> notes;
    void onDestroy() override { notes->push_back(gameObject().name()); }
};

class DestroyOrderTest : public EngineFixture {
  protected:
    /// A new top object named `name` (or a child of `parent`) that notes its destroy.
    GameObject& make(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = parent != nullptr ? parent->addChild(name) : engine.createObject(name);
        o.addComponent<DestroyNote>().notes = notes;
        objects[name] = &o;
        return o;
    }

    std::shared_ptr<std::vector<std::string>> notes = std::make_shared<std::vector<std::string>>();
    std::map<std::string, GameObject*> objects;
};

TEST_F(DestroyOrderTest, EveryOrderOfDestroysIsTheOrderOfTheirOnDestroy) {
    // Every order of four objects: at most one of them can be the order of their addresses.
    std::vector<int> order{0, 1, 2, 3};
    do {
        std::vector<GameObject*> made;
        for (int i = 0; i < 4; ++i) made.push_back(&make("o" + std::to_string(i)));
        std::vector<std::string> asked;
        for (int i : order) {
            asked.push_back(made[static_cast<std::size_t>(i)]->name());
            engine.destroy(*made[static_cast<std::size_t>(i)]);
        }
        SCOPED_TRACE(::testing::PrintToString(asked));
        notes->clear();
        frames(1);
        EXPECT_EQ(*notes, asked);
    } while (std::next_permutation(order.begin(), order.end()));
}

struct DestroyCase {
    const char* name;
    /// Objects destroyed, in this order, before one frame; "A" has the children "a1" and "a2".
    std::vector<std::string> destroys;
    /// The onDestroy calls of that frame's end, in order.
    std::vector<std::string> expected;
};

void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyCaseTest : public DestroyOrderTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyCaseTest, FreesEachDestroyedTreeOnceInTheOrderAsked) {
    const DestroyCase& c = GetParam();
    GameObject& a = make("A");
    make("a1", &a);
    make("a2", &a);
    make("B");
    make("C");
    for (const std::string& name : c.destroys) engine.destroy(*objects.at(name));
    frames(1);
    EXPECT_EQ(*notes, c.expected);
    notes->clear();
    frames(1);
    EXPECT_TRUE(notes->empty()) << "each object is freed once";
}

INSTANTIATE_TEST_SUITE_P(
    Trees, DestroyCaseTest,
    ::testing::Values(
        DestroyCase{"ParentGoesWithItsChildrenDepthFirst", {"C", "A", "B"}, {"C", "A", "a1", "a2", "B"}},
        DestroyCase{"AChildAskedBeforeItsParentTakesTheParentAtItsTurn",
                    {"C", "a2", "B", "A"},
                    {"C", "A", "a1", "a2", "B"}},
        DestroyCase{"AChildAskedAfterItsParentIsAlreadyGone", {"B", "A", "a1"}, {"B", "A", "a1", "a2"}},
        DestroyCase{"ASecondDestroyOfOneObjectIsIgnored", {"B", "C", "B"}, {"B", "C"}},
        DestroyCase{"ChildrenOfAKeptParentGoEachAtItsTurn", {"a2", "C", "a1"}, {"a2", "C", "a1"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hr::test
