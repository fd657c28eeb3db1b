// The moves of followed objects reach the modules that hear moves: every way of moving,
// turning or re-parenting a followed object (or an ancestor of one) is told, and a module
// that does not hear moves is never asked.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// Notes the name of every object it is told moved.
class MoveListener final : public EngineModule {
  public:
    explicit MoveListener(Engine&) {}
    bool hearsMoves() const override { return true; }
    void onObjectMoved(GameObject& object) override { heard.push_back(object.name()); }
    std::vector<std::string> heard;
};

/// A second module that hears moves.
class SecondListener final : public EngineModule {
  public:
    explicit SecondListener(Engine&) {}
    bool hearsMoves() const override { return true; }
    void onObjectMoved(GameObject& object) override { heard.push_back(object.name()); }
    std::vector<std::string> heard;
};

/// Would note the moves too, but does not hear them.
class DeafModule final : public EngineModule {
  public:
    explicit DeafModule(Engine&) {}
    void onObjectMoved(GameObject& object) override { heard.push_back(object.name()); }
    std::vector<std::string> heard;
};

/// Holder (turned) > Followed (followed by one follower) > Below, and a loose object beside
/// them.
struct Objects {
    GameObject* holder;
    GameObject* followed;
    GameObject* below;
    GameObject* loose;
};

struct Move {
    const char* name;
    /// The object the move is told of.
    const char* told;
    std::function<void(Objects&)> move;
};

class MoveNoticesTest : public EngineFixture, public ::testing::WithParamInterface<Move> {
  protected:
    Objects make() {
        GameObject& holder = engine.createObject("Holder");
        holder.setLocalEuler({0.0f, 0.0f, 20.0f});
        GameObject& followed = holder.addChild("Followed");
        GameObject& below = followed.addChild("Below");
        GameObject& loose = engine.createObject("Loose");
        followed.followPose(1);
        return {&holder, &followed, &below, &loose};
    }
};

TEST_P(MoveNoticesTest, AModuleThatHearsMovesIsToldOfEveryMoveAndNoOtherModuleIsAsked) {
    // The deaf module is made first: told every move, it would be the first to hear.
    DeafModule& deaf = engine.module<DeafModule>();
    MoveListener& listener = engine.module<MoveListener>();
    Objects o = make();
    listener.heard.clear();
    GetParam().move(o);
    ASSERT_FALSE(listener.heard.empty());
    for (const std::string& name : listener.heard) EXPECT_EQ(name, GetParam().told);
    EXPECT_TRUE(deaf.heard.empty());
    // A move of an object nobody follows is told to no one.
    listener.heard.clear();
    engine.createObject("Unfollowed").setLocalPosition({4.0f, 4.0f});
    o.below->setLocalPosition({1.0f, 1.0f});
    EXPECT_TRUE(listener.heard.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveNoticesTest,
    ::testing::Values(Move{"LocalPosition", "Followed",
                           [](Objects& o) {
                               o.followed->setLocalPosition({1.0f, 2.0f});
                           }},
                      Move{"LocalTurn", "Followed",
                           [](Objects& o) {
                               o.followed->setLocalEuler({0.0f, 0.0f, 30.0f});
                           }},
                      Move{"Spin", "Followed",
                           [](Objects& o) {
                               o.followed->rotateLocal({0.0f, 0.0f, 5.0f});
                           }},
                      Move{"WorldPosition", "Followed",
                           [](Objects& o) {
                               o.followed->setPosition({-3.0f, 1.0f});
                           }},
                      Move{"WorldTurn", "Followed", [](Objects& o) { o.followed->setRotation(-45.0f); }},
                      Move{"WorldPose", "Followed",
                           [](Objects& o) {
                               o.followed->setPose({2.0f, 5.0f}, 60.0f);
                           }},
                      Move{"HolderMoved", "Holder",
                           [](Objects& o) {
                               o.holder->setLocalPosition({6.0f, 0.0f});
                           }},
                      Move{"HolderTurned", "Holder", [](Objects& o) { o.holder->setRotation(90.0f); }},
                      Move{"GivenAnotherParent", "Followed",
                           [](Objects& o) { o.loose->adopt(o.holder->release(*o.followed)); }}),
    [](const auto& param) { return std::string(param.param.name); });

using MoveListenersTest = EngineFixture;

TEST_F(MoveListenersTest, EveryModuleThatHearsMovesIsToldUntilTheObjectIsNoLongerFollowed) {
    MoveListener& first = engine.module<MoveListener>();
    SecondListener& second = engine.module<SecondListener>();
    GameObject& truck = engine.createObject("Truck");
    truck.followPose(1);
    first.heard.clear();
    truck.setLocalPosition({1.0f, 1.0f});
    truck.followPose(-1);
    truck.setLocalPosition({2.0f, 2.0f});  // followed no longer: told to no one
    EXPECT_EQ(first.heard, std::vector<std::string>{"Truck"});
    EXPECT_EQ(second.heard, std::vector<std::string>{"Truck"});
}

// The follower placing its object is not told of that move; the other modules that hear
// moves are, once under a parent turned only about z and once for each part under a tipped
// one. The object goes where setPose would put it.
TEST_F(MoveListenersTest, APlacingByOneListenerIsToldToTheOthersOnly) {
    MoveListener& placer = engine.module<MoveListener>();
    SecondListener& other = engine.module<SecondListener>();
    GameObject& turned = engine.createObject("Turned");
    turned.setLocalEuler({0.0f, 0.0f, 30.0f});
    GameObject& tipped = engine.createObject("Tipped");
    tipped.setLocalEuler({20.0f, 0.0f, 30.0f});
    struct Case {
        GameObject* placed;
        GameObject* twin;
    };
    const Case cases[] = {{&turned.addChild("Flat"), &turned.addChild("FlatTwin")},
                          {&tipped.addChild("UnderTipped"), &tipped.addChild("UnderTippedTwin")}};
    for (const Case& c : cases) c.placed->followPose(1);
    for (const Case& c : cases) {
        c.placed->setPoseFor(placer, {3.0f, 4.0f}, 50.0f);
        c.twin->setPose({3.0f, 4.0f}, 50.0f);
        SCOPED_TRACE(c.placed->name());
        EXPECT_EQ(c.placed->localPosition().x, c.twin->localPosition().x);
        EXPECT_EQ(c.placed->localPosition().y, c.twin->localPosition().y);
        EXPECT_EQ(c.placed->localEuler().z, c.twin->localEuler().z);
    }
    EXPECT_TRUE(placer.heard.empty());
    EXPECT_EQ(other.heard, (std::vector<std::string>{"Flat", "UnderTipped", "UnderTipped"}));
}

}  // namespace
}  // namespace hr::test
