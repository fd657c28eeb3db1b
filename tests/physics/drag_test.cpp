/*
 * Sets the truck's linear drag through its body, runs frames and checks the speed that is left,
 * then checks that a drag change reaches the trace while a negative one changes nothing.
 */
#include <gtest/gtest.h>

#include "platform/engine/trace.h"
#include "tests/support/kits_fixture.h"

namespace hr::test {
namespace {

struct DragCase {
    float drag;
    float startSpeed;
    float seconds;
    float minSpeed;  ///< speed after `seconds` lies in [minSpeed, maxSpeed]
    float maxSpeed;
};

class DragTest : public KitsFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, TruckSlowsAsItsDragSays) {
    const DragCase& c = GetParam();
    truckBody().setLinearDrag(c.drag);
    truckBody().setVelocity({c.startSpeed, 0.0f});  // along its heading
    // Counts 60 frames to the second, so 0.5 s runs 30; the cast drops any part of a frame.
    frames(static_cast<int>(c.seconds * 60.0f));
    EXPECT_GE(truckBody().speed(), c.minSpeed);
    EXPECT_LE(truckBody().speed(), c.maxSpeed);
}

// Zero drag still expects a loss, 20 down to between 16 and 18 after 5 s, so the upper bound fails
// a truck that coasts without any resistance.
INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{10.0f, 20.0f, 1.0f, 0.0f, 0.5f},   // holds the truck
                                           DragCase{20.0f, 20.0f, 0.5f, 0.0f, 0.5f},   // holds it harder
                                           DragCase{0.0f, 20.0f, 1.0f, 19.0f, 20.0f},  // lets it roll
                                           DragCase{0.0f, 20.0f, 5.0f, 16.0f, 18.0f}));

TEST_F(KitsFixture, DragHoldsTheTruckEvenWithTheThrottleDown) {
    truckBody().setLinearDrag(10.0f);
    // No key-up follows, so the key stays down for all 120 frames.
    engine.input().queue({InputEvent::Type::KeyDown, {}, 0, "up"});
    frames(120);
    EXPECT_LT(truckBody().speed(), 1.0f);
}

TEST_F(KitsFixture, SettingDragIsTracedAndNegativeDragRefused) {
    std::vector<TraceEvent> seen;
    engine.trace().addListener([&](const TraceEvent& e) {
        if (e.event == "drag") seen.push_back(e);
    });
    truckBody().setLinearDrag(20.0f);
    truckBody().setLinearDrag(-1.0f);
    EXPECT_EQ(truckBody().linearDrag(), 20.0f);
    // One event for two calls: the refused one must leave no trace either. ASSERT ends the test
    // here, since seen[0] on an empty vector would be undefined.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text("object"), "/Truck");
    EXPECT_EQ(seen[0].number("value"), 20.0);
}

}  // namespace
}  // namespace hr::test
