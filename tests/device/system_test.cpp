/*
 * Checks where the game keeps its save and where it finds its data files. The save folder cases
 * each run in a fresh temporary folder, with HOME and XDG_DATA_HOME pointed into it or unset, so
 * the user's own save folder stays out of the test. The folder that is announced and the one that
 * is used must agree, exist and take a database. The data lookup runs against the real source tree
 * and needs no fixture.
 */
#include "platform/device/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/store.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the fixture's life and puts back what was there.
class EnvVar {
  public:
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied, since the setenv or unsetenv below may invalidate the pointer getenv gave. An
        // empty saved_ means the variable was unset, which differs from set to "".
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

  private:
    // Not copied: the name must outlive this object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> saved_;
};

struct DataHomeCase {
    const char* name;
    /// XDG_DATA_HOME: nullopt unset; "@" stands for an absolute folder of the test's own.
    std::optional<std::string> dataHome;
    /// True when the save belongs in $HOME/.local/share, false when in the given folder.
    bool underHome;
};

class PrefFolderTest : public ::testing::TestWithParam<DataHomeCase> {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the Xs, so it needs a modifiable string.
        std::string pattern = (fs::temp_directory_path() / "haulroad-pref-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "data");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_P(PrefFolderTest, IsInTheUsersDataFolderAndHoldsAStore) {
    const DataHomeCase& c = GetParam();
    // The "@" is replaced here because root_ does not exist yet when the case table is built.
    const std::optional<std::string> dataHome =
        c.dataHome && *c.dataHome == "@" ? std::optional<std::string>((root_ / "data").string()) : c.dataHome;
    const EnvVar home("HOME", (root_ / "home").string());
    const EnvVar xdg("XDG_DATA_HOME", dataHome);
    // A relative XDG_DATA_HOME would be taken from the working folder: run from the test's own.
    const fs::path workingFolder = fs::current_path();
    // With "data" as the relative value, wrongly accepting it would lead to root_/data, while the
    // case expects home/.local/share.
    fs::current_path(root_);
    const std::string hint = device::prefFolderHint();
    const std::string folder = device::prefFolder();
    fs::current_path(workingFolder);

    const fs::path base = c.underHome ? root_ / "home" / ".local" / "share" : root_ / "data";
    const std::string expected = (base / "HaulRoad" / "HaulRoad").string() + "/";
    EXPECT_EQ(folder, expected);
    EXPECT_EQ(hint, expected) << "--help names another folder than the one the game saves in";
    // SetUp made only home and data, so the levels below them must come from the calls above.
    EXPECT_TRUE(fs::is_directory(expected)) << expected;
    std::string error;
    // The file name is appended directly, relying on the folder's closing slash.
    EXPECT_NE(Store::open(folder + "progress.db", error), nullptr) << error;
}

INSTANTIATE_TEST_SUITE_P(DataHome, PrefFolderTest,
                         ::testing::Values(DataHomeCase{"unset", std::nullopt, true},
                                           DataHomeCase{"empty", std::string(), true},
                                           DataHomeCase{"relative", std::string("data"), true},
                                           DataHomeCase{"absolute", std::string("@"), false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DataFoldersTest, ABinaryOfTheBuildTreeFindsTheCheckoutsData) {
    const std::string scenes = device::findData("scenes/build.yaml");
    // Compared as paths, so a doubled separator makes no difference.
    EXPECT_EQ(fs::path(scenes), fs::path(HAULROAD_SOURCE_DIR) / "scenes" / "build.yaml");
    EXPECT_FALSE(device::findData("fonts/DejaVuSans.ttf").empty());
    EXPECT_FALSE(device::findData("fonts/DejaVuSans-Bold.ttf").empty());
    EXPECT_EQ(device::findData("scenes/no-such-file.yaml"), "");
    for (const std::string& folder : device::dataFolders()) EXPECT_EQ(folder.back(), '/') << folder;
}

}  // namespace
}  // namespace hr::test
