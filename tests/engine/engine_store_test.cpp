#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/store.h"

namespace hr::test {
namespace {

// An engine given no store opens one in memory on first use. When even that fails (no
// memory), the caller gets the reason instead of a store that is not there.
TEST(EngineStoreTest, AStoreThatCannotOpenIsAClearErrorAndALaterCallTriesAgain) {
    Engine engine;
    const sqlite3_int64 limit = sqlite3_hard_heap_limit64(-1);
    sqlite3_hard_heap_limit64(1);
    std::string message;
    try {
        engine.store();
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    sqlite3_hard_heap_limit64(limit);
    EXPECT_NE(message.find("the engine has no store"), std::string::npos) << message;
    engine.store().setInt("TotalCash", 5);
    EXPECT_EQ(engine.store().getInt("TotalCash"), 5);
}

}  // namespace
}  // namespace hr::test
