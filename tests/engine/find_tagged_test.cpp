#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

// A mission scene holds one truck per vehicle, all tagged alike, and only the selected one
// is shown: the lookup must give the shown one, wherever it sits.
TEST_F(EngineFixture, FindActiveTaggedSkipsHiddenObjectsAndReachesKeptOnes) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_EQ(engine.findActiveTagged("Player"), nullptr);
    GameObject& hidden = engine.createObject("Truck0");
    hidden.setTag("Player");
    hidden.setActive(false);
    GameObject& parent = engine.createObject("Trucks");
    GameObject& shown = parent.addChild("Truck1");
    shown.setTag("Player");
    EXPECT_EQ(engine.findActiveTagged("Player"), &shown);
    parent.setActive(false);
    EXPECT_EQ(engine.findActiveTagged("Player"), nullptr) << "a hidden parent hides the truck";

    GameObject& kept = engine.createObject("KeptTruck");
    kept.setTag("Player");
    engine.keepAcrossLoads(kept);
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_EQ(engine.findActiveTagged("Player"), &kept);
    EXPECT_EQ(engine.findActiveTagged("player"), nullptr) << "tags are matched exactly";
}

// An answer of the lookup is kept while the tree is unchanged: every change to the tree after
// a lookup that makes another object the first shown one is seen by the next lookup.
struct TaggedTree {
    GameObject* early;   // untagged, first in the scene
    GameObject* hidden;  // tagged, hidden, before the found one
    GameObject* holder;
    GameObject* found;  // tagged, under holder
    GameObject* group;
    GameObject* later;  // tagged, under group, after the found one
};

TaggedTree makeTaggedTree(Engine& engine) {
    TaggedTree t{};
    t.early = &engine.createObject("Early");
    t.hidden = &engine.createObject("Hidden");
    t.hidden->setTag("Player");
    t.hidden->setActive(false);
    t.holder = &engine.createObject("Holder");
    t.found = &t.holder->addChild("Found");
    t.found->setTag("Player");
    t.group = &engine.createObject("Group");
    t.later = &t.group->addChild("Later");
    t.later->setTag("Player");
    return t;
}

TEST_F(EngineFixture, FindActiveTaggedSeesEveryChangeOfTheTreeAfterALookup) {
    struct Case {
        const char* what;
        std::function<void(Engine&, TaggedTree&)> change;
        GameObject* TaggedTree::*want;  // null: nothing found
    };
    const Case cases[] = {
        {"the found one hidden", [](Engine&, TaggedTree& t) { t.found->setActive(false); },
         &TaggedTree::later},
        {"its holder hidden", [](Engine&, TaggedTree& t) { t.holder->setActive(false); }, &TaggedTree::later},
        {"an earlier one shown", [](Engine&, TaggedTree& t) { t.hidden->setActive(true); },
         &TaggedTree::hidden},
        {"an earlier one tagged", [](Engine&, TaggedTree& t) { t.early->setTag("Player"); },
         &TaggedTree::early},
        {"the found one retagged", [](Engine&, TaggedTree& t) { t.found->setTag("Cargo"); },
         &TaggedTree::later},
        {"the found one destroyed", [](Engine& e, TaggedTree& t) { e.destroy(*t.found); },
         &TaggedTree::later},
        {"the found one destroyed and freed",
         [](Engine& e, TaggedTree& t) {
             e.destroy(*t.holder);
             e.runFrame(Engine::kFixedStep);
         },
         &TaggedTree::later},
        {"the found one moved after the later one",
         [](Engine&, TaggedTree& t) { t.group->adopt(t.holder->release(*t.found)); }, &TaggedTree::later},
        {"the later one moved before it",
         [](Engine&, TaggedTree& t) { t.early->adopt(t.group->release(*t.later)); }, &TaggedTree::later},
        {"every one hidden",
         [](Engine&, TaggedTree& t) { t.holder->setActive(false), t.group->setActive(false); }, nullptr},
        {"other tags looked up in between, nothing changed",
         [](Engine& e, TaggedTree&) {
             for (const char* tag : {"Cargo", "Load", "bay", "fail", "Cargo", "choki"})
                 EXPECT_EQ(e.findActiveTagged(tag), nullptr) << tag;
         },
         &TaggedTree::found},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.loadScene("Menu"));
        TaggedTree t = makeTaggedTree(engine);
        ASSERT_EQ(engine.findActiveTagged("Player"), t.found) << c.what;
        ASSERT_EQ(engine.findActiveTagged("Player"), t.found) << c.what;
        c.change(engine, t);
        EXPECT_EQ(engine.findActiveTagged("Player"), c.want != nullptr ? t.*c.want : nullptr) << c.what;
    }
    // A scene load: none of the old objects is found.
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_EQ(engine.findActiveTagged("Player"), nullptr);
}

}  // namespace
}  // namespace hr::test
