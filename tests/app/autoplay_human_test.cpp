// The bot that plays like a person: what it sees of the road (only the part in the camera's
// view, tests/fixtures/human_eyes), its delay before acting, the taps and holds of its hands,
// and the table it prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay_human.h"
#include "app/autoplay_human_senses.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"

namespace hr::test {
namespace {

// ---- the eyes

struct Look {
    const char* name;
    Vec2 truckAt;
    bool roadSeen;
    float firstAlong, lastAlong;  ///< the stretch of road in view, metres along it
    float arrowHeading;           ///< degrees
};

class HumanEyesTest : public testing::TestWithParam<Look> {
  protected:
    void SetUp() override {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/fixtures/human_eyes", error))
            << error;
        engine.setStore(Store::open(":memory:", error));
        ASSERT_TRUE(engine.loadScene("Eyes"));
        engine.runFrame(Engine::kFixedStep);
    }
    GameObject& truck() { return *engine.findActiveTagged("Player"); }

    Engine engine;
};

TEST_P(HumanEyesTest, SeesTheRoadOnlyInsideTheView) {
    const Look& want = GetParam();
    truck().setPosition(want.truckAt);
    engine.runFrame(Engine::kFixedStep);
    engine.runFrame(Engine::kFixedStep);
    app::HumanEyes eyes(engine);
    const app::Sight sight = eyes.look();
    ASSERT_TRUE(sight.view);
    EXPECT_NEAR(sight.view->halfHeight, 10.0f, 1e-3f);
    EXPECT_NEAR(sight.view->halfWidth, 10.0f * 1280.0f / 720.0f, 1e-3f);
    ASSERT_TRUE(sight.truckSeen);
    EXPECT_NEAR((sight.truckAt - want.truckAt).length(), 0.0f, 1e-3f);

    ASSERT_EQ(!sight.road.empty(), want.roadSeen);
    for (const app::Sight::RoadPoint& p : sight.road)
        EXPECT_TRUE(sight.view->contains(p.at)) << p.at.x << "," << p.at.y << " is off the screen";
    if (want.roadSeen) {
        // As far as the view's edge and no farther: two metres between the points looked at.
        EXPECT_NEAR(sight.road.front().along, want.firstAlong, 2.01f);
        EXPECT_NEAR(sight.road.back().along, want.lastAlong, 2.01f);
        for (std::size_t i = 1; i < sight.road.size(); ++i)
            EXPECT_GT(sight.road[i].along, sight.road[i - 1].along) << "out of the road's order";
    }
    ASSERT_TRUE(sight.arrowHeading);
    EXPECT_NEAR(signedDegrees(*sight.arrowHeading - want.arrowHeading), 0.0f, 1.5f);
    EXPECT_EQ(sight.objective, "Drive to the loading bay");
}

INSTANTIATE_TEST_SUITE_P(
    Views, HumanEyesTest,
    testing::Values(
        // The road's start: 17.8 m of it east, the rest beyond the view's right edge.
        Look{"AtTheStart", {0.0f, 0.0f}, true, 0.0f, 17.8f, 43.5f},
        // Half way up the north leg: 10 m each way, the corner out of sight.
        Look{"OnTheNorthLeg", {100.0f, 50.0f}, true, 140.0f, 160.0f, 90.0f},
        // Off the road in a field: nothing of it shows, the arrow still points to the bay.
        Look{"InAField", {50.0f, 60.0f}, false, 0.0f, 0.0f, 35.0f},
        // Near the end: the road's last point, and the arrow over the bay on screen.
        Look{"NearTheBay", {100.0f, 88.0f}, true, 178.0f, 200.0f, 90.0f}),
    [](const testing::TestParamInfo<Look>& row) { return std::string(row.param.name); });

TEST_F(HumanEyesTest, ArrowOverAStopOnScreenMarksTheStop) {
    truck().setPosition({100.0f, 88.0f});
    engine.runFrame(Engine::kFixedStep);
    engine.runFrame(Engine::kFixedStep);
    app::HumanEyes eyes(engine);
    const app::Sight sight = eyes.look();
    ASSERT_TRUE(sight.stopSeen);
    // The arrow hovers just above the bay at (100, 95).
    EXPECT_NEAR(sight.stopSeen->x, 100.0f, 0.5f);
    EXPECT_GT(sight.stopSeen->y, 95.0f);
    EXPECT_LT(sight.stopSeen->y, 98.0f + 2.0f);
}

TEST(HumanStreetEyesTest, SeesTheStreetsInViewAndNotTheWayNothingDraws) {
    // The city's laid-out way is not drawn: the person sees the streets and the arrow, which
    // stands over the corner ahead pointing north, into the street to take.
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(std::string(HAULROAD_TEST_DIR) + "/fixtures/human_eyes", error)) << error;
    engine.setStore(Store::open(":memory:", error));
    ASSERT_TRUE(engine.loadScene("Streets"));
    engine.runFrame(Engine::kFixedStep);
    engine.runFrame(Engine::kFixedStep);
    app::HumanEyes eyes(engine);
    const app::Sight sight = eyes.look();
    ASSERT_TRUE(sight.truckSeen);
    EXPECT_TRUE(sight.road.empty()) << "saw the way that nothing draws";
    // Both strips, as far as the view (35.6 m wide, 20 m high round the truck at (40, 0));
    // the white line on the asphalt is no street.
    ASSERT_EQ(sight.streets.size(), 2u);
    EXPECT_NEAR(sight.streets[0].a.x, 40.0f - 17.78f, 0.05f);
    EXPECT_NEAR(sight.streets[0].b.x, 40.0f + 17.78f, 0.05f);
    EXPECT_NEAR(sight.streets[0].width, 11.0f, 1e-3f);
    EXPECT_NEAR(sight.streets[1].a.y, -10.0f, 0.05f);
    EXPECT_NEAR(sight.streets[1].b.y, 10.0f, 0.05f);
    ASSERT_TRUE(sight.arrowHeading);
    EXPECT_NEAR(*sight.arrowHeading, 90.0f, 0.5f);
    ASSERT_TRUE(sight.arrowAt);
    EXPECT_NEAR(sight.arrowAt->x, 50.0f, 0.5f);
    EXPECT_NEAR(sight.arrowAt->y, 7.0f, 0.5f);
}

// ---- the delay

TEST(HumanReaction, ActsOnWhatItSawOnlyAfterTheDelay) {
    app::Reaction<int> reaction;
    EXPECT_FALSE(reaction.act(0));
    reaction.see(0, 1, 15);
    for (long frame = 0; frame < 15; ++frame) EXPECT_FALSE(reaction.act(frame)) << "acted at frame " << frame;
    EXPECT_EQ(reaction.act(15), 1);
    // A change seen later is acted on its own delay later; the old wish holds till then.
    reaction.see(20, 2, 15);
    EXPECT_EQ(reaction.act(34), 1);
    EXPECT_EQ(reaction.act(35), 2);
}

TEST(HumanReaction, AShorterDelayDoesNotOvertakeWhatWasSeenBefore) {
    app::Reaction<int> reaction;
    reaction.see(0, 1, 17);
    reaction.see(1, 2, 13);  // due at 14, but 1 is due only at 17
    EXPECT_FALSE(reaction.act(14));
    EXPECT_EQ(reaction.act(17), 2);
    reaction.forget();
    EXPECT_FALSE(reaction.act(100));
}

TEST(HumanReaction, TheSeedSetsADelayOfAboutAQuarterSecond) {
    // No engine objects are needed to know the delay: a body without a scene.
    Engine engine;
    app::BotScreen screen(engine);
    app::ControlActuator controls(screen, 0);
    app::HumanRoadDriver driver(screen, controls, 0);
    std::vector<int> delays;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        driver.restart(seed);
        delays.push_back(driver.delayFrames());
        EXPECT_GE(driver.delayFrames(), 12) << "seed " << seed;
        EXPECT_LE(driver.delayFrames(), 18) << "seed " << seed;
    }
    EXPECT_GT(*std::max_element(delays.begin(), delays.end()),
              *std::min_element(delays.begin(), delays.end()))
        << "every seed gave the same delay";
    driver.restart(7);
    const int again = driver.delayFrames();
    driver.restart(7);
    EXPECT_EQ(driver.delayFrames(), again);
}

