/*
 * Lets a test drive an engine by hand on the basic scenes. SetUp installs the modules and sets the
 * scene folder but loads no scene, so a test loads one itself, calls frames() and reads the
 * probes' lines from events().
 */
#pragma once
// A fresh engine per test, stepping frames of exactly 1/60 s by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "tests/support/probe.h"

namespace hr::test {

inline std::filesystem::path fixtureDir(const std::string& name) {
    return std::filesystem::path(HAULROAD_TEST_DIR) / "fixtures" / name;
}

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("basic"), error)) << error;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }
    std::vector<std::string>& events() { return engine.module<ProbeLog>().events; }

    Engine engine;
};

}  // namespace hr::test
