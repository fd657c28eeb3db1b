// The trace writes one JSON line per event whatever bytes its texts hold: scene texts, scene
// names and store keys come from files and need not be UTF-8.

#include "platform/engine/trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace hr {
namespace {

struct TextCase {
    const char* name;
    std::string text;
    std::string written;  // what the JSON line carries once read back
};

class TraceTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(TraceTextTest, TextBecomesValidJson) {
    const TextCase& c = GetParam();
    const TraceEvent e{"text", 3, 0.05, {{"text", c.text}, {c.text, 1}}};
    std::string line;
    ASSERT_NO_THROW(line = e.json());
    const nlohmann::json back = nlohmann::json::parse(line);
    EXPECT_EQ(back["text"], c.written);
    EXPECT_EQ(back[c.written], 1);
}

const std::string kReplacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(Bytes, TraceTextTest,
                         testing::Values(TextCase{"Plain", "Truck 1", "Truck 1"},
                                         TextCase{"Accented", "Caf\xC3\xA9", "Caf\xC3\xA9"},
                                         TextCase{"StrayByte", "Bus\xFF", "Bus" + kReplacement},
                                         TextCase{"CutSequence", "end\xE2\x82", "end" + kReplacement},
                                         TextCase{"Overlong", "\xC0\xAFx", kReplacement + kReplacement + "x"},
                                         TextCase{"LineBreakAndQuote", "a\n\"b\"", "a\n\"b\""}),
                         [](const testing::TestParamInfo<TextCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(TraceFile, EventWithBadBytesIsWrittenAndLaterEventsToo) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("trace_" + std::to_string(::getpid()) + ".jsonl");
    {
        Trace trace;
        std::string error;
        ASSERT_TRUE(trace.open(file.string(), error)) << error;
        trace.record("scene", {{"name", std::string("Day\xFFMode")}});
        trace.record("scene", {{"name", "DayMode"}});
    }
    std::ifstream in(file);
    std::string first, second;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    EXPECT_EQ(nlohmann::json::parse(first)["name"], "Day" + kReplacement + "Mode");
    EXPECT_EQ(nlohmann::json::parse(second)["name"], "DayMode");
    std::filesystem::remove(file);
}

// A trace file that stops taking lines (a full disk) says so once, names where it was cut, and
// the trace goes on for its listeners.
TEST(TraceFile, AFullDiskIsToldWithTheFrameItEndsBefore) {
    Trace trace;
    std::string error;
    ASSERT_TRUE(trace.open("/dev/full", error)) << error;
    EXPECT_EQ(trace.writeError(), "");
    int heard = 0;
    const int listener = trace.addListener([&](const TraceEvent&) { ++heard; });
    trace.setClock(7, 0.1);
    trace.record("scene", {{"name", "MainMenu"}});
    EXPECT_EQ(trace.writeError(),
              "cannot write the trace file /dev/full: No space left on device; it ends before frame 7");
    trace.setClock(8, 0.2);
    trace.record("scene", {{"name", "Garage"}});
    EXPECT_EQ(trace.writeError(),
              "cannot write the trace file /dev/full: No space left on device; it ends before frame 7");
    EXPECT_EQ(heard, 2);
    trace.removeListener(listener);
}

}  // namespace
}  // namespace hr