// ---- the hands

/// The steering the hands give for `frames` frames of one wish.
std::vector<float> steering(int scheme, std::uint64_t seed, float steer, int frames) {
    app::HumanDice dice(seed);
    app::HumanHands hands(scheme, dice);
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) out.push_back(hands.move({steer, 1.0f}).steer);
    return out;
}

/// The lengths of the runs of equal values.
std::vector<int> runs(const std::vector<float>& values) {
    std::vector<int> lengths;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (i == 0 || values[i] != values[i - 1])
            lengths.push_back(1);
        else
            ++lengths.back();
    return lengths;
}

struct ButtonWish {
    const char* name;
    float steer;
    float leastPressed, mostPressed;  ///< the share of frames the button is held
};

class HumanButtonsTest : public testing::TestWithParam<ButtonWish> {};

TEST_P(HumanButtonsTest, PressesWholeButtonsInTapsAndHolds) {
    const ButtonWish& want = GetParam();
    const std::vector<float> out = steering(0, 3, want.steer, 600);
    int pressed = 0;
    for (float s : out) {
        EXPECT_TRUE(s == 0.0f || s == 1.0f || s == -1.0f) << "a button half pressed: " << s;
        if (s != 0.0f) {
            ++pressed;
            EXPECT_EQ(s > 0.0f, want.steer > 0.0f) << "the other button";
        }
    }
    const float share = static_cast<float>(pressed) / static_cast<float>(out.size());
    EXPECT_GE(share, want.leastPressed);
    EXPECT_LE(share, want.mostPressed);
    const std::vector<int> lengths = runs(out);
    // Every press and every let-go but the last lasts as long as a finger needs.
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i)
        EXPECT_GE(lengths[i], app::HumanHands::kShortestPress) << "run " << i;
}

