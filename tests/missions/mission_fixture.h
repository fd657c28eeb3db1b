/*
 * Runs a real engine on a chosen scene and turns its trace events into short strings that a test
 * can compare. A test sets the selections, calls load(), then moves the game with frames(),
 * enter() and call(). The trace listener passes each event to note(), which appends to effects,
 * and load(), enter() and call() empty that list, so it holds what came after the latest of them.
 * The selections are static and outlive the engine, so both SetUp and TearDown put them back to 0.
 */
#pragma once
// A fresh engine on the small mission scenes of tests/fixtures/missions, with every selection
// back at 0, and the trace of what the mission does, one short line per effect:
// "hide HUD", "drag 10", "destroy LoadZone", "store TotalCash 500", "camera MainCamera off",
// "ad ShowSmallBanner".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "garage/garage.h"
#include "missions/trigger_router.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "shell/modes.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {

class MissionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("missions"), error)) << error;
        // The store lives in memory, so saved keys from one test can't reach the next.
        engine.setStore(Store::open(":memory:", error));
        Garage::_index = 0;
        GarageCharacter::_index = 0;
        for (const ModeRow* mode : modeRows()) mode->level() = 0;
        listener_ = engine.trace().addListener([this](const TraceEvent& e) { note(e); });
    }
    void TearDown() override {
        // The listener holds `this`, and effects is destroyed before engine because it is declared
        // after it. Without this removal, an event traced while the engine shuts down would write
        // to a dead vector.
        engine.trace().removeListener(listener_);
        Garage::_index = 0;
        GarageCharacter::_index = 0;
        for (const ModeRow* mode : modeRows()) mode->level() = 0;
    }

    void load(const char* scene) {
        ASSERT_TRUE(engine.loadScene(scene));
        // Drops the effects of the load itself; what the scene does in later frames is still
        // recorded.
        effects.clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }
    // Counts 60 frames to a second. The added 0.5 rounds to the nearest frame, so 3.4 s gives 204
    // frames even if the product falls just under 204.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    GameObject& object(const std::string& path) {
        GameObject* o = engine.activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        // With a wrong path the test is marked failed, but the root stands in so that the caller
        // still gets a valid reference.
        return o != nullptr ? *o : engine.activeScene()->root();
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    bool active(const std::string& path) { return object(path).activeInScene(); }

    /// The truck of the selected vehicle enters `zone`: the engine's contact, without physics.
    void enter(const std::string& truck, const std::string& zone) {
        effects.clear();
        // No frame runs here, so effects holds just what the handler does at once; delayed steps
        // need frames() or seconds() afterwards.
        component<TriggerRouter>(truck).onTriggerEnter(object(zone));
    }
    /// Runs operation `op` of the behaviour of class `className` on `path`, as a button would.
    void call(const std::string& path, const std::string& className, const std::string& op) {
        // The first component whose registered class name matches is used, and the search ends
        // there.
        for (const auto& c : object(path).components()) {
            const ClassInfo* info = Registry::global().classOf(*c);
            if (info == nullptr || info->name != className) continue;
            const OpInfo* found = info->op(op);
            ASSERT_NE(found, nullptr) << className << " has no " << op;
            effects.clear();
            engine.dispatch([&] { found->invoke(*c, 0); });
            return;
        }
        ADD_FAILURE() << "no " << className << " on " << path;
    }
    std::string scene() const { return engine.activeScene()->name(); }
    int stored(const std::string& key) { return engine.store().getInt(key); }
    bool hasKey(const std::string& key) { return engine.store().hasKey(key); }

    Engine engine;
    std::vector<std::string> effects;

  private:
    void note(const TraceEvent& e) {
        // Keeps the part after the last slash: "Trucks/Truck0" gives "Truck0". Without a slash,
        // rfind returns npos, npos + 1 wraps to 0 and the whole name stays.
        auto last = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
        const std::string object = last(e.text("object"));
        // Events of other kinds add nothing. Numbers are cut to whole ones, so a volume of 0.5
        // would read as "enginevolume 0".
        if (e.event == "show" || e.event == "hide" || e.event == "destroy")
            effects.push_back(e.event + " " + object);
        else if (e.event == "drag" || e.event == "enginevolume" || e.event == "timescale")
            effects.push_back(e.event + " " + std::to_string(static_cast<int>(e.number("value"))));
        else if (e.event == "store")
            effects.push_back("store " + e.text("key") + " " +
                              std::to_string(static_cast<int>(e.number("value"))));
        else if (e.event == "camera" || e.event == "animator")
            effects.push_back(e.event + " " + object + (e.flag("enabled") ? " on" : " off"));
        else if (e.event == "scene")
            effects.push_back("scene " + e.text("name"));
        else if (e.event == "adcall")
            effects.push_back("ad " + e.text("op"));
    }
    int listener_ = 0;
};

}  // namespace hr::test
