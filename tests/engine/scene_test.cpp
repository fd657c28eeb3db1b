// Scenes: start in file order, loads that take effect as soon as the asking call returns,
// objects kept across loads, deferred destroys.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/registry.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

class SceneTest : public EngineFixture {};

// Counts exact matches, so a start that ran twice shows as 2, which a plain presence check would
// miss.
int countOf(const std::vector<std::string>& events, const std::string& e) {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

TEST_F(SceneTest, FieldsResolveAndStartsRunOnce) {
    ASSERT_TRUE(engine.loadScene("Field"));
    auto* probe = engine.activeScene()->find("Controller")->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->target, engine.activeScene()->find("Truck"));
    // The third entry is null yet still counted, so the size stays 3 and an index keeps its
    // meaning.
    ASSERT_EQ(probe->table.size(), 3u);
    EXPECT_EQ(probe->table[1], engine.activeScene()->find("Marker1"));
    EXPECT_EQ(probe->table[2], nullptr);
    frames(3);
    EXPECT_EQ(countOf(events(), "field:start"), 1);
    EXPECT_EQ(countOf(events(), "field:update"), 3);
}

TEST_F(SceneTest, WorldPoseFollowsTheParent) {
    ASSERT_TRUE(engine.loadScene("Field"));
    GameObject* truck = engine.activeScene()->find("Truck");
    GameObject* cab = truck->find("Cab");
    // These numbers fit a truck at (1, 2) with the cab one unit above it. A quarter turn takes the
    // offset (0, 1) to (-1, 0), which moves the cab from (1, 3) to (0, 2).
    EXPECT_FLOAT_EQ(cab->position().x, 1.0f);
    EXPECT_FLOAT_EQ(cab->position().y, 3.0f);
    truck->setRotation(90.0f);
    EXPECT_NEAR(cab->position().x, 0.0f, 1e-5);
    EXPECT_NEAR(cab->position().y, 2.0f, 1e-5);
    // setPosition takes a world position while the truck is still turned, so the offset has to be
    // worked back through the parent's rotation: (5, 5) less (1, 2) is (4, 3), or (3, -4) in the
    // truck's own axes.
    cab->setPosition({5.0f, 5.0f});
    EXPECT_NEAR(cab->position().x, 5.0f, 1e-5);
    EXPECT_NEAR(cab->position().y, 5.0f, 1e-5);
}

TEST_F(SceneTest, NothingOfTheOldSceneRunsAfterALoadAskedInAFrameStep) {
    ASSERT_TRUE(engine.loadScene("Field"));
    GameObject* controller = engine.activeScene()->find("Controller");
    auto& asks = controller->addComponent<Probe>();
    asks.label = "asks";
    // This probe must come later in the update order than the one that asks. Were it updated
    // first, it would log before the load and the check below would fail.
    auto& after = engine.activeScene()->find("Truck")->addComponent<Probe>();
    after.label = "after";
    std::vector<std::string> steps;
    asks.loadOnUpdate = "Menu";
    // One frame has to cover the load and the new scene's start. The two probes belong to the
    // replaced scene, so from here the test reads the log and not them.
    frames(1);
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
    EXPECT_TRUE(engine.module<ProbeLog>().has("asks:update"));
    EXPECT_FALSE(engine.module<ProbeLog>().has("after:update")) << "an old object ran after the load";
    EXPECT_TRUE(engine.module<ProbeLog>().has("menu:start"));
}

TEST_F(SceneTest, ALoadAskedByAButtonHappensWhenTheOperationReturns) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    auto* probe = engine.activeScene()->find("Controller")->getComponent<Probe>();
    engine.dispatch([&] {
        probe->go(1);
        // The probe belongs to Menu and its method is still on the stack here, so swapping the
        // scene inside the call would pull the object from under it.
        EXPECT_EQ(engine.activeScene()->name(), "Menu") << "the load must wait for the operation";
    });
    EXPECT_EQ(engine.activeScene()->name(), "Field");
}

TEST_F(SceneTest, ABindingThatLoadsASceneIsTheLastOfItsTap) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    const Vec2 at{120, 60};  // GoThenPing: [Controller.go 2, Controller.sequence]
    engine.input().queue({InputEvent::Type::PointerDown, at, 0, {}});
    engine.input().queue({InputEvent::Type::PointerUp, at, 0, {}});
    frames(1);
    EXPECT_EQ(engine.activeScene()->name(), "Field");
    // Shows that the tap reached the button. Without this, the missing second binding could just
    // mean a tap that hit nothing.
    EXPECT_TRUE(engine.module<ProbeLog>().has("menu:go 2"));
    EXPECT_FALSE(engine.module<ProbeLog>().has("menu:seq 0")) << "a binding ran after the scene load";
}

TEST_F(SceneTest, AButtonDestroyedWhileHeldIsForgotten) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    GameObject* open = engine.activeScene()->find("Canvas/OpenButton");
    const Vec2 at{120, 660};
    engine.input().queue({InputEvent::Type::PointerDown, at, 0, {}});
    // This frame delivers the press, so the button is the held one when it is destroyed. The
    // release then arrives after the object has been freed and must not reach it.
    frames(1);
    engine.destroy(*open);
    frames(1);  // freed at the end of this frame, with the pointer still down
    engine.input().queue({InputEvent::Type::PointerUp, at, 0, {}});
    frames(1);
    EXPECT_FALSE(engine.module<ProbeLog>().has("menu:ping"));
}

TEST_F(SceneTest, MissingSceneLeavesTheCurrentOne) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndReloadUsesTheBuildIndex) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    GameObject& kept = engine.createObject("Kept");
    auto& probe = kept.addComponent<Probe>();
    probe.label = "kept";
    // Puts the object under the persistent root, as the last check shows, so the reference stays
    // usable through both loads.
    engine.keepAcrossLoads(kept);
    engine.loadScene("Field");
    engine.reloadActiveScene();
    EXPECT_EQ(engine.activeScene()->name(), "Field");
    EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
    frames(2);
    // Exactly two updates for two frames: neither the load nor the reload ran the object an extra
    // time or registered it twice.
    EXPECT_EQ(countOf(events(), "kept:update"), 2);
    EXPECT_EQ(&engine.persistentRoot(), kept.parent());
}

TEST_F(SceneTest, DestroyedObjectIsGoneAtOnceAndFreedAtTheFrameEnd) {
    ASSERT_TRUE(engine.loadScene("Field"));
    GameObject* truck = engine.activeScene()->find("Truck");
    GameObject* cab = truck->child(0);
    // Child first, then its parent, in one frame: the cab is due for freeing both by itself and as
    // part of the truck, and must be freed once.
    engine.destroy(*cab);
    engine.destroy(*truck);
    // The pointer may still be used because freeing waits for the frame's end. After the next
    // frame it must not be.
    EXPECT_FALSE(truck->activeInScene());
    EXPECT_EQ(engine.activeScene()->find("Truck"), nullptr);
    frames(1);
    EXPECT_EQ(engine.activeScene()->root().childCount(), 3u);
}

TEST_F(SceneTest, HiddenObjectStartsWhenFirstShown) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    GameObject* panel = engine.activeScene()->find("Canvas/Panel");
    auto& probe = panel->addComponent<Probe>();
    probe.label = "panel";
    // Two frames rather than one, to show that the start waits for the panel to be shown and is
    // not merely a frame late.
    frames(2);
    EXPECT_FALSE(engine.module<ProbeLog>().has("panel:start"));
    panel->setActive(true);
    frames(1);
    EXPECT_EQ(countOf(events(), "panel:start"), 1);
}

}  // namespace
}  // namespace hr::test
