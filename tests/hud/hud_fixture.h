#pragma once
// The hud tests' scene: a road east then north with its stops saved in hidden stretches, a
// truck, a camera following it, and the driving screen's marks (tests/fixtures/hud).

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/store.h"
#include "platform/ui/text.h"
#include "platform/vehicle/control_selector.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {

class HudFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ControlSelector::resetForTests();
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("hud"), error)) << error;
    }
    void TearDown() override { ControlSelector::resetForTests(); }
    void load() {
        ASSERT_TRUE(engine.loadScene("Road"));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }
    GameObject& object(const std::string& path) {
        GameObject* o = engine.activeScene()->find(path);
        if (o == nullptr) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text(); }
    bool shown(const std::string& path) { return object(path).activeInScene(); }
    /// Takes a zone off the road, as the truck's router does once it has been entered.
    void pass(const std::string& path) {
        engine.destroy(object(path));
        frames(1);
    }

    Engine engine;
};

}  // namespace hr::test