INSTANTIATE_TEST_SUITE_P(Wishes, HumanButtonsTest,
                         testing::Values(ButtonWish{"FullLeftIsHeld", -1.0f, 1.0f, 1.0f},
                                         ButtonWish{"StrongRightIsHeld", 0.7f, 1.0f, 1.0f},
                                         ButtonWish{"HalfRightIsTapped", 0.4f, 0.3f, 0.7f},
                                         ButtonWish{"SlightLeftIsShortTaps", -0.2f, 0.15f, 0.45f},
                                         ButtonWish{"StraightIsNothing", 0.05f, 0.0f, 0.0f}),
                         [](const testing::TestParamInfo<ButtonWish>& row) {
                             return std::string(row.param.name);
                         });

TEST(HumanHands, AHalfWishTapsMoreThanASlightOne) {
    auto held = [](float steer) {
        const std::vector<float> out = steering(0, 5, steer, 600);
        return std::count_if(out.begin(), out.end(), [](float s) { return s != 0.0f; });
    };
    EXPECT_GT(held(0.5f), held(0.25f));
}

class HumanAnalogueTest : public testing::TestWithParam<int> {};

TEST_P(HumanAnalogueTest, TurnsTowardsTheWishWithTheWobbleOfAHand) {
    const int scheme = GetParam();
    const std::vector<float> out = steering(scheme, 11, 0.5f, 300);
    // A hand does not jump: it gets there over some frames.
    EXPECT_LT(std::abs(out.front()), 0.3f);
    float lo = 1.0f, hi = -1.0f, sum = 0.0f;
    for (std::size_t i = 60; i < out.size(); ++i) {
        lo = std::min(lo, out[i]);
        hi = std::max(hi, out[i]);
        sum += out[i];
    }
    const float mean = sum / static_cast<float>(out.size() - 60);
    EXPECT_NEAR(mean, 0.5f, 0.1f);
    EXPECT_GT(hi - lo, 0.02f) << "held perfectly still";
    EXPECT_LT(hi - lo, 0.6f) << "a shaking hand";
    // The same seed is the same hand; another seed another.
    EXPECT_EQ(steering(scheme, 11, 0.5f, 300), out);
    EXPECT_NE(steering(scheme, 12, 0.5f, 300), out);
}

