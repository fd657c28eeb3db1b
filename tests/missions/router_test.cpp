// The trucks' routers: their rows, pinned in the order they are tested, and what a row does
// when the truck enters a zone of its tag.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/check_scenes.h"
#include "missions/day_mode.h"
#include "missions/routers.h"
#include "tests/missions/mission_fixture.h"

namespace hr::test {
namespace {

using Remove = RouterRow::Remove;
using Weather = RouterRow::Weather;
using Rows = std::vector<RouterRow>;

struct RowsCase {
    const RouterInfo* router;
    const char* managerClass;
    Rows rows;
};

std::string describe(const RouterRow& r) {
    std::ostringstream s;
    s << r.tag << ": phase '" << r.phase << "', remove " << static_cast<int>(r.remove) << ", cash " << r.cash
      << ", weather " << static_cast<int>(r.weather);
    return s.str();
}

class RouterRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RouterRowsTest, RowsAreTestedInThisOrder) {
    const RowsCase& c = GetParam();
    EXPECT_EQ(std::string(c.router->managerClass), c.managerClass);
    std::vector<std::string> actual, expected;
    for (const RouterRow& r : c.router->rows) actual.push_back(describe(r));
    for (const RouterRow& r : c.rows) expected.push_back(describe(r));
    EXPECT_EQ(actual, expected);
}

const Rows kDeliveryHead = {
    {"complete", "complete"},        {"fail", "fail"},
    {"Load", "Load", Remove::After}, {"checkpoint1", "checkpoint", Remove::After},
    {"map", {}, Remove::Before},
};

Rows join(std::initializer_list<Rows> parts) {
    Rows all;
    for (const Rows& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const Rows kDeliveryTail = {
    {"lastchoki", "DriverReached", Remove::After},
    {"props", {}, Remove::After, 500},
    {"animals", {}, Remove::After, 300},
};

INSTANTIATE_TEST_SUITE_P(Routers, RouterRowsTest,
                         ::testing::Values(RowsCase{
                             &kPlayerRouter, "DayMode",
                             join({kDeliveryHead, {{"choki", "Choki", Remove::Before}}, kDeliveryTail})}),
                         [](const auto& p) { return std::string(p.param.router->router); });

TEST(RouterInfosTest, EveryRouterIsListedForTheSceneCheck) {
    std::vector<std::string> names;
    for (const RouterInfo* r : routerInfos()) names.push_back(r->router);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Player", "SnowPlayer", "RainyPlayer", "CityPlayer", "FreePlayer"}));
}

// ---- rows at work, on the day fixture

struct ZoneCase {
    const char* name;
    const char* zone;
    bool removed;
    std::vector<std::string> effects;  ///< what the contact does at once, in order
};

class DayRouterTest : public MissionFixture, public ::testing::WithParamInterface<ZoneCase> {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        load("DayMode");
    }
};

TEST_P(DayRouterTest, EntryActsOnceInRowOrder) {
    const ZoneCase& c = GetParam();
    GameObject& zone = object(std::string("Levels/Level0/") + c.zone);
    auto& router = component<TriggerRouter>("Trucks/Truck0");
    router.onTriggerEnter(zone);
    EXPECT_EQ(effects, c.effects);
    EXPECT_EQ(zone.isDestroyed(), c.removed);
    // leaving it does nothing
    effects.clear();
    router.onTriggerExit(zone);
    EXPECT_TRUE(effects.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DayRouterTest,
    ::testing::Values(
        ZoneCase{"complete", "Goal", false, {"enginevolume 0", "hide HUD", "drag 10"}},
        ZoneCase{"fail", "Water", false, {"drag 20", "enginevolume 0", "hide HUD"}},
        ZoneCase{"load_then_removed", "LoadZone", true, {"hide HUD", "drag 10", "destroy LoadZone"}},
        ZoneCase{"checkpoint_then_removed",
                 "Checkpoint",
                 true,
                 {"drag 10", "hide HUD", "animator StartRoom on", "show CutCam", "camera MainCamera off",
                  "show CargoPanel", "destroy Checkpoint"}},
        ZoneCase{"map_removed", "Marker", true, {"destroy Marker"}},
        ZoneCase{"post_removed_first",
                 "Post",
                 true,
                 {"destroy Post", "hide HUD", "drag 20", "animator Post on", "animator Police1 on"}},
        ZoneCase{"last_post_then_removed",
                 "LastPost",
                 true,
                 {"hide HUD", "drag 10", "show Black", "destroy LastPost"}},
        ZoneCase{"goods_coin", "Goods", true, {"store TotalCash 500", "destroy Goods"}},
        ZoneCase{"animal_coin", "Cattle", true, {"store TotalCash 300", "destroy Cattle"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DayRouterTest, CoinsAddToTheStoredCashAndSaturate) {
    engine.store().setInt("TotalCash", 2147483000);
    enter("Trucks/Truck0", "Levels/Level0/Goods");
    EXPECT_EQ(stored("TotalCash"), 2147483500);
    enter("Trucks/Truck0", "Levels/Level0/Cattle");
    EXPECT_EQ(stored("TotalCash"), 2147483647);
}

TEST_F(DayRouterTest, ZoneOfAnotherTagIsIgnored) {
    GameObject& snow = object("Levels/Level0").addChild("Snowfall");
    snow.setTag("snowon");
    effects.clear();
    component<TriggerRouter>("Trucks/Truck0").onTriggerEnter(snow);
    EXPECT_TRUE(effects.empty());
    EXPECT_FALSE(snow.isDestroyed());
}

TEST_F(DayRouterTest, GoalAndFailActOnEveryEntry) {
    enter("Trucks/Truck0", "Levels/Level0/Water");
    enter("Trucks/Truck0", "Levels/Level0/Water");
    EXPECT_EQ(engine.phases().runCount(), 3u);  // the opening and two fails
}

TEST_F(DayRouterTest, WithoutManagerTheZoneIsStillRemoved) {
    component<DayPlayer>("Trucks/Truck0").Manager = nullptr;
    enter("Trucks/Truck0", "Levels/Level0/LoadZone");
    EXPECT_EQ(effects, std::vector<std::string>{"destroy LoadZone"});
}

// A phase started by the truck acts on the controller: removing the controller while the
// truck drives on drops the run instead of resuming it on the freed controller.
TEST_F(DayRouterTest, ControllerRemovedUnderARunningPostPhase) {
    enter("Trucks/Truck0", "Levels/Level0/Post");
    seconds(3);
    engine.destroy(object("Controller"));
    seconds(20);
    EXPECT_FALSE(active("UI/Post/Police2"));
    EXPECT_EQ(engine.phases().runCount(), 0u);
    EXPECT_TRUE(active("Trucks/Truck0"));
}

TEST(RouterRowFaultsTest, EveryRouterRowCanAct) {
    for (const RouterInfo* r : routerInfos())
        EXPECT_EQ(rowFaults(*r), std::vector<std::string>{}) << r->router;
}

TEST(RouterRowFaultsTest, RowsThatCannotActAreNamed) {
    constexpr RouterRow rows[] = {
        {"complete", "complete"},                         // a phase: fine
        {"pause", "pause"},                               // an operation, not a phase
        {"checkpoint1", "Checkpoint"},                    // letter case counts
        {"snowon", {}, Remove::Never, 0, Weather::Show},  // no weather object on this router
    };
    const RouterInfo bad{"BadPlayer", "DayMode", nullptr, rows};
    EXPECT_EQ(
        rowFaults(bad),
        (std::vector<std::string>{
            "BadPlayer: the row of \"pause\" starts pause, which is not a phase of DayMode",
            "BadPlayer: the row of \"checkpoint1\" starts Checkpoint, which is not a phase of DayMode",
            "BadPlayer: the row of \"snowon\" switches the weather, but the router has no weather object"}));
    const RouterInfo unknown{"LostPlayer", "NoSuchMode", nullptr, {}};
    EXPECT_EQ(rowFaults(unknown), std::vector<std::string>{"LostPlayer: no class NoSuchMode"});
}

TEST(RouterSceneCheckTest, RouterWithoutManagerIsReported) {
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(fixtureDir("missions_unrouted").string(), out), 1);
    EXPECT_NE(out.str().find("Player on /Truck has no Manager"), std::string::npos) << out.str();
}

TEST(RouterSceneCheckTest, MissionFixturesPass) {
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(fixtureDir("missions").string(), out), 0) << out.str();
}

}  // namespace
}  // namespace hr::test
