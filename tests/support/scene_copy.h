#pragma once
// A private copy of a scene folder in a temporary directory, for tests that damage one file
// of a real scene set and see what the loader or the scene check makes of it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hr::test {

class SceneCopy {
  public:
    explicit SceneCopy(const std::filesystem::path& from, const std::string& label) {
        // A folder of its own (mkdtemp): two suites at once never share a copy.
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / ("scenes_" + label + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder for " << label;
            return;
        }
        dir_ = std::filesystem::path(pattern) / "scenes";
        std::filesystem::copy(from, dir_, std::filesystem::copy_options::recursive);
    }
    ~SceneCopy() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_.parent_path(), ec);
    }
    SceneCopy(const SceneCopy&) = delete;
    SceneCopy& operator=(const SceneCopy&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    std::string read(const std::string& file) const {
        std::ifstream in(dir_ / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((dir_ / file).parent_path());
        std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << text;
    }
    /// Replaces the first `from` in `file` by `to`; fails the test when `from` is not there.
    void replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = read(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        write(file, text);
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace hr::test
