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

// ---- every router at work: what entering each zone of its level does, on each mode's fixture

struct RouterZoneCase {
    // Becomes the suffix of the generated test's name, so it must be unique within the table and
    // hold only letters, digits and underscores.
    const char* name;
    const char* scene;
    // The name of an object directly under Levels/Level0, not its tag; the test builds the full
    // path from it.
    const char* zone;
    // Whether the zone is destroyed by the contact. A row with true also lists "destroy" and the
    // zone's name in its effects, and the place of that entry tells whether the removal comes
    // before or after the rest.
    bool removed;
    std::vector<std::string> effects;  ///< what the contact does at once, in order
};

class RouterZoneTest : public MissionFixture, public ::testing::WithParamInterface<RouterZoneCase> {};

// Loads the row's scene, drives the first truck into one zone and compares the whole list of
// recorded effects. An extra effect, a lacking one or a changed order fails the row, and an empty
// list demands that the contact does nothing.
TEST_P(RouterZoneTest, EntryDoesWhatItsZoneStandsFor) {
    const RouterZoneCase& c = GetParam();
    load(c.scene);
    // Taken before the contact because the zone may be destroyed by it; the last check reads
    // isDestroyed through this reference instead of looking the path up again.
    GameObject& zone = object(std::string("Levels/Level0/") + c.zone);
    enter("Trucks/Truck0", std::string("Levels/Level0/") + c.zone);
    EXPECT_EQ(effects, c.effects);
    EXPECT_EQ(zone.isDestroyed(), c.removed);
}

using E = std::vector<std::string>;
// These lists are shared by the modes whose zones act alike. Completing and failing differ in
// order as well as in value: the drag of 10 comes last on completing, the drag of 20 comes first
// on failing. Neither list has a "destroy" entry, as both zones stay.
const E kComplete = {"enginevolume 0", "hide HUD", "drag 10"};
const E kFail = {"drag 20", "enginevolume 0", "hide HUD"};
// The phase's effects come first and the removal last. The city's load zone is the other way
// round, so its row spells out its own list.
const E kLoad = {"hide HUD", "drag 10", "destroy LoadZone"};
const E kLastPost = {"hide HUD", "drag 10", "show Black", "destroy LastPost"};

