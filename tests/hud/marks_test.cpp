// Marks that show a state: the scheme in use, the quality chosen, a finished level, the
// reason for a fail, and a cut-scene caption that leaves with its scene.

#include <optional>

#include "hud/quality_mark.h"
#include "platform/vehicle/control_selector.h"
#include "tests/hud/hud_fixture.h"

namespace hr::test {
namespace {

using MarksTest = HudFixture;

TEST_F(MarksTest, OnlyTheSchemeInUseIsMarkedAndTheMarkFollowsAChange) {
    load();
    ControlSelector& selector = *object("Controls").getComponent<ControlSelector>();
    const char* buttons[] = {"Canvas/Schemes/Buttons", "Canvas/Schemes/Tilt", "Canvas/Schemes/Wheel"};
    for (int scheme : {0, 2, 1, 0}) {
        selector.setScheme(scheme);
        frames(1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown(std::string(buttons[i]) + "/Selected"), i == scheme) << "scheme " << scheme;
    }
}

TEST_F(MarksTest, ChoosingAQualityMovesTheMarkToItsButton) {
    load();
    // High holds until a choice; the Low mark was saved shown and is put right at start.
    object("Canvas/Qualities/High").getComponent<QualityMark>()->choose();
    frames(1);
    EXPECT_FALSE(shown("Canvas/Qualities/Low/Selected"));
    EXPECT_TRUE(shown("Canvas/Qualities/High/Selected"));
    object("Canvas/Qualities/Low").getComponent<QualityMark>()->choose();
    frames(1);
    EXPECT_TRUE(shown("Canvas/Qualities/Low/Selected"));
    EXPECT_FALSE(shown("Canvas/Qualities/High/Selected"));
    EXPECT_EQ(QualityMark::chosen(engine), 0);
    // The choice holds for the process: a fresh screen shows it too.
    load();
    EXPECT_TRUE(shown("Canvas/Qualities/Low/Selected"));
    object("Canvas/Qualities/High").getComponent<QualityMark>()->choose();
}

TEST_F(MarksTest, EachEngineKeepsItsOwnQualityChoice) {
    load();
    object("Canvas/Qualities/Low").getComponent<QualityMark>()->choose();
    // A second engine in the same process starts at High and does not see the first's choice.
    Engine other;
    app::installModules(other);
    std::string error;
    ASSERT_TRUE(other.setScenesDir(fixtureDir("hud"), error)) << error;
    ASSERT_TRUE(other.loadScene("Road"));
    other.runFrame(Engine::kFixedStep);
    EXPECT_EQ(QualityMark::chosen(other), 2);
    EXPECT_TRUE(other.activeScene()->find("Canvas/Qualities/High/Selected")->activeInScene());
    EXPECT_FALSE(other.activeScene()->find("Canvas/Qualities/Low/Selected")->activeInScene());
    // Its choice in turn leaves the first engine's alone.
    other.activeScene()->find("Canvas/Qualities/High")->getComponent<QualityMark>()->choose();
    EXPECT_EQ(QualityMark::chosen(engine), 0);
    frames(1);
    EXPECT_TRUE(shown("Canvas/Qualities/Low/Selected"));
}

TEST_F(MarksTest, TickShowsOnlyWhenTheLevelKeyHoldsOne) {
    struct Case {
        const char* what;
        std::optional<int> value;
        bool tick;
    };
    const Case cases[] = {{"never played", std::nullopt, false},
                          {"finished", 1, true},
                          {"an odd value", 2, false},
                          {"zero written", 0, false}};
    // One store through the cases, the first before any write; the screen reads it afresh.
    for (const Case& c : cases) {
        if (c.value) engine.store().setInt("DayLevel0", *c.value);
        load();
        EXPECT_EQ(shown("Canvas/Levels/Level1/Tick"), c.tick) << c.what;
    }
}

TEST_F(MarksTest, FailReasonIsSetByTheTruckAndNotByOtherThings) {
    load();
    GameObject& water = object("Water");
    GameObject& other = engine.activeScene()->root().addChild("Traffic");
    for (const auto& c : water.components()) c->onTriggerEnter(other);
    EXPECT_EQ(text("Canvas/Panel/Body"), "The truck left the road.");
    for (const auto& c : water.components()) c->onTriggerEnter(object("Truck"));
    EXPECT_EQ(text("Canvas/Panel/Body"), "You drove into the water");
}

TEST_F(MarksTest, CaptionLeavesAfterItsTimeOrWithTheNextScene) {
    load();
    // Shown, it stays for its 2 s (120 frames) and no longer.
    object("Canvas/Caption").setActive(true);
    frames(119);
    EXPECT_TRUE(shown("Canvas/Caption"));
    frames(2);
    EXPECT_FALSE(shown("Canvas/Caption"));
    // Shown again it starts afresh; the panel of what comes next ends it at once.
    object("Canvas/Caption").setActive(true);
    frames(60);
    EXPECT_TRUE(shown("Canvas/Caption"));
    object("Canvas/Panel").setActive(true);
    frames(1);
    EXPECT_FALSE(shown("Canvas/Caption"));
}

}  // namespace
}  // namespace hr::test
