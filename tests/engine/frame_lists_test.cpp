// The engine keeps lists between frames instead of walking the tree: the components that
// have a frame step, the objects by tag, the cameras, whether each object is shown. These
// tests change the tree in the middle of a frame step and check that nothing goes stale.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// Runs `action` in its first frame step.
struct Actor : Component {
    std::function<void()> action;
    void update() override {
        if (action) std::exchange(action, nullptr)();
    }
};

class FrameListsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine.loadScene("Field"));
    }
    GameObject& object(const std::string& path) {
        GameObject* o = engine.activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    int count(const std::string& e) {
        return static_cast<int>(std::count(events().begin(), events().end(), e));
    }
    /// The "t:update" lines of one frame.
    int stepsInAFrame() {
        events().clear();
        frames(1);
        return count("t:update");
    }
};

struct ChangeCase {
    const char* name;
    const char* target;  ///< Marker0 comes before the actor (on Marker1), Truck/Cab after it
    bool hiddenFirst;    ///< the target is hidden before the frame
    std::function<void(Engine&, GameObject&)> change;
    int stepsThisFrame;
    int stepsNextFrame;
};

class ChangeDuringAStep : public FrameListsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeDuringAStep, StepsFollowTheTreeAsItIsWhenTheirTurnComes) {
    const ChangeCase& c = GetParam();
    GameObject& target = object(c.target);
    target.addComponent<Probe>().label = "t";
    if (c.hiddenFirst) target.setActive(false);
    frames(1);
    auto& actor = object("Marker1").addComponent<Actor>();
    frames(1);  // the actor starts
    actor.action = [&] { c.change(engine, target); };
    EXPECT_EQ(stepsInAFrame(), c.stepsThisFrame);
    EXPECT_EQ(stepsInAFrame(), c.stepsNextFrame);
    EXPECT_LE(count("t:start"), 1);
}

const auto hide = [](Engine&, GameObject& o) { o.setActive(false); };
const auto show = [](Engine&, GameObject& o) { o.setActive(true); };
const auto destroy = [](Engine& e, GameObject& o) { e.destroy(o); };
const auto hideAndShow = [](Engine&, GameObject& o) {
    o.setActive(false);
    o.setActive(true);
};
const auto hideParent = [](Engine&, GameObject& o) { o.parent()->setActive(false); };
const auto keepAcrossLoads = [](Engine& e, GameObject& o) { e.keepAcrossLoads(o); };

