#pragma once
// Runs a script given as text on a test's engine, as `haulroad --script` would: the text goes
// to a file in a folder of its own (mkdtemp), which is removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

/// A folder of its own under the system's temporary folder, removed with this.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "haulroad-script-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// Runs the script at `file`; `prepare` may set the runner up first (its commands, Escape).
inline ScriptResult runScriptFile(Engine& engine, const std::filesystem::path& file,
                                  const std::function<void(app::ScriptRunner&)>& prepare = {}) {
    std::ostringstream out;
    app::ScriptRunner runner(engine, file);
    if (prepare) prepare(runner);
    const int code = runner.run(out);
    return {code, out.str()};
}

inline ScriptResult runScriptText(Engine& engine, const std::string& text,
                                  const std::function<void(app::ScriptRunner&)>& prepare = {}) {
    TempFolder folder;
    EXPECT_FALSE(folder.path().empty()) << "no temporary folder";
    const std::filesystem::path file = folder.path() / "script.hrs";
    std::ofstream(file) << text;
    return runScriptFile(engine, file, prepare);
}

}  // namespace hr::test
