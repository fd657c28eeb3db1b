// The log and the trace call their listeners outside their own locks: a listener may log,
// record or remove a listener without waiting on itself, and a removed listener is never
// called again, whichever thread writes.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"

namespace hr::test {
namespace {

class ListenerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (int id : logIds) log::removeListener(id);
    }
    std::vector<int> logIds;
};

TEST_F(ListenerTest, ALogListenerThatLogsDoesNotWaitOnItself) {
    std::vector<std::string> seen;
    logIds.push_back(log::addListener([&](log::Level, std::string_view text) {
        seen.emplace_back(text);
        log::debug("listener saw a line");  // would wait forever under the log's lock
    }));
    log::debug("first");
    log::debug("second");
    // The listener's own lines reach stderr and the file, not the listeners again.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ListenerTest, ATraceListenerMayLogRecordAndRemoveItself) {
    Trace trace;
    std::vector<std::string> events;
    int id = 0;
    id = trace.addListener([&](const TraceEvent& e) {
        events.push_back(e.event + ":" + e.text("text"));
        if (e.event == "drag") {
            log::info("drag seen");  // comes back as the trace's "log" event
            trace.record("echo");    // a nested event
        }
        if (e.event == "stop") trace.removeListener(id);
    });
    trace.record("drag");
    trace.record("stop");
    trace.record("after");
    EXPECT_EQ(events, (std::vector<std::string>{"drag:", "log:drag seen", "echo:", "stop:"}));
}

TEST_F(ListenerTest, ARemovedListenerIsNotCalledWhileAnotherThreadLogs) {
    std::atomic<bool> removed{false};
    std::atomic<int> lateCalls{0};
    std::atomic<int> calls{0};
    const int id = log::addListener([&](log::Level, std::string_view) {
        ++calls;
        if (removed) ++lateCalls;
    });
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) log::debug("from the other thread");
    });
    while (calls < 100) std::this_thread::yield();
    log::removeListener(id);
    removed = true;
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    stop = true;
    writer.join();
    EXPECT_EQ(lateCalls, 0);
}

}  // namespace
}  // namespace hr::test
