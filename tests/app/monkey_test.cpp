// A monkey plays the shipped game at random: taps anywhere, presses on-screen buttons, calls
// operations of the scene's behaviours directly, drives the truck into zones, holds keys, waits,
// jumps between the scenes of the build list and lets the ad network answer. After every step
// there must be at most one ad manager and one music object, and the cash never below 0; the
// sanitizers watch everything else.
//
// HAULROAD_MONKEY_STEPS and HAULROAD_MONKEY_SEED change the run (tools/soak runs longer).

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/ad_network_module.h"
#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace hr {
namespace {

// Drives a whole Engine with random acts and checks a few invariants after each one. The test
// reads the step count and seed from the environment, builds a Monkey and calls step until it
// returns false or the count is reached. Each step picks one act by weight, runs one more frame so
// that queued input is delivered, then checks the object counts and the cash. The random
// generator, the history and the problem text outlive a restart of the game, while the engine is
// replaced, so one seed covers the whole run.
long long fromEnvironment(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    // atoll gives 0 for text that is not a number, so an unset, unreadable, zero or negative value
    // all end in the fallback; "12abc" gives 12.
    const long long n = text != nullptr ? std::atoll(text) : 0;
    return n > 0 ? n : fallback;
}

class Monkey {
  public:
    explicit Monkey(unsigned seed) : rng_(seed) { start(); }

    // A fresh run of the game, as after quitting and starting it again (the save is lost with
    // the memory store, which only the invariants look at).
    void start() {
        // Destroys the old engine before the new one is built; assignment alone would have both
        // alive for a while.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        app::installModules(*engine_);
        std::string error;
        EXPECT_TRUE(engine_->setScenesDir(std::string(HAULROAD_SOURCE_DIR) + "/scenes", error)) << error;
        engine_->setStore(Store::open(":memory:", error));
        // Needs the modules installed above. In manual mode the ad requests wait until answerAds
        // settles them.
        app::adNetwork(*engine_).setMode(adsdk::NetworkMode::Manual);
        load(engine_->buildList().front());
    }

    // One random act and the frame after it; false once an invariant is broken.
    bool step() {
        // The limits are cumulative, so an act's share is the gap to the one before: 30% buttons,
        // 12% taps, 14% operations, 10% zones, 14% waiting, 5% scene loads, 7% ads and 8% keys.
        const int roll = pick(100);
        if (roll < 30)
            pressButton();
        else if (roll < 42)
            tap({static_cast<float>(pick(1280)), static_cast<float>(pick(720))});
        else if (roll < 56)
            callOperation();
        else if (roll < 66)
            enterZone();
        else if (roll < 80)
            wait(1 + pick(120));
        else if (roll < 85)
            load(engine_->buildList()[static_cast<std::size_t>(
                pick(static_cast<int>(engine_->buildList().size())))]);
        else if (roll < 92)
            answerAds();
        else
            holdKey();
        // Delivers the pointer or key release that tap and holdKey leave in the queue, and lets
        // the act take effect before the check.
        wait(1);
        return check();
    }

    std::string history() const {
        std::string out;
        for (const std::string& line : history_) out += "  " + line + "\n";
        return out;
    }
    const std::string& problem() const { return problem_; }

  private:
    // Gives 0 to n - 1. It also gives 0 for an empty range, so callers must test for an empty list
    // before indexing with it. Plain modulo on mt19937 yields the same sequence with every
    // standard library, which the standard distributions do not promise.
    int pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // Called before the act, so the scene named is the one the act starts in. Only the last 25
    // lines are kept, enough to show what led to a failure.
    void note(std::string what) {
        const Scene* scene = engine_->activeScene();
        history_.push_back((scene != nullptr ? scene->name() : std::string("-")) + ": " + std::move(what));
        if (history_.size() > 25) history_.pop_front();
    }

    void load(const std::string& name) {
        note("load " + name);
        engine_->loadScene(name);
    }

    void wait(int frames) {
        for (int i = 0; i < frames; ++i) engine_->runFrame(Engine::kFixedStep);
    }

