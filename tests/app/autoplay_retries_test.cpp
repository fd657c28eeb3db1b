// The autoplay bot on a day level that fails the moment it starts (its start stands in the
// water): it retries the level three times, gives up on the fourth failure and says so.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/app.h"
#include "app/autoplay.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"
#include "tests/support/scene_copy.h"

namespace hr::test {
namespace {

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(AutoplayRetries, ALevelThatFailsAtOnceIsTriedFourTimes) {
    const SceneCopy scenes(std::filesystem::path(HAULROAD_SOURCE_DIR) / "scenes", "failing_level");
    // The first stretch of water of day level 1 moved onto the level's start.
    scenes.replace("prefabs/day/level0.yaml", "position: [104.5, 17.5]", "position: [0, 0]");
    Engine engine;
    app::installModules(engine);
    std::string error;
    ASSERT_TRUE(engine.setScenesDir(scenes.dir(), error)) << error;
    engine.setStore(Store::open(":memory:", error));
    ASSERT_TRUE(engine.loadScene(engine.buildList().front()));
    std::ostringstream out;
    const int code = app::runAutoplay(engine, {.mode = "day", .levels = 1}, out);
    const std::string text = out.str();
    EXPECT_EQ(code, 1) << text;
    EXPECT_EQ(count(text, "panel FailPanel shown"), 4) << text;
    EXPECT_EQ(count(text, "level 0 failed; retrying"), 3) << text;
    EXPECT_EQ(count(text, "gave up after failing level 0 four times"), 1) << text;
    EXPECT_EQ(count(text, "completed"), 0) << text;
}

}  // namespace
}  // namespace hr::test
