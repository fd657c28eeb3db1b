#include "platform/device/system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/store.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

TEST(PrefFolderTest, IsInTheUsersDataFolderAndHoldsAStore) {
    const fs::path dir = fs::temp_directory_path() / ("haulroad-pref-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const std::string folder = device::prefFolder();
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.rfind(dir.string(), 0), 0u) << folder;
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    std::string error;
    EXPECT_NE(Store::open(folder + "progress.db", error), nullptr) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hr::test
