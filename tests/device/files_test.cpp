// The game's data read through the file layer: the plain source and the one over SDL_RWops
// give the same bytes and the same problems for one table of files, and a source installed
// for a scope is the one every read takes until the scope ends.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/device/files.h"
#include "platform/engine/files.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "haulroad-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty()) fs::remove_all(path_);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

struct ReadCase {
    const char* name;
    /// The file to make under the folder: its bytes, or nothing for none.
    std::optional<std::string> bytes;
    bool folder = false;  ///< a folder under the name instead of a file
    std::size_t limitBytes = 1 << 20;
    bool ok = true;
    const char* problem = "";  ///< the problem in words when not ok
};

std::string bigText(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

const ReadCase kReadCases[] = {
    {"small_text", std::string("scene: Menu\nobjects: []\n")},
    {"empty_file", std::string()},
    // Bytes a text read would change: a NUL, a CR LF, a byte over 127.
    {"binary_bytes", std::string("a\0b\r\n\xff\x01", 7)},
    // Longer than one chunk of the SDL reader and than the plain reader's first read.
    {"many_chunks", bigText(100000)},
    {"exactly_the_limit", bigText(64), false, 64},
    {"one_over_the_limit", bigText(65), false, 64, false,
     "the file is 65 bytes, more than the 64 a scene file may hold"},
    {"missing", std::nullopt, false, 1 << 20, false, "no such file"},
    {"a_folder", std::nullopt, true, 1 << 20, false, "a folder, not a file"},
};

class FileSourceTest : public ::testing::TestWithParam<std::tuple<ReadCase, bool>> {
  protected:
    const FileSource& source() const {
        if (std::get<1>(GetParam())) return sdl_;
        return plain_;
    }
    PlainFiles plain_;
    device::SdlFiles sdl_;
};

TEST_P(FileSourceTest, ReadsTheWholeFileOrSaysWhyNot) {
    const ReadCase& c = std::get<0>(GetParam());
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty()) << "cannot make a temporary folder";
    const fs::path file = dir.path() / "data.yaml";
    if (c.bytes) std::ofstream(file, std::ios::binary) << *c.bytes;
    if (c.folder) fs::create_directory(file);
    std::string bytes = "left over";
    ReadProblem problem;
    problem.kind = ReadProblem::Kind::Unreadable;  // left over from a read before
    const bool ok = source().read(file.string(), bytes, c.limitBytes, problem);
    const std::string words = describe(problem, c.limitBytes, "a scene file");
    ASSERT_EQ(ok, c.ok) << words;
    if (ok) {
        EXPECT_EQ(bytes, *c.bytes);
    }
    EXPECT_EQ(words, c.problem);
}

INSTANTIATE_TEST_SUITE_P(Files, FileSourceTest,
                         ::testing::Combine(::testing::ValuesIn(kReadCases), ::testing::Bool()),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) ? "_sdl" : "_plain");
                         });

/// Serves one made-up file, so that a read can be told from a read of the disk.
class OneFile final : public FileSource {
  public:
    explicit OneFile(std::string bytes) : bytes_(std::move(bytes)) {}
    bool read(const std::string& path, std::string& bytes, std::size_t, ReadProblem& problem) const override {
        problem = {};
        if (path != "scenes/build.yaml") {
            problem.kind = ReadProblem::Kind::NoFile;
            return false;
        }
        bytes = bytes_;
        return true;
    }

  private:
    std::string bytes_;
};

TEST(FileSourceScopeTest, EveryReadGoesToTheInstalledSourceUntilItsScopeEnds) {
    const OneFile outer("outer"), inner("inner");
    std::string bytes;
    ReadProblem problem;
    EXPECT_NE(dynamic_cast<const PlainFiles*>(&fileSource()), nullptr);
    {
        FileSourceScope a(outer);
        ASSERT_TRUE(readDataFile("scenes/build.yaml", bytes, 100, problem));
        EXPECT_EQ(bytes, "outer");
        {
            FileSourceScope b(inner);
            ASSERT_TRUE(readDataFile("scenes/build.yaml", bytes, 100, problem));
            EXPECT_EQ(bytes, "inner");
        }
        ASSERT_TRUE(readDataFile("scenes/build.yaml", bytes, 100, problem));
        EXPECT_EQ(bytes, "outer");
        EXPECT_FALSE(readDataFile("scenes/other.yaml", bytes, 100, problem));
        EXPECT_EQ(problem.kind, ReadProblem::Kind::NoFile);
    }
    EXPECT_NE(dynamic_cast<const PlainFiles*>(&fileSource()), nullptr);
}

