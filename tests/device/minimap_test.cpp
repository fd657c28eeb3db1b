// What the minimap's picture leaves out: the followed truck and all it carries, and tagged
// objects other than those the game names as lasting.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/minimap.h"

namespace hr {
namespace {

struct PictureCase {
    const char* tag;        ///< the object's own tag
    const char* parentTag;  ///< its parent's
    bool leftOut;
};

class MinimapPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(MinimapPictureTest, LeavesOutWhatChangesDuringPlay) {
    const PictureCase c = GetParam();
    Engine engine;
    GameObject& parent = engine.createObject("Parent");
    parent.setTag(c.parentTag);
    GameObject& object = parent.addChild("Object");
    object.setTag(c.tag);
    Minimap map;
    map.followTag = "Player";
    map.lastingTags = {"fail", "water"};
    EXPECT_EQ(map.changesDuringPlay(object), c.leftOut) << c.tag << " under " << c.parentTag;
}

INSTANTIATE_TEST_SUITE_P(Tags, MinimapPictureTest,
                         ::testing::Values(PictureCase{"", "", false}, PictureCase{"Untagged", "", false},
                                           PictureCase{"fail", "", false}, PictureCase{"water", "", false},
                                           PictureCase{"coin", "", true}, PictureCase{"Player", "", true},
                                           PictureCase{"", "Player", true},
                                           PictureCase{"fail", "Player", true},
                                           PictureCase{"", "coin", false}));

TEST(MinimapPictureFollowTest, WithNoFollowedTagOnlyTheTagsDecide) {
    Engine engine;
    GameObject& truck = engine.createObject("Truck");
    truck.setTag("Player");
    GameObject& load = truck.addChild("Load");
    Minimap map;                                // the game has named nothing
    EXPECT_TRUE(map.changesDuringPlay(truck));  // tagged, and its tag is not a lasting one
    EXPECT_FALSE(map.changesDuringPlay(load));
    map.lastingTags = {"Player"};
    EXPECT_FALSE(map.changesDuringPlay(truck));
}

}  // namespace
}  // namespace hr