    void tap(Vec2 at) {
        note("tap " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)));
        // Press and release go into different frames: this frame sees the press, and the release
        // waits for the next one.
        engine_->input().queue({InputEvent::Type::PointerDown, at, 0, {}});
        engine_->runFrame(Engine::kFixedStep);
        engine_->input().queue({InputEvent::Type::PointerUp, at, 0, {}});
    }

    void pressButton() {
        std::vector<GameObject*> buttons;
        engine_->forEachObject([&](GameObject& o) {
            const auto* b = o.getComponent<Button>();
            if (b != nullptr && b->interactable() && o.activeInScene() &&
                o.getComponent<RectTransform>() != nullptr)
                buttons.push_back(&o);
        });
        if (buttons.empty()) return;
        GameObject* b = buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
        note("press " + b->path());
        // Goes through the pointer input like a player's tap instead of calling the button. The
        // object pointers are used only before tap runs a frame, since a frame may destroy
        // objects.
        tap(b->getComponent<RectTransform>()->canvasRect().centre());
    }

    void callOperation() {
        std::vector<std::pair<Component*, const OpInfo*>> ops;
        engine_->forEachObject([&](GameObject& o) {
            if (!o.activeInScene()) return;
            for (const auto& c : o.components()) {
                const ClassInfo* info = Registry::global().classOf(*c);
                if (info == nullptr) continue;
                // Quitting ends the process's game; everything else is fair.
                for (const OpInfo& op : info->ops)
                    if (op.name != "ExitYes") ops.emplace_back(c.get(), &op);
            }
        });
        if (ops.empty()) return;
        const auto [component, op] = ops[static_cast<std::size_t>(pick(static_cast<int>(ops.size())))];
        // Gives -1 to 7, so operations also meet a negative index and ones beyond a five-entry
        // table.
        const int argument = pick(9) - 1;
        note("call " + component->typeName() + "." + op->name + " " + std::to_string(argument) + " on " +
             component->gameObject().path());
        engine_->dispatch([&, component = component, op = op] { op->invoke(*component, argument); });
    }

    void enterZone() {
        GameObject* truck = nullptr;
        std::vector<GameObject*> zones;
        engine_->forEachObject([&](GameObject& o) {
            if (!o.activeInScene()) return;
            if (o.tag() == "Player" && truck == nullptr) truck = &o;
            for (const auto& c : o.components())
                if (const auto* col = dynamic_cast<const Collider*>(c.get());
                    col != nullptr && col->isTrigger) {
                    zones.push_back(&o);
                    // An object with several trigger colliders is listed once, so it is not picked
                    // more often than others.
                    break;
                }
        });
        if (truck == nullptr || zones.empty()) return;
        GameObject* zone = zones[static_cast<std::size_t>(pick(static_cast<int>(zones.size())))];
        note("enter " + zone->path());
        PhysicsWorld& world = engine_->module<PhysicsWorld>();
        // Moves the truck so that its centre, not its origin, lands on the zone's centre. With
        // position (10, 0) and centre (12, 1) the offset is (2, 1), so a zone at (50, 20) puts the
        // position at (48, 19).
        const Vec2 offset = world.centre(*truck) - truck->position();
        truck->setPosition(world.centre(*zone) - offset);
    }

    void answerAds() {
        adsdk::Network& net = app::adNetwork(*engine_);
        const int what = pick(3);
        note(what == 0 ? "ads load" : what == 1 ? "ads fail" : "ads close");
        if (what == 0) net.completePendingLoads();
        if (what == 1) net.failPendingLoads();
        if (what == 2) net.closeFullScreen();
    }

    void holdKey() {
        static const char* kKeys[] = {"up", "down", "left", "right", "space", "escape"};
        // The 6 must match the number of entries in kKeys.
        const std::string key = kKeys[pick(6)];
        const int frames = 1 + pick(90);
        note("key " + key + " " + std::to_string(frames));
        engine_->input().queue({InputEvent::Type::KeyDown, {}, 0, key});
        wait(frames);
        engine_->input().queue({InputEvent::Type::KeyUp, {}, 0, key});
    }

    // Counts by type name over the objects walked, without the activeInScene test the acts use. A
    // problem once set is never cleared, so later steps fail too; if several hold at once, the
    // last one tested is kept.
    bool check() {
        int ads = 0;
        int music = 0;
        engine_->forEachObject([&](GameObject& o) {
            for (const auto& c : o.components()) {
                ads += c->typeName() == "Ads";
                music += c->typeName() == "MusicPlayer";
            }
        });
        const int cash = engine_->store().getInt("TotalCash");
        if (ads > 1) problem_ = std::to_string(ads) + " ad managers";
        if (music > 1) problem_ = std::to_string(music) + " music objects";
        if (cash < 0) problem_ = "cash " + std::to_string(cash);
        // Restarts only when nothing is wrong, so that a broken state is reported and not
        // replaced. The note comes first because it reads the scene of the engine that start
        // destroys.
        if (problem_.empty() && engine_->quitRequested()) {
            note("the game quit; starting it again");
            ++restarts_;
            start();
        }
        return problem_.empty();
    }

  public:
    int restarts() const { return restarts_; }

  private:
    std::mt19937 rng_;
    std::unique_ptr<Engine> engine_;
    int restarts_ = 0;
    std::deque<std::string> history_;
    std::string problem_;
};

TEST(Monkey, RandomPlayKeepsOneAdManagerOneMusicObjectAndCashNotNegative) {
    const long long steps = fromEnvironment("HAULROAD_MONKEY_STEPS", 1000);
    const auto seed = static_cast<unsigned>(fromEnvironment("HAULROAD_MONKEY_SEED", 20261230));
    Monkey monkey(seed);
    long long done = 0;
    // The break skips the increment, so done equals steps only if every step passed; otherwise it
    // is the zero-based index of the failing step.
    for (; done < steps; ++done)
        if (!monkey.step()) break;
    EXPECT_EQ(done, steps) << "seed " << seed << ", step " << done << ": " << monkey.problem()
                           << "\nlast acts:\n"
                           << monkey.history();
    std::printf("monkey: %lld steps, %d failures (seed %u, %d quits)\n", done, done == steps ? 0 : 1, seed,
                monkey.restarts());
}

}  // namespace
}  // namespace hr