/// One step on a stream of openData: a seek (`whence` one of RW_SEEK_*) or, with `whence`
/// -1, a read of `count` objects of `size` bytes.
struct StreamStep {
    int whence;
    Sint64 offset;
    std::size_t size;
    std::size_t count;
    Sint64 gives;      ///< the seek's place, or the objects read
    const char* read;  ///< the bytes read, for a read
};

struct StreamCase {
    const char* name;
    std::vector<StreamStep> steps;
};

/// A font file of the given bytes in `dir`.
fs::path writeFont(const TempFolder& dir, const char* bytes) {
    const fs::path file = dir.path() / "font.ttf";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

class OpenDataStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(OpenDataStreamTest, ReadsAndSeeksAsAFileWould) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path file = writeFont(dir, "0123456789");
    SDL_RWops* rw = device::openData(file.string());
    ASSERT_NE(rw, nullptr) << SDL_GetError();
    int at = 0;
    for (const StreamStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(at++));
        if (step.whence >= 0) {
            EXPECT_EQ(SDL_RWseek(rw, step.offset, step.whence), step.gives);
            continue;
        }
        std::string into(step.size * step.count, '.');
        const std::size_t got = SDL_RWread(rw, into.data(), step.size, step.count);
        EXPECT_EQ(static_cast<Sint64>(got), step.gives);
        EXPECT_EQ(into.substr(0, got * step.size), step.read);
    }
    EXPECT_EQ(SDL_RWclose(rw), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, OpenDataStreamTest,
    ::testing::Values(
        StreamCase{"reads_in_turn",
                   {{-1, 0, 1, 4, 4, "0123"}, {-1, 0, 1, 4, 4, "4567"}, {-1, 0, 1, 4, 2, "89"}}},
        StreamCase{"whole_objects_only", {{-1, 0, 3, 4, 3, "012345678"}, {-1, 0, 3, 1, 0, ""}}},
        StreamCase{"seeks_from_start_here_and_end",
                   {{RW_SEEK_SET, 6, 0, 0, 6, ""},
                    {-1, 0, 1, 2, 2, "67"},
                    {RW_SEEK_CUR, -5, 0, 0, 3, ""},
                    {-1, 0, 1, 1, 1, "3"},
                    {RW_SEEK_END, -2, 0, 0, 8, ""},
                    {-1, 0, 1, 5, 2, "89"},
                    {RW_SEEK_CUR, 0, 0, 0, 10, ""}}},
        StreamCase{"past_the_end_reads_nothing", {{RW_SEEK_SET, 25, 0, 0, 25, ""}, {-1, 0, 1, 3, 0, ""}}},
        StreamCase{"before_the_start_is_refused_and_stays",
                   {{RW_SEEK_SET, 4, 0, 0, 4, ""}, {RW_SEEK_CUR, -5, 0, 0, -1, ""}, {-1, 0, 1, 1, 1, "4"}}}),
    [](const testing::TestParamInfo<StreamCase>& row) { return std::string(row.param.name); });

TEST(OpenDataTest, StreamsOpenAtOnceShareTheBytesAndAClosedFileIsReadAgain) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path file = writeFont(dir, "first");
    SDL_RWops* a = device::openData(file.string());
    ASSERT_NE(a, nullptr) << SDL_GetError();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "later";
    SDL_RWops* b = device::openData(file.string());
    ASSERT_NE(b, nullptr) << SDL_GetError();
    char fromA[5] = {}, fromB[5] = {};
    ASSERT_EQ(SDL_RWread(a, fromA, 1, 5), 5u);
    ASSERT_EQ(SDL_RWread(b, fromB, 1, 3), 3u);
    EXPECT_EQ(std::string(fromA, 5), "first");
    EXPECT_EQ(std::string(fromB, 3), "fir") << "each stream has its own place in the shared bytes";
    EXPECT_EQ(SDL_RWwrite(a, "x", 1, 1), 0u) << "the game's data is read-only";
    SDL_RWclose(a);
    SDL_RWclose(b);
    SDL_RWops* c = device::openData(file.string());
    ASSERT_NE(c, nullptr) << SDL_GetError();
    char fromC[5] = {};
    ASSERT_EQ(SDL_RWread(c, fromC, 1, 5), 5u);
    EXPECT_EQ(std::string(fromC, 5), "later") << "once every stream is closed the file is read again";
    SDL_RWclose(c);
}

TEST(OpenDataTest, OpensAFileForSdlAndRefusesAMissingOne) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path file = writeFont(dir, "0123456789");
    SDL_RWops* rw = device::openData(file.string());
    ASSERT_NE(rw, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_RWsize(rw), 10);
    SDL_RWclose(rw);
    EXPECT_EQ(device::openData((dir.path() / "none.ttf").string()), nullptr);
}

}  // namespace
}  // namespace hr::test
