// A level's road line: its length, the point at a distance along it, and how far along it a
// point lies when searched from where the truck has got to.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/route.h"

namespace hr {
namespace {

// 100 m east, then 100 m north.
struct Corner : Route {
    Corner() { points = {{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}}; }
};

TEST(RouteTest, LengthAndPointsAlongTheLineClampedToItsEnds) {
    const Corner r;
    EXPECT_FLOAT_EQ(r.length(), 200.0f);
    EXPECT_EQ(r.pointAt(50.0f), (Vec2{50.0f, 0.0f}));
    EXPECT_EQ(r.pointAt(150.0f), (Vec2{100.0f, 50.0f}));
    EXPECT_EQ(r.pointAt(-5.0f), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(r.pointAt(500.0f), (Vec2{100.0f, 100.0f}));
}

struct ProgressCase {
    const char* name;
    Vec2 point;
    float from;
    float window;
    float progress;  ///< metres along the line
};

class RouteProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(RouteProgressTest, ProgressIsTheNearestPointWithinTheSearchedStretch) {
    const ProgressCase& c = GetParam();
    const Corner r;
    EXPECT_NEAR(r.progressOf(c.point, c.from, c.window), c.progress, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, RouteProgressTest,
    ::testing::Values(ProgressCase{"BesideTheFirstLeg", {50.0f, 3.0f}, 0.0f, 80.0f, 50.0f},
                      ProgressCase{"OnTheSecondLeg", {97.0f, 50.0f}, 0.0f, 300.0f, 150.0f},
                      // Never behind where the search starts: a truck that backs up stays at
                      // the progress it had.
                      ProgressCase{"BehindTheSearchStart", {10.0f, 0.0f}, 40.0f, 80.0f, 40.0f},
                      ProgressCase{"BehindOnTheSecondLeg", {100.0f, 10.0f}, 130.0f, 80.0f, 130.0f},
                      // Past the searched stretch: the nearest point within it.
                      ProgressCase{"BeyondTheWindow", {100.0f, 90.0f}, 0.0f, 80.0f, 100.0f}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hr
