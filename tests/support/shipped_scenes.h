#pragma once
// A fresh engine with every module, on the shipped scenes (scenes/), with an in-memory store.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"

namespace hr::test {

inline std::filesystem::path shippedScenesDir() {
    return std::filesystem::path(HAULROAD_TEST_DIR).parent_path() / "scenes";
}

class ShippedScenesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(shippedScenesDir(), error)) << error;
        engine.setStore(Store::open(":memory:", error));
    }

    Engine engine;
};

}  // namespace hr::test
