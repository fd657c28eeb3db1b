// The way along the streets that the city's arrow shows: the next turn from where the truck is,
// found again from wherever the truck has gone, round what blocks a street.

#include "hud/street_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hr::test {
namespace {

// Three streets east-west (y = 0, 64, 128) and three north-south (x = 0, 64, 128), 11 m wide,
// each running 5.5 m past the outer crossings as the city's asphalt does.
std::vector<StreetPlan::Street> grid() {
    std::vector<StreetPlan::Street> streets;
    for (float c : {0.0f, 64.0f, 128.0f}) {
        streets.push_back({{-5.5f, c}, {133.5f, c}, 11.0f});
        streets.push_back({{c, -5.5f}, {c, 133.5f}, 11.0f});
    }
    return streets;
}

// The stretch of y = 0 between the crossings at x = 64 and x = 128, closed by bollards.
const StreetPlan::Block kClosedEast{{96.0f, 0.0f}, {0.5f, 5.5f}, 0.0f};

struct TurnCase {
    const char* what;
    Vec2 at, facing, stop;
    std::vector<StreetPlan::Block> blocks;
    Vec2 firstLeg;               ///< the way the truck is sent first
    std::optional<Vec2> corner;  ///< the next turn, none when the stop is straight on
    Vec2 onwards;                ///< the way on from it
    std::size_t points = 0;      ///< of the whole way, start and stop included
};

Vec2 unit(Vec2 v) {
    return v * (1.0f / v.length());
}

TEST(StreetPlanTest, NextTurnFromWhereTheTruckIs) {
    const TurnCase cases[] = {
        {"the stop straight on along the same street",
         {10, 0},
         {1, 0},
         {50, 0},
         {},
         {1, 0},
         std::nullopt,
         {},
         2},
        {"the stop round the next corner: turn there",
         {10, 0},
         {1, 0},
         {64, 40},
         {},
         {1, 0},
         Vec2{64, 0},
         {0, 1},
         3},
        {"two turns ahead: the first is shown",
         {10, 0},
         {1, 0},
         {100, 64},
         {},
         {1, 0},
         Vec2{64, 0},
         {0, 1},
         4},
        {"driven past the turn: the way back to it",
         {80, 0},
         {1, 0},
         {64, 40},
         {},
         {-1, 0},
         Vec2{64, 0},
         {0, 1},
         3},
        {"turned into the wrong street: back to the crossing, then on",
         {64, 30},
         {0, 1},
         {110, 0},
         {},
         {0, -1},
         Vec2{64, 0},
         {1, 0},
         3},
        {"facing away, round the block costs less than turning round",
         {10, 0},
         {-1, 0},
         {56, 64},
         {},
         {-1, 0},
         Vec2{0, 0},
         {0, 1},
         4},
        {"facing away and the way back much shorter: turn round",
         {40, 0},
         {-1, 0},
         {64, 30},
         {},
         {1, 0},
         Vec2{64, 0},
         {0, 1},
         3},
        {"a closed street is driven round",
         {10, 0},
         {1, 0},
         {110, 0},
         {kClosedEast},
         {1, 0},
         Vec2{64, 0},
         {0, 1},
         6},
        {"a closed stretch between truck and stop on one street: round the block from behind it",
         {70, 0},
         {1, 0},
         {110, 0},
         {kClosedEast},
         {-1, 0},
         Vec2{64, 0},
         {0, 1},
         6},
        {"off the streets (on a square): from the nearest street",
         {30, 20},
         {1, 0},
         {64, 40},
         {},
         {1, 0},
         Vec2{64, 0},
         {0, 1},
         3},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        StreetPlan plan(grid(), c.blocks);
        const StreetPlan::Way way = plan.plan(c.at, c.facing, c.stop);
        ASSERT_EQ(way.points.size(), c.points);
        const Vec2 leg = unit(way.points[1] - way.points[0]);
        EXPECT_NEAR(leg.x, c.firstLeg.x, 0.01f);
        EXPECT_NEAR(leg.y, c.firstLeg.y, 0.01f);
        EXPECT_NEAR(way.points.back().x, c.stop.x, 6.0f);
        EXPECT_NEAR(way.points.back().y, c.stop.y, 6.0f);
        const auto turn = StreetPlan::nextTurn(way);
        ASSERT_EQ(turn.has_value(), c.corner.has_value());
        if (!turn) continue;
        EXPECT_NEAR(turn->corner.x, c.corner->x, 0.01f);
        EXPECT_NEAR(turn->corner.y, c.corner->y, 0.01f);
        EXPECT_NEAR(turn->onwards.x, c.onwards.x, 0.01f);
        EXPECT_NEAR(turn->onwards.y, c.onwards.y, 0.01f);
    }
}

TEST(StreetPlanTest, AWayNeverPassesACut) {
    // Every way round the closed stretch: none of its legs crosses x = 96 on y = 0.
    StreetPlan plan(grid(), {kClosedEast});
    for (Vec2 at : {Vec2{10, 0}, Vec2{70, 0}, Vec2{64, 100}, Vec2{0, 64}}) {
        const StreetPlan::Way way = plan.plan(at, {1, 0}, {120, 0});
        ASSERT_GE(way.points.size(), 2u);
        for (std::size_t i = 1; i < way.points.size(); ++i) {
            const Vec2 a = way.points[i - 1], b = way.points[i];
            const bool onClosedStreet = std::abs(a.y) < 1.0f && std::abs(b.y) < 1.0f;
            EXPECT_FALSE(onClosedStreet && std::min(a.x, b.x) < 96.0f && std::max(a.x, b.x) > 96.0f)
                << "leg " << i << " from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
    }
}

TEST(StreetPlanTest, NoWayToAStopCutOff) {
    // One street, closed between the truck and the stop: nothing leads there.
    StreetPlan plan({{{0, 0}, {100, 0}, 11.0f}}, {{{50, 0}, {0.5f, 5.5f}, 0.0f}});
    EXPECT_TRUE(plan.plan({10, 0}, {1, 0}, {90, 0}).points.empty());
    EXPECT_EQ(plan.plan({60, 0}, {1, 0}, {90, 0}).points.size(), 2u);
    // A parked car by the kerb leaves the middle line free.
    StreetPlan parked({{{0, 0}, {100, 0}, 11.0f}}, {{{50, 4.3f}, {2.1f, 0.95f}, 0.0f}});
    EXPECT_EQ(parked.plan({10, 0}, {1, 0}, {90, 0}).points.size(), 2u);
}

TEST(StreetPlanTest, TheStreetInHandIsKeptThroughACrossing) {
    // Half way through the turn at (64, 0) the truck faces between the two streets: the plan
    // keeps the street it came along, so the arrow still shows this turn, not the next one.
    StreetPlan plan(grid(), {});
    const StreetPlan::Way before = plan.plan({58, 0}, {1, 0}, {100, 64});
    ASSERT_TRUE(StreetPlan::nextTurn(before));
    const Vec2 halfTurned = unit({0.6f, 0.8f});
    const StreetPlan::Way kept = plan.plan({63, 2}, halfTurned, {100, 64}, before.edge);
    EXPECT_EQ(kept.edge, before.edge);
    ASSERT_TRUE(StreetPlan::nextTurn(kept));
    EXPECT_NEAR(StreetPlan::nextTurn(kept)->corner.x, 64.0f, 0.01f);
    EXPECT_NEAR(StreetPlan::nextTurn(kept)->corner.y, 0.0f, 0.01f);
    // Once it faces up the new street the plan moves on: the next turn is at (64, 64).
    const StreetPlan::Way turned = plan.plan({64, 8}, {0, 1}, {100, 64}, kept.edge);
    ASSERT_TRUE(StreetPlan::nextTurn(turned));
    EXPECT_NEAR(StreetPlan::nextTurn(turned)->corner.y, 64.0f, 0.01f);
}

TEST(StreetPlanTest, OfTwoWaysAsLongTheOneAlongTheLaidOutRoadIsShown) {
    // From (10, 0) to (128, 64) both ways round the block are 182 m: the level's road decides,
    // either way round; a way off the road that is much shorter still wins.
    struct Case {
        const char* what;
        std::vector<Vec2> road;
        Vec2 stop;
        Vec2 corner;
    };
    const Case cases[] = {
        {"the road turns at the far crossing", {{0, 0}, {128, 0}, {128, 64}}, {128, 64}, {128, 0}},
        {"the road turns at the near crossing", {{0, 0}, {64, 0}, {64, 64}, {128, 64}}, {128, 64}, {64, 0}},
        {"the road's way is far longer",
         {{0, 0}, {128, 0}, {128, 128}, {64, 128}, {64, 64}},
         {64, 60},
         {64, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreetPlan plan(grid(), {}, c.road);
        const auto turn = StreetPlan::nextTurn(plan.plan({10, 0}, {1, 0}, c.stop));
        ASSERT_TRUE(turn);
        EXPECT_NEAR(turn->corner.x, c.corner.x, 0.01f);
        EXPECT_NEAR(turn->corner.y, c.corner.y, 0.01f);
    }
}

}  // namespace
}  // namespace hr::test
