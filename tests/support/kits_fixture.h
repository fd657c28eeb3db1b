#pragma once
// The kits' yard (tests/fixtures/kits): a truck, zones, traffic, a gate and driving controls.

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/control_selector.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/probe.h"

namespace hr::test {

class KitsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ControlSelector::resetForTests();
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("kits"), error)) << error;
        ASSERT_TRUE(engine.loadScene("Yard"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }
    GameObject& object(const std::string& path) {
        GameObject* o = engine.activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    GameObject& truck() { return object("Truck"); }
    Rigidbody& truckBody() { return *truck().getComponent<Rigidbody>(); }
    /// A Probe on `path` that writes "LABEL:enter OTHER" and "LABEL:exit OTHER".
    void probe(const std::string& path, const std::string& label) {
        object(path).addComponent<Probe>().label = label;
    }
    std::vector<std::string>& events() { return engine.module<ProbeLog>().events; }
    /// Only the contact lines of the probes.
    std::vector<std::string> contacts() {
        std::vector<std::string> out;
        for (const std::string& e : events())
            if (e.find(":enter ") != std::string::npos || e.find(":exit ") != std::string::npos)
                out.push_back(e);
        return out;
    }

    Engine engine;
};

}  // namespace hr::test