INSTANTIATE_TEST_SUITE_P(TiltAndWheel, HumanAnalogueTest, testing::Values(1, 2));

TEST(HumanHands, PedalsArePressedAndLetGoNoFasterThanAFinger) {
    app::HumanDice dice(1);
    app::HumanHands hands(1, dice);
    std::vector<float> throttle;
    // A wish that flips every other frame.
    for (int i = 0; i < 120; ++i) throttle.push_back(hands.move({0.0f, i % 2 == 0 ? 1.0f : -1.0f}).throttle);
    const std::vector<int> lengths = runs(throttle);
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i)
        EXPECT_GE(lengths[i], app::HumanHands::kShortestPress);
    for (float t : throttle) EXPECT_TRUE(t == 1.0f || t == -1.0f || t == 0.0f);
}

// ---- the table

TEST(HumanTable, NamesEachFailWithWhereItHappened) {
    app::FirstTries tries;
    for (int i = 0; i < 7; ++i) tries.finished();
    tries.failed("water", {412.2f, -79.6f});
    tries.failed("road", {10.0f, 3.0f});
    tries.failed("water", {411.8f, -80.4f});
    EXPECT_EQ(tries.tries(), 10);
    EXPECT_EQ(tries.line("day", 1, 0),
              "day level 1 scheme 0: 7 of 10 at the first try (fails: water at x=412,y=-80 twice, road at "
              "x=10,y=3 once)");
    app::FirstTries clean;
    for (int i = 0; i < 10; ++i) clean.finished();
    EXPECT_EQ(clean.line("city", 3, 2), "city level 3 scheme 2: 10 of 10 at the first try");
    app::FirstTries often;
    for (int i = 0; i < 3; ++i) often.failed("harbour", {1.0f, 2.0f});
    EXPECT_EQ(often.line("city", 1, 1),
              "city level 1 scheme 1: 0 of 3 at the first try (fails: harbour at x=1,y=2 3 times)");
}

TEST(HumanTable, FailWordsFromThePanelsSentences) {
    const std::pair<const char*, const char*> rows[] = {
        {"You drove into the water", "water"},
        {"The truck went into the harbour.", "harbour"},
        {"The truck left the road.", "road"},
        {"Wrong way into a one-way street.", "wrong way"},
        {"Wrong way", "wrong way"},
        {"You touched a parked car", "car"},
        {"", "fail"},
    };
    for (const auto& [sentence, word] : rows) EXPECT_EQ(app::failWord(sentence), word) << sentence;
}

TEST(HumanSeeds, ReadsSeedsListsAndRanges) {
    struct Row {
        const char* text;
        std::vector<std::uint64_t> seeds;
    };
    const Row rows[] = {
        {"7", {7}},  {"1,2,3", {1, 2, 3}}, {"1-4", {1, 2, 3, 4}}, {"5,1-2", {5, 1, 2}}, {"", {}},
        {"abc", {}}, {"1,", {}},           {"3-1", {}},           {"-2", {}},           {"1-5000", {}},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_EQ(app::parseSeeds(row.text, error), row.seeds) << '"' << row.text << '"';
        EXPECT_EQ(error.empty(), !row.seeds.empty()) << '"' << row.text << "\": " << error;
    }
}

}  // namespace
}  // namespace hr::test