INSTANTIATE_TEST_SUITE_P(Changes, ChangeDuringAStep,
                         ::testing::Values(
                             // Already stepped this frame when hidden; never again after.
                             ChangeCase{"HideAnEarlierObject", "Marker0", false, hide, 1, 0},
                             ChangeCase{"HideALaterObject", "Truck/Cab", false, hide, 0, 0},
                             ChangeCase{"HideTheParentOfALaterObject", "Truck/Cab", false, hideParent, 0, 0},
                             ChangeCase{"DestroyALaterObject", "Truck/Cab", false, destroy, 0, 0},
                             ChangeCase{"DestroyAnEarlierObject", "Marker0", false, destroy, 1, 0},
                             // Shown in a step: it starts before the next frame's steps, then steps.
                             ChangeCase{"ShowALaterObject", "Truck/Cab", true, show, 0, 1},
                             ChangeCase{"ShowAnEarlierObject", "Marker0", true, show, 0, 1},
                             ChangeCase{"HideAndShowALaterObject", "Truck/Cab", false, hideAndShow, 1, 1},
                             // Moved to the kept objects: still shown, still stepped.
                             ChangeCase{"KeepALaterObjectAcrossLoads", "Truck/Cab", false, keepAcrossLoads, 1,
                                        1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FrameListsTest, ObjectsMadeInAStepStartAndStepFromTheNextFrame) {
    frames(1);
    auto& actor = object("Marker1").addComponent<Actor>();
    frames(1);
    actor.action = [&] {
        engine.createObject("Made").addComponent<Probe>().label = "t";
        object("Marker0").addComponent<Probe>().label = "t";
    };
    EXPECT_EQ(stepsInAFrame(), 0);
    EXPECT_EQ(count("t:start"), 0);
    EXPECT_EQ(stepsInAFrame(), 2);
    EXPECT_EQ(count("t:start"), 2);
}

TEST_F(FrameListsTest, AComponentAddedToAShownObjectOutsideAFrameStartsInTheNext) {
    frames(2);
    object("Marker0").addComponent<Probe>().label = "t";
    EXPECT_EQ(stepsInAFrame(), 1);
    EXPECT_EQ(count("t:start"), 1);
}

TEST_F(FrameListsTest, ShownFlagFollowsParentsDestroysAndMoves) {
    GameObject& truck = object("Truck");
    GameObject& cab = object("Truck/Cab");
    truck.setActive(false);
    EXPECT_FALSE(cab.activeInScene());
    cab.setActive(false);
    truck.setActive(true);
    EXPECT_FALSE(cab.activeInScene()) << "its own flag keeps it hidden";
    cab.setActive(true);
    EXPECT_TRUE(cab.activeInScene());
    // Under a hidden parent, then taken out of it to the kept objects: shown again.
    truck.setActive(false);
    engine.keepAcrossLoads(cab);
    EXPECT_TRUE(cab.activeInScene());
    GameObject& child = cab.addChild("Child");
    EXPECT_TRUE(child.activeInScene());
    engine.destroy(cab);
    EXPECT_FALSE(child.activeInScene());
}

TEST_F(FrameListsTest, TheActiveObjectWithATagIsTheFirstShownInSceneOrder) {
    GameObject& truck = object("Truck");
    GameObject& late = engine.createObject("Late");
    late.setTag("Player");
    EXPECT_EQ(engine.findActiveTagged("Player"), &truck) << "tagged later, but earlier in the scene";
    truck.setActive(false);
    EXPECT_EQ(engine.findActiveTagged("Player"), &late);
    object("Marker0").setTag("Player");
    EXPECT_EQ(engine.findActiveTagged("Player"), &object("Marker0"));
    object("Marker0").setTag("Untagged");
    engine.destroy(late);
    EXPECT_EQ(engine.findActiveTagged("Player"), nullptr);
    truck.setActive(true);
    EXPECT_EQ(engine.findActiveTagged("Player"), &truck);
    truck.setTag("Other");
    EXPECT_EQ(engine.findActiveTagged("Player"), nullptr);
    EXPECT_EQ(engine.findActiveTagged("Other"), &truck);
    frames(1);  // `late` is freed: the index forgets it
    EXPECT_EQ(engine.findActiveTagged("Player"), nullptr);
    // Kept objects come after the scene's.
    GameObject& kept = engine.createObject("Kept");
    kept.setTag("Other");
    engine.keepAcrossLoads(kept);
    EXPECT_EQ(engine.findActiveTagged("Other"), &truck);
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_EQ(engine.findActiveTagged("Other"), &kept);
}

TEST_F(FrameListsTest, ACameraFollowsTheShownObjectWithItsTag) {
    GameObject& second = engine.createObject("Second");
    second.setTag("Player");
    second.setPosition({50.0f, 0.0f});
    auto& camera = engine.createObject("Camera").addComponent<Camera>();
    camera.followTag = "Player";
    frames(1);
    EXPECT_EQ(camera.centre(), object("Truck").position());
    object("Truck").setActive(false);
    frames(1);
    EXPECT_EQ(camera.centre(), (Vec2{50.0f, 0.0f}));
}

TEST_F(FrameListsTest, TheDeepestShownEnabledCameraIsUsedAndTheLaterWinsATie) {
    auto& a = object("Marker0").addComponent<Camera>();
    auto& b = object("Marker1").addComponent<Camera>();
    EXPECT_EQ(activeCamera(engine), &b) << "a tie goes to the later in the scene";
    a.depth = 1.0f;
    EXPECT_EQ(activeCamera(engine), &a);
    object("Marker0").setActive(false);
    EXPECT_EQ(activeCamera(engine), &b);
    b.setEnabled(false);
    EXPECT_EQ(activeCamera(engine), nullptr);
    object("Marker0").setActive(true);
    engine.destroy(object("Marker0"));
    frames(1);  // freed: no longer listed
    EXPECT_EQ(activeCamera(engine), nullptr);
    b.setEnabled(true);
    EXPECT_EQ(activeCamera(engine), &b);
}

TEST_F(FrameListsTest, TheCameraInUseIsLookedForAgainAfterEveryChangeThatMatters) {
    // Cam0 (a) comes before Holder/Cam1 (b): b is in use, winning the tie. Each change after a
    // look makes another the camera in use (or none), and the next look sees it.
    struct Cams {
        Camera* a;
        Camera* b;
        GameObject* holder;
    };
    struct Case {
        const char* what;
        std::function<Camera*(Engine&, Cams&)> change;  // returns the camera now in use
    };
    const Case cases[] = {
        {"the used one's object hidden",
         [](Engine&, Cams& c) {
             c.b->gameObject().setActive(false);
             return c.a;
         }},
        {"its holder hidden",
         [](Engine&, Cams& c) {
             c.holder->setActive(false);
             return c.a;
         }},
        {"moved under a hidden object",
         [](Engine& e, Cams& c) {
             GameObject& hidden = e.createObject("Hidden");
             hidden.setActive(false);
             hidden.adopt(c.holder->release(c.b->gameObject()));
             return c.a;
         }},
        {"the other made deeper",
         [](Engine&, Cams& c) {
             c.a->depth = 1.0f;
             return c.a;
         }},
        {"the used one switched off",
         [](Engine&, Cams& c) {
             c.b->setEnabled(false);
             return c.a;
         }},
        {"both switched off",
         [](Engine&, Cams& c) {
             c.a->setEnabled(false), c.b->setEnabled(false);
             return static_cast<Camera*>(nullptr);
         }},
        {"the used one destroyed and freed",
         [](Engine& e, Cams& c) {
             e.destroy(*c.holder);
             e.runFrame(Engine::kFixedStep);
             return c.a;
         }},
        {"a camera attached later in the scene",
         [](Engine& e, Cams&) { return &e.createObject("Late").addComponent<Camera>(); }},
        {"a hidden camera shown, later in the scene",
         [](Engine& e, Cams&) {
             GameObject& late = e.createObject("Late");
             late.setActive(false);
             Camera& c = late.addComponent<Camera>();
             (void)activeCamera(e);
             late.setActive(true);
             return &c;
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.loadScene("Menu"));
        Cams cams{};
        cams.a = &engine.createObject("Cam0").addComponent<Camera>();
        cams.holder = &engine.createObject("Holder");
        cams.b = &cams.holder->addChild("Cam1").addComponent<Camera>();
        ASSERT_EQ(activeCamera(engine), cams.b) << c.what;
        ASSERT_EQ(activeCamera(engine), cams.b) << c.what;
        Camera* want = c.change(engine, cams);
        EXPECT_EQ(activeCamera(engine), want) << c.what;
    }
}

/// The names of the buttons bound to `op` (with `argument` when given), as the bot sees them.
std::vector<std::string> boundTo(Engine& engine, const std::string& className, const std::string& op,
                                 std::optional<int> argument = std::nullopt) {
    std::vector<std::string> names;
    for (Button* b : UiModule::buttonsBoundTo(engine, className, op, argument))
        names.push_back(b->gameObject().name());
    return names;
}

using Names = std::vector<std::string>;

TEST_F(FrameListsTest, ButtonsBoundToAnOperationAreTheShownInteractableOnesInSceneOrder) {
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_EQ(boundTo(engine, "", "go"), (Names{"GoButton", "GoThenPing"}));
    EXPECT_EQ(boundTo(engine, "Probe", "go", 2), (Names{"GoThenPing"}));
    EXPECT_EQ(boundTo(engine, "Other", "go"), Names{});
    // A button set up later on an object earlier in the scene comes first.
    GameObject& title = *engine.activeScene()->find("Canvas/Panel/Title");
    title.addComponent<Button>().onClick_ =
        engine.activeScene()->find("Canvas/GoButton")->getComponent<Button>()->onClick();
    EXPECT_EQ(boundTo(engine, "", "go", 1), (Names{"GoButton"})) << "its panel is hidden";
    title.parent()->setActive(true);
    EXPECT_EQ(boundTo(engine, "", "go", 1), (Names{"Title", "GoButton"}));
    engine.activeScene()->find("Canvas/GoButton")->getComponent<Button>()->setInteractable(false);
    EXPECT_EQ(boundTo(engine, "", "go"), (Names{"Title", "GoThenPing"}));
    engine.destroy(*engine.activeScene()->find("Canvas/GoThenPing"));
    EXPECT_EQ(boundTo(engine, "", "go"), (Names{"Title"}));
    frames(1);  // freed: no longer listed
    EXPECT_EQ(boundTo(engine, "", "go"), (Names{"Title"}));
}

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

TEST_F(FrameListsTest, ComponentsAreFoundByTheirClassOrABaseClass) {
    GameObject& o = object("Marker0");
    auto& other = o.addComponent<Other>();
    auto& derived = o.addComponent<Derived>();
    auto& base = o.addComponent<Base>();
    EXPECT_EQ(o.getComponent<Base>(), &derived) << "the first that is a Base";
    EXPECT_EQ(o.getComponent<Derived>(), &derived);
    EXPECT_EQ(o.getComponent<Other>(), &other);
    EXPECT_EQ(o.getComponent<Component>(), &other);
    GameObject& plain = object("Marker1");
    plain.addComponent<Base>();
    EXPECT_EQ(plain.getComponent<Derived>(), nullptr) << "a Base is not a Derived";
    EXPECT_EQ(plain.getComponent<Other>(), nullptr);
    (void)base;
}

/// A module that notes how many were made.
struct CountedModule : EngineModule {
    explicit CountedModule(Engine&) { ++made; }
    static inline int made = 0;
};

TEST(ModuleLookupTest, AModuleIsFoundOnlyInTheEngineThatMadeIt) {
    CountedModule::made = 0;
    Engine first;
    EXPECT_EQ(first.findModule<CountedModule>(), nullptr) << "not made yet";
    CountedModule& made = first.module<CountedModule>();
    EXPECT_EQ(first.findModule<CountedModule>(), &made);
    EXPECT_EQ(&first.module<CountedModule>(), &made) << "made once";
    Engine second;
    EXPECT_EQ(second.findModule<CountedModule>(), nullptr) << "each engine has its own";
    EXPECT_NE(&second.module<CountedModule>(), &made);
    EXPECT_EQ(CountedModule::made, 2);
}

/// One of many module classes, counting its late updates.
template <int N>
struct LateModule : EngineModule {
    explicit LateModule(Engine&) {}
    void lateUpdate() override { ++updates; }
    int updates = 0;
};

/// Makes LateModule<0..31> in its first late update, as a behaviour that asks for a module from
/// inside a module's call (a contact handler during the physics step) does.
struct MakingModule : EngineModule {
    explicit MakingModule(Engine& e) : engine(e) {}
    void lateUpdate() override {
        if (std::exchange(made, true)) return;
        makeAll(std::make_integer_sequence<int, 32>{});
    }
    template <int... N>
    void makeAll(std::integer_sequence<int, N...>) {
        (engine.module<LateModule<N>>(), ...);
    }
    Engine& engine;
    bool made = false;
};

TEST(ModuleLookupTest, ModulesMadeDuringAModuleCallJoinFromTheNextCall) {
    Engine engine;
    engine.module<MakingModule>();
    LateModule<100>& after = engine.module<LateModule<100>>();
    engine.runFrame(Engine::kFixedStep);
    EXPECT_EQ(after.updates, 1) << "the modules made before the call all get it";
    EXPECT_EQ(engine.module<LateModule<0>>().updates, 0) << "one made during the call waits for the next";
    EXPECT_EQ(engine.module<LateModule<31>>().updates, 0);
    engine.runFrame(Engine::kFixedStep);
    EXPECT_EQ(after.updates, 2);
    EXPECT_EQ(engine.module<LateModule<0>>().updates, 1);
    EXPECT_EQ(engine.module<LateModule<31>>().updates, 1);
}

TEST_F(FrameListsTest, ComesBeforeIsTheTreesDepthFirstOrder) {
    // The order sorts of buttons and stops rely on: every pair of the scene, parents before
    // children, siblings in file order, whatever their depths.
    std::vector<const GameObject*> order;
    engine.forEachObject([&](GameObject& o) { order.push_back(&o); });
    ASSERT_GT(order.size(), 3u);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = 0; j < order.size(); ++j)
            EXPECT_EQ(engine.comesBefore(*order[i], *order[j]), i < j)
                << order[i]->path() << " against " << order[j]->path();
}

}  // namespace
}  // namespace hr::test
