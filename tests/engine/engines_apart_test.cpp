// Two engines in one process do not see each other: each has its own ad manager, ad set-up, ad
// network, pending reward and shown road, and either may go while the other plays on.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "app/ad_network_module.h"
#include "app/app.h"
#include "hud/screen.h"
#include "platform/adsdk/network.h"
#include "platform/engine/engine.h"
#include "platform/engine/route.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// An engine as the app sets it up, on the scenes of `fixture`, with an in-memory store; the ad
/// events of its trace are counted.
struct Game {
    explicit Game(const std::string& fixture) : engine(std::make_unique<Engine>()) {
        app::installModules(*engine);
        std::string error;
        engine->setStore(Store::open(":memory:", error));
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_TRUE(engine->setScenesDir(fixtureDir(fixture), error)) << error;
        // The trace may hear from the ad network's thread.
        engine->trace().addListener([this](const TraceEvent& e) { adEvents += e.event == "ad" ? 1 : 0; });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(Engine::kFixedStep);
    }
    adsdk::Network& net() { return app::adNetwork(*engine); }
    Ads::ClassState& ads() { return Ads::classState(*engine); }

    std::atomic<int> adEvents{0};
    std::unique_ptr<Engine> engine;
};

class EnginesApartTest : public ::testing::Test {
  protected:
    // Built in this order: the second is the newer engine.
    Game first{"ads"};
    Game second{"ads"};
};

TEST_F(EnginesApartTest, EachEngineMakesAndKeepsItsOwnManager) {
    ASSERT_TRUE(first.engine->loadScene("Plain"));
    ASSERT_TRUE(second.engine->loadScene("Plain"));
    Ads& ofFirst = Ads::Instance(*first.engine);
    EXPECT_EQ(&ofFirst.engine(), first.engine.get()) << "the older engine's manager lives on it";
    EXPECT_EQ(second.ads().instance, nullptr) << "asking on one engine makes nothing on the other";
    Ads& ofSecond = Ads::Instance(*second.engine);
    EXPECT_NE(&ofSecond, &ofFirst);
    EXPECT_EQ(&ofSecond.engine(), second.engine.get());
    ASSERT_TRUE(first.engine->loadScene("AdStart"));
    EXPECT_EQ(&Ads::Instance(*first.engine), &ofFirst);
    EXPECT_EQ(&Ads::Instance(*second.engine), &ofSecond);
}

TEST_F(EnginesApartTest, EachEngineSetsUpItsOwnAdsOnItsOwnNetwork) {
    ASSERT_TRUE(first.engine->loadScene("AdStart"));
    EXPECT_TRUE(first.ads().isInitialized);
    EXPECT_TRUE(first.net().isInitialized());
    EXPECT_FALSE(second.ads().isInitialized);
    EXPECT_TRUE(second.net().calls().empty());
    EXPECT_GT(first.adEvents.load(), 0);
    EXPECT_EQ(second.adEvents.load(), 0) << "the other engine's trace hears nothing of the first's ads";

    // The second engine's start-up sets up its own manager, though the first is set up already.
    ASSERT_TRUE(second.engine->loadScene("AdStart"));
    EXPECT_TRUE(second.ads().isInitialized);
    const Ads& ads = *second.ads().instance;
    EXPECT_NE(ads.bannerView, nullptr);
    EXPECT_NE(ads.rewardBasedVideo, nullptr);
    EXPECT_EQ(second.net().calls().size(), first.net().calls().size());
    EXPECT_EQ(second.net().calls().front().call, "MobileAds.setRequestConfiguration");
    EXPECT_EQ(ads.bannerView->adId(), first.ads().instance->bannerView->adId())
        << "each network numbers its own ads";
}

TEST_F(EnginesApartTest, ABannerShownOnOneIsNotOnTheOthersScreen) {
    for (Game* game : {&first, &second}) {
        ASSERT_TRUE(game->engine->loadScene("AdStart"));
        game->net().completePendingLoads();
    }
    Ads::Instance(*first.engine).ShowRectangleBanner();
    ASSERT_EQ(first.net().bannersOnScreen().size(), 1u);
    EXPECT_EQ(first.net().bannersOnScreen().front().label, "Test ad 300x250");
    EXPECT_TRUE(second.net().bannersOnScreen().empty());

    Ads::Instance(*first.engine).ShowInterstitial();
    EXPECT_TRUE(first.net().fullScreen().has_value());
    EXPECT_FALSE(second.net().fullScreen().has_value());
    EXPECT_FALSE(second.net().closeFullScreen()) << "the other engine has nothing to close";
}

TEST_F(EnginesApartTest, ARewardEarnedOnOneIsGrantedOnlyThere) {
    for (Game* game : {&first, &second}) {
        ASSERT_TRUE(game->engine->loadScene("AdStart"));
        game->net().completePendingLoads();
    }
    Ads::Instance(*first.engine).ShowRewardBasedVideo(3);
    ASSERT_TRUE(first.net().earnReward("coins", 10.0));
    second.frames(2);
    EXPECT_FALSE(second.engine->store().hasKey("TotalGold")) << "the other engine takes no reward";
    EXPECT_FALSE(second.ads().callbackCalled->load());
    first.frames(1);
    EXPECT_EQ(first.engine->store().getInt("TotalGold"), 100);
}

TEST_F(EnginesApartTest, TheOtherPlaysOnWhenOneGoes) {
    for (Game* game : {&first, &second}) ASSERT_TRUE(game->engine->loadScene("AdStart"));
    Ads& kept = Ads::Instance(*first.engine);
    second.engine.reset();  // the newer engine goes first
    first.net().completePendingLoads();
    kept.ShowSmallBanner();
    first.frames(2);
    EXPECT_EQ(&Ads::Instance(*first.engine), &kept);
    EXPECT_EQ(first.net().bannersOnScreen().size(), 1u);

    // A third engine, made after, starts from nothing.
    Game third{"ads"};
    EXPECT_EQ(third.ads().instance, nullptr);
    EXPECT_FALSE(third.ads().isInitialized);
    ASSERT_TRUE(third.engine->loadScene("AdStart"));
    EXPECT_TRUE(third.ads().isInitialized);
    EXPECT_EQ(&Ads::Instance(*first.engine), &kept);
}

TEST(EnginesApart, EachEngineFindsTheRoadItShows) {
    Game road{"hud"};
    Game plain{"ads"};
    ASSERT_TRUE(road.engine->loadScene("Road"));
    ASSERT_TRUE(plain.engine->loadScene("Plain"));
    const Route* shown = road.engine->activeScene()->find("Road")->getComponent<Route>();
    ASSERT_NE(shown, nullptr);
    // Asked in turns, as two games' marks would: neither answer leaks into the other engine.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(shownRoute(*road.engine), shown);
        EXPECT_EQ(shownRoute(*plain.engine), nullptr);
        road.frames(1);
        plain.frames(1);
    }
    road.engine->activeScene()->find("Road")->setActive(false);
    EXPECT_EQ(shownRoute(*road.engine), nullptr);
    EXPECT_EQ(shownRoute(*plain.engine), nullptr);
}

}  // namespace
}  // namespace hr::test
