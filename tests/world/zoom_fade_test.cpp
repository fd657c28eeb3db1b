// The fading cloud layer: the share of alpha it keeps at each view size, and a layer of two
// clouds (one nested) seen through the driving camera, a close-up camera and none.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/shape.h"
#include "world/zoom_fade.h"

namespace hr::test {
namespace {

TEST(ZoomFadeShare, FromNoneAtGoneAtToAllAtFullAt) {
    struct Case {
        float viewSize, goneAt, fullAt, share;
    };
    const Case cases[] = {
        {46, 32, 40, 1.0f},                                            // the driving camera: clouds as drawn
        {40, 32, 40, 1.0f},                                            // at fullAt
        {36, 32, 40, 0.5f},                                            // halfway
        {33, 32, 40, 0.125f},                                          // just above goneAt
        {32, 32, 40, 0.0f},                                            // at goneAt
        {24, 32, 40, 0.0f},                                            // a cut-scene close-up
        {0, 32, 40, 0.0f},    {1000, 32, 40, 1.0f}, {5, 0, 10, 0.5f},  // fading from no view at all
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(zoomFadeShare(c.viewSize, c.goneAt, c.fullAt), c.share)
            << c.viewSize << " between " << c.goneAt << " and " << c.fullAt;
}

TEST(ZoomFadeShare, LimitsNotInOrderGiveAllOrNothing) {
    EXPECT_FLOAT_EQ(zoomFadeShare(30, 40, 40), 0.0f);
    EXPECT_FLOAT_EQ(zoomFadeShare(40, 40, 40), 1.0f);
    EXPECT_FLOAT_EQ(zoomFadeShare(50, 40, 30), 1.0f);
}

TEST(ZoomFadeFields, NegativeOrUnorderedLimitsAreNamed) {
    ZoomFade fade;
    fade.goneAt = 32;
    fade.fullAt = 40;
    EXPECT_EQ(fade.validate(), "");
    fade.fullAt = 32;
    EXPECT_NE(fade.validate().find("fullAt above goneAt"), std::string::npos);
    fade.goneAt = -1;
    EXPECT_NE(fade.validate().find("goneAt of 0 or more"), std::string::npos);
}

class ZoomFadeLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        app::installModules(engine);
        GameObject& drive = engine.createObject("MainCamera");
        driving = &drive.addComponent<Camera>();
        driving->viewSize = 46;
        GameObject& close = engine.createObject("CutCam");
        closeUp = &close.addComponent<Camera>();
        closeUp->viewSize = 24;
        closeUp->depth = 1;
        closeUp->setEnabled(false);

        GameObject& layer = engine.createObject("Clouds");
        GameObject& first = layer.addChild("Cloud0");
        cloud = &first.addComponent<Shape>();
        cloud->color = {255, 255, 255, 0x70};
        cloud->color2 = {255, 255, 255, 0x00};
        GameObject& nested = first.addChild("Cloud1");
        puff = &nested.addComponent<Shape>();
        puff->color = {250, 250, 250, 200};
        puff->outline = {0, 0, 0, 100};
        fade = &layer.addComponent<ZoomFade>();
        fade->goneAt = 30;
        fade->fullAt = 40;
    }
    void frame() { engine.runFrame(Engine::kFixedStep); }
    Engine engine;
    Camera* driving = nullptr;
    Camera* closeUp = nullptr;
    Shape* cloud = nullptr;
    Shape* puff = nullptr;
    ZoomFade* fade = nullptr;
};

TEST_F(ZoomFadeLayer, FollowsTheCameraInUseAndComesBackWhole) {
    frame();
    EXPECT_EQ(cloud->color.a, 0x70);
    EXPECT_EQ(puff->color.a, 200);
    EXPECT_EQ(puff->outline.a, 100);

    closeUp->setEnabled(true);  // a cut-scene starts
    frame();
    EXPECT_EQ(cloud->color.a, 0);
    EXPECT_EQ(puff->color.a, 0);
    EXPECT_EQ(puff->outline.a, 0);
    EXPECT_EQ(puff->color.r, 250);  // only the alpha fades

    closeUp->viewSize = 35;  // halfway between goneAt and fullAt
    frame();
    EXPECT_EQ(cloud->color.a, 0x38);
    EXPECT_EQ(puff->color.a, 100);
    EXPECT_EQ(puff->outline.a, 50);

    closeUp->setEnabled(false);  // back to driving: every shape as drawn, none worn down
    frame();
    EXPECT_EQ(cloud->color.a, 0x70);
    EXPECT_EQ(cloud->color2.a, 0);
    EXPECT_EQ(puff->color.a, 200);
    EXPECT_EQ(puff->outline.a, 100);

    driving->setEnabled(false);  // no camera at all: the layer keeps its own alpha
    frame();
    EXPECT_EQ(cloud->color.a, 0x70);
}

TEST_F(ZoomFadeLayer, AtAnUnchangedViewAShapeWrittenOverIsFadedAgainAndAChangeOfViewIsSeen) {
    closeUp->setEnabled(true);
    closeUp->viewSize = 35;
    frame();
    frame();
    EXPECT_EQ(cloud->color.a, 0x38);
    cloud->color = {10, 20, 30, 0xff};  // written over between frames, the view the same
    puff->outline.a = 7;
    frame();
    EXPECT_EQ(cloud->color.r, 255);
    EXPECT_EQ(cloud->color.a, 0x38);
    EXPECT_EQ(puff->outline.a, 50);

    struct Step {
        float viewSize;
        std::uint8_t cloudAlpha, puffAlpha;
    };
    // Each view size held for two frames, some of them close to the one before.
    for (const Step& s : {Step{36, 0x43, 120}, Step{36.0001f, 0x43, 120}, Step{30, 0, 0}, Step{45, 0x70, 200},
                          Step{35, 0x38, 100}}) {
        closeUp->viewSize = s.viewSize;
        for (int f = 0; f < 2; ++f) {
            frame();
            SCOPED_TRACE(s.viewSize);
            EXPECT_EQ(cloud->color.a, s.cloudAlpha);
            EXPECT_EQ(puff->color.a, s.puffAlpha);
        }
    }
}

}  // namespace
}  // namespace hr::test
