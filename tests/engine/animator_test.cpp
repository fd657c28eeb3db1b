#include <gtest/gtest.h>

#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "tests/support/kits_fixture.h"

namespace hr::test {
namespace {

class AnimatorTest : public KitsFixture {
  protected:
    Animator& gate() { return *object("Gate").getComponent<Animator>(); }
    Animator& lift() { return *object("Lift").getComponent<Animator>(); }
};

TEST_F(AnimatorTest, GateSwingsOpenWhenItsParameterTurnsTrueAndClosesWhenFalse) {
    frames(1);
    EXPECT_EQ(object("Gate").rotation(), 0.0f);
    gate().setBool("gate", true);
    EXPECT_TRUE(gate().getBool("gate"));
    frames(30);
    EXPECT_NEAR(object("Gate").rotation(), 45.0f, 2.0f);
    frames(40);
    EXPECT_EQ(object("Gate").rotation(), 90.0f);
    // Flipped mid-way back, it turns back from where it is.
    gate().setBool("gate", false);
    frames(15);
    EXPECT_NEAR(object("Gate").rotation(), 67.5f, 2.0f);
    frames(60);
    EXPECT_EQ(object("Gate").rotation(), 0.0f);
}

TEST_F(AnimatorTest, ClipPlaysOnlyOnceEnabledAndStopsAtItsEnd) {
    frames(60);
    EXPECT_EQ(object("Lift").position(), (Vec2{120.0f, 60.0f}));
    lift().setEnabled(true);
    frames(60);
    EXPECT_NEAR(object("Lift").position().y, 62.0f, 0.1f);
    frames(120);
    EXPECT_EQ(object("Lift").position(), (Vec2{120.0f, 64.0f}));
}

TEST_F(AnimatorTest, EnablingAgainPlaysTheClipFromItsStart) {
    lift().setEnabled(true);
    frames(150);
    EXPECT_EQ(object("Lift").position(), (Vec2{120.0f, 64.0f}));
    lift().setEnabled(false);
    frames(10);
    lift().setEnabled(true);
    EXPECT_EQ(object("Lift").position(), (Vec2{120.0f, 60.0f}));
    frames(60);
    EXPECT_NEAR(object("Lift").position().y, 62.0f, 0.1f);
    // Enabling one that is already on goes on where it is.
    lift().setEnabled(true);
    EXPECT_NEAR(object("Lift").position().y, 62.0f, 0.1f);
}

TEST_F(AnimatorTest, ALoopingClipStartsOverFromItsFirstKeyframe) {
    // Right along the first second, then up along the second; round again from the start.
    GameObject& mover = engine.createObject("Mover");
    Animator& a = mover.addComponent<Animator>();
    a.loop = true;
    a.clip = {{0.0f, {Vec2{0, 0}, {}, {}}}, {1.0f, {Vec2{10, 0}, {}, {}}}, {2.0f, {Vec2{10, 10}, {}, {}}}};
    struct Case {
        int frames;  ///< more frames of 1/60 s from the last case
        Vec2 at;
    };
    for (const Case& c :
         std::initializer_list<Case>{{30, {5, 0}}, {60, {10, 5}}, {60, {5, 0}}, {60, {10, 5}}}) {
        frames(c.frames);
        EXPECT_NEAR(mover.position().x, c.at.x, 0.4f);
        EXPECT_NEAR(mover.position().y, c.at.y, 0.4f);
    }
    // Stopped and enabled again, it begins at the start, not where it was.
    a.setEnabled(false);
    a.setEnabled(true);
    EXPECT_EQ(mover.position(), (Vec2{0, 0}));
    frames(30);
    EXPECT_NEAR(mover.position().x, 5.0f, 0.4f);
    EXPECT_NEAR(mover.position().y, 0.0f, 0.4f);
}

TEST_F(AnimatorTest, APoseSwitchFollowsItsParameterWhereverItStandsInTheList) {
    // Parameters added in front of the one a switch reads, after it was first read.
    frames(1);
    gate().setBool("gate", true);
    frames(80);
    EXPECT_EQ(object("Gate").rotation(), 90.0f);
    gate().parameters.insert(gate().parameters.begin(), {AnimParam{"other", true}, AnimParam{"more", true}});
    gate().setBool("gate", false);
    frames(80);
    EXPECT_EQ(object("Gate").rotation(), 0.0f);
}

TEST_F(AnimatorTest, ClipStandsStillWhileTheTimeScaleIsZero) {
    lift().setEnabled(true);
    engine.setTimeScale(0.0);
    frames(60);
    EXPECT_EQ(object("Lift").position(), (Vec2{120.0f, 60.0f}));
}

TEST_F(AnimatorTest, DeepestEnabledCameraIsActiveAndTheMainOneFollowsTheTruck) {
    frames(1);
    EXPECT_EQ(activeCamera(engine), object("MainCamera").getComponent<Camera>());
    truck().setPosition({5.0f, 7.0f});
    frames(1);
    EXPECT_EQ(object("MainCamera").position(), (Vec2{5.0f, 7.0f}));
    object("EndCamera").getComponent<Camera>()->setEnabled(true);
    EXPECT_EQ(activeCamera(engine), object("EndCamera").getComponent<Camera>());
    object("EndCamera").setActive(false);
    EXPECT_EQ(activeCamera(engine), object("MainCamera").getComponent<Camera>());
}

}  // namespace
}  // namespace hr::test
