#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

// A mission scene holds one truck per vehicle, all tagged alike, and only the selected one
// is shown: the lookup must give the shown one, wherever it sits.
TEST_F(EngineFixture, FindActiveTaggedSkipsHiddenObjectsAndReachesKeptOnes) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_EQ(engine.findActiveTagged("Player"), nullptr);
    GameObject& hidden = engine.createObject("Truck0");
    hidden.setTag("Player");
    hidden.setActive(false);
    GameObject& parent = engine.createObject("Trucks");
    GameObject& shown = parent.addChild("Truck1");
    shown.setTag("Player");
    EXPECT_EQ(engine.findActiveTagged("Player"), &shown);
    parent.setActive(false);
    EXPECT_EQ(engine.findActiveTagged("Player"), nullptr) << "a hidden parent hides the truck";

    GameObject& kept = engine.createObject("KeptTruck");
    kept.setTag("Player");
    engine.keepAcrossLoads(kept);
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_EQ(engine.findActiveTagged("Player"), &kept);
    EXPECT_EQ(engine.findActiveTagged("player"), nullptr) << "tags are matched exactly";
}

}  // namespace
}  // namespace hr::test