// The same zone names run on three modes, so a row shows where the modes differ. Post is an
// example: in rain it is destroyed before its phase acts, while in snow and in the city it does
// nothing and stays. The checkpoint rows also differ in the camera they switch off, Cam in rain
// and MainCamera in the other two.
INSTANTIATE_TEST_SUITE_P(
    Routers, RouterZoneTest,
    ::testing::Values(
        // Snow: the delivery road without police posts, and the snow switched by its zones.
        RouterZoneCase{"snow_complete", "SnowMode", "Goal", false, kComplete},
        RouterZoneCase{"snow_fail", "SnowMode", "Water", false, kFail},
        RouterZoneCase{"snow_load", "SnowMode", "LoadZone", true, kLoad},
        RouterZoneCase{"snow_checkpoint",
                       "SnowMode",
                       "Checkpoint",
                       true,
                       {"drag 10", "hide HUD", "animator StartRoom on", "show CutCam",
                        "camera MainCamera off", "show CargoPanel", "destroy Checkpoint"}},
        RouterZoneCase{"snow_map", "SnowMode", "Marker", true, {"destroy Marker"}},
        RouterZoneCase{"snow_post_does_nothing", "SnowMode", "Post", false, {}},
        RouterZoneCase{"snow_last_post", "SnowMode", "LastPost", true, kLastPost},
        RouterZoneCase{"snow_goods", "SnowMode", "Goods", true, {"store TotalCash 500", "destroy Goods"}},
        RouterZoneCase{"snow_animals", "SnowMode", "Cattle", true, {"store TotalCash 300", "destroy Cattle"}},
        RouterZoneCase{"snow_off", "SnowMode", "WeatherOff", false, {"hide Weather"}},
        RouterZoneCase{"snow_on", "SnowMode", "WeatherOn", false, {"show Weather"}},
        // Rain: the whole delivery road, police included, and the rain switched by its zones.
        RouterZoneCase{"rain_complete", "RainyMode", "Goal", false, kComplete},
        RouterZoneCase{"rain_fail", "RainyMode", "Water", false, kFail},
        RouterZoneCase{"rain_load", "RainyMode", "LoadZone", true, kLoad},
        RouterZoneCase{"rain_checkpoint",
                       "RainyMode",
                       "Checkpoint",
                       true,
                       {"drag 10", "hide HUD", "animator StartRoom on", "show CutCam", "camera Cam off",
                        "show CargoPanel", "destroy Checkpoint"}},
        RouterZoneCase{"rain_map", "RainyMode", "Marker", true, {"destroy Marker"}},
        RouterZoneCase{"rain_post_removed_first",
                       "RainyMode",
                       "Post",
                       true,
                       {"destroy Post", "hide HUD", "drag 20", "animator Post on", "animator Police1 on"}},
        RouterZoneCase{"rain_last_post", "RainyMode", "LastPost", true, kLastPost},
        RouterZoneCase{"rain_goods", "RainyMode", "Goods", true, {"store TotalCash 500", "destroy Goods"}},
        RouterZoneCase{
            "rain_animals", "RainyMode", "Cattle", true, {"store TotalCash 300", "destroy Cattle"}},
        RouterZoneCase{"rain_off", "RainyMode", "WeatherOff", false, {"hide Weather"}},
        RouterZoneCase{"rain_on", "RainyMode", "WeatherOn", false, {"show Weather"}},
        // City: the load zone goes before its phase; no posts, no coins on the city's trucks.
        RouterZoneCase{"city_complete", "CityMode", "Goal", false, kComplete},
        RouterZoneCase{"city_fail", "CityMode", "Water", false, kFail},
        RouterZoneCase{"city_load_removed_first",
                       "CityMode",
                       "LoadZone",
                       true,
                       {"destroy LoadZone", "drag 20", "show Black"}},
        RouterZoneCase{"city_checkpoint",
                       "CityMode",
                       "Checkpoint",
                       true,
                       {"drag 20", "hide HUD", "animator Guard on", "show CutCam", "show CargoPanel0",
                        "camera MainCamera off", "destroy Checkpoint"}},
        RouterZoneCase{"city_map", "CityMode", "Marker", true, {"destroy Marker"}},
        RouterZoneCase{"city_post_does_nothing", "CityMode", "Post", false, {}},
        RouterZoneCase{"city_last_post_does_nothing", "CityMode", "LastPost", false, {}},
        RouterZoneCase{"city_goods_do_nothing", "CityMode", "Goods", false, {}},
        RouterZoneCase{"city_animals_do_nothing", "CityMode", "Cattle", false, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// Compares the full list in order, so adding, dropping or moving a router fails here until the
// expected names are changed too. The row fault test below walks the same list and would silently
// skip a router that is not in it.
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

// Serves both the table of zones and the single tests further down, each starting on a newly
// loaded DayMode. The single tests are TEST_F and have no parameter, so neither they nor SetUp may
// call GetParam.
class DayRouterTest : public MissionFixture, public ::testing::WithParamInterface<ZoneCase> {
  protected:
    void SetUp() override {
        MissionFixture::SetUp();
        load("DayMode");
    }
};

// Calls the router's enter and exit handlers directly, so the recorded effects come from the
// router's own answer to each call.
TEST_P(DayRouterTest, EntryActsOnceInRowOrder) {
    const ZoneCase& c = GetParam();
    GameObject& zone = object(std::string("Levels/Level0/") + c.zone);
    auto& router = component<TriggerRouter>("Trucks/Truck0");
    router.onTriggerEnter(zone);
    EXPECT_EQ(effects, c.effects);
    EXPECT_EQ(zone.isDestroyed(), c.removed);
    // leaving it does nothing
    effects.clear();
    // For rows that remove their zone, this passes an object already marked destroyed; the exit
    // must stay without effect then too.
    router.onTriggerExit(zone);
    EXPECT_TRUE(effects.empty());
}

// The police post is removed before its phase acts, the load zone, checkpoint and last post after
// theirs. The coin rows show the new total, which equals the coin's worth because the cash starts
// at zero.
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

// The sum is held at the largest 32-bit signed integer instead of wrapping to a negative total.
// Goods add 500 to 2147483000, giving 2147483500, which leaves room for 147. Cattle would add 300
// and pass the limit by 153, so the total stops at 2147483647.
TEST_F(DayRouterTest, CoinsAddToTheStoredCashAndSaturate) {
    engine.store().setInt("TotalCash", 2147483000);
    enter("Trucks/Truck0", "Levels/Level0/Goods");
    EXPECT_EQ(stored("TotalCash"), 2147483500);
    enter("Trucks/Truck0", "Levels/Level0/Cattle");
    EXPECT_EQ(stored("TotalCash"), 2147483647);
}

// Rows are matched by the zone's tag. The day router has no row for "snowon", so the contact
// neither acts nor removes the object.
TEST_F(DayRouterTest, ZoneOfAnotherTagIsIgnored) {
    GameObject& snow = object("Levels/Level0").addChild("Snowfall");
    snow.setTag("snowon");
    // Drops whatever creating and tagging the child may have recorded, leaving only the contact to
    // be judged.
    effects.clear();
    component<TriggerRouter>("Trucks/Truck0").onTriggerEnter(snow);
    EXPECT_TRUE(effects.empty());
    EXPECT_FALSE(snow.isDestroyed());
}

// Neither zone is removed by its contact, so the same water can be entered twice, and the second
// entry starts another run beside the first.
TEST_F(DayRouterTest, GoalAndFailActOnEveryEntry) {
    enter("Trucks/Truck0", "Levels/Level0/Water");
    enter("Trucks/Truck0", "Levels/Level0/Water");
    // The count is of runs still held, not of all ever started: the controller test below, which
    // loads the same scene, sees it fall to 0.
    EXPECT_EQ(engine.phases().runCount(), 3u);  // the opening and two fails
}

// Of the three effects the load zone normally has, only the removal is left. The phase needs the
// Manager, while the router removes the zone by itself, so a missing Manager must not stop the row
// halfway.
TEST_F(DayRouterTest, WithoutManagerTheZoneIsStillRemoved) {
    component<DayPlayer>("Trucks/Truck0").Manager = nullptr;
    enter("Trucks/Truck0", "Levels/Level0/LoadZone");
    EXPECT_EQ(effects, std::vector<std::string>{"destroy LoadZone"});
}

// A phase started by the truck acts on the controller: removing the controller while the
// truck drives on drops the run instead of resuming it on the freed controller.
TEST_F(DayRouterTest, ControllerRemovedUnderARunningPostPhase) {
    enter("Trucks/Truck0", "Levels/Level0/Post");
    // Lets the post's phase get under way, so that the controller is destroyed while the run is
    // waiting and not before it began.
    seconds(3);
    engine.destroy(object("Controller"));
    // Long enough for a run that was wrongly kept to resume and show itself in the checks below.
    seconds(20);
    EXPECT_FALSE(active("UI/Post/Police2"));
    // Zero covers the opening's run as well as the post's: both belonged to the removed
    // controller.
    EXPECT_EQ(engine.phases().runCount(), 0u);
    EXPECT_TRUE(active("Trucks/Truck0"));
}

// Each router's rows are checked against the phases of its mission class. The expected value is an
// empty list, so a failure prints the faults themselves along with the router's name.
TEST(RouterRowFaultsTest, EveryRouterRowCanAct) {
    for (const RouterInfo* r : routerInfos())
        EXPECT_EQ(rowFaults(*r), std::vector<std::string>{}) << r->router;
}

// Feeds made-up routers to the checker to pin its messages. Four rows give three faults, in row
// order, as the first row is valid. The phase name must match exactly, so "Checkpoint" is refused,
// and the weather row, which names no phase, is faulted only for the lacking weather object.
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
    // The class is looked up even when the router has no rows, so an unknown mission is still
    // reported.
    const RouterInfo unknown{"LostPlayer", "NoSuchMode", nullptr, {}};
    EXPECT_EQ(rowFaults(unknown), std::vector<std::string>{"LostPlayer: no class NoSuchMode"});
}

TEST(RouterSceneCheckTest, RouterWithoutManagerIsReported) {
    std::ostringstream out;
    // The result is a status and the details go to the stream, which is why the message is
    // searched for separately.
    EXPECT_EQ(app::checkScenes(fixtureDir("missions_unrouted").string(), out), 1);
    EXPECT_NE(out.str().find("Player on /Truck has no Manager"), std::string::npos) << out.str();
}

// The counterpart of the test above: the checker must also return 0 on scenes whose trucks are
// wired up, so a check that refused everything would fail here.
TEST(RouterSceneCheckTest, MissionFixturesPass) {
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(fixtureDir("missions").string(), out), 0) << out.str();
}

}  // namespace
}  // namespace hr::test
