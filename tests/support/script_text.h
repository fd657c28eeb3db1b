#pragma once
// Runs a script given as text on a test's engine, as `haulroad --script` would: the text goes
// to a temporary file named after the running test, which is removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script_runner.h"
#include "platform/engine/engine.h"

namespace hr::test {

/// What a script run printed, and its exit code (0 passed, 1 a check failed, 2 a bad script).
struct ScriptResult {
    int code;
    std::string out;
};

inline ScriptResult runScriptText(Engine& engine, const std::string& text) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("haulroad-script-" + std::to_string(::getpid()) + "-" + name + ".hrs");
    std::ofstream(file) << text;
    std::ostringstream out;
    app::ScriptRunner runner(engine, file);
    const int code = runner.run(out);
    std::filesystem::remove(file);
    return {code, out.str()};
}

}  // namespace hr::test
