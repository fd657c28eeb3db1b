/*
 * Exercises Store first on an in-memory database, for results that need no file, and then on real
 * files that are damaged, locked, read-only or unable to grow. The file tests share a fixture with
 * a folder of its own and a record of log lines. They prepare a file, open it, and compare the
 * returned store, the error text, the warnings and what is left in the folder. A store holds its
 * file until it is destroyed, so a test has to close one before it opens the same path again.
 */
#include "platform/engine/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "platform/engine/log.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Binary mode, so the bytes compare exactly. A file that cannot be opened gives an empty string
// and no error.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever was there. The stream closes on return, so the bytes are in the file before
// the caller opens it.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that no database starts with.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    // The seed is fixed, so the same size gives the same bytes each time. Tests rely on this when
    // they call garbage again to get the expected contents, and a shorter run is the beginning of
    // a longer one.
    unsigned state = 12345;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps on overflow, which is well defined. The byte is taken from bit
        // 16 upwards because the low bits of such a generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

std::unique_ptr<Store> openOrFail(const std::string& path) {
    std::string error;
    std::unique_ptr<Store> store = Store::open(path, error);
    // A function that returns a value cannot use ASSERT, so after a failure the null is still
    // handed back. Callers that use the result directly count on the open having worked.
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// ---- behaviour that does not depend on the file -------------------------------------------------

class StoreTest : public testing::Test {
  protected:
    // An in-memory database starts empty and belongs to this one connection, so tests cannot see
    // each other's keys.
    void SetUp() override { store_ = openOrFail(":memory:"); }
    std::unique_ptr<Store> store_;
};

TEST_F(StoreTest, MissingKeyReadsZeroAndDoesNotExist) {
    EXPECT_EQ(store_->getInt("TotalCash"), 0);
    EXPECT_FALSE(store_->hasKey("TotalCash"));
    // Reading must not create the key: the ad start-up tells "never written" from "0".
    EXPECT_FALSE(store_->hasKey("TotalCash"));
}

TEST_F(StoreTest, WritesReadBackExactlyPerKey) {
    // Keys differ only by case, by index digits or by being empty: each is its own entry.
    const std::vector<std::pair<std::string, int>> writes = {
        {"TotalCash", INT_MAX},
        {"RemoveAds", 0},
        {"CityLevels0", 1},
        {"citylevels0", -1},
        {"DayLevel1", INT_MIN},
        {"DayLevel10", 42},
        {"", 7},
    };
    // Everything is written before anything is read, so keys that share an entry give themselves
    // away: if case were ignored, CityLevels0 would read back -1 instead of 1.
    for (const auto& [key, value] : writes) store_->setInt(key, value);
    for (const auto& [key, value] : writes) {
        EXPECT_EQ(store_->getInt(key), value) << "key '" << key << "'";
        EXPECT_TRUE(store_->hasKey(key)) << "key '" << key << "'";
    }
    store_->setInt("TotalCash", -5);
    store_->setInt("TotalCash", 3000);
    EXPECT_EQ(store_->getInt("TotalCash"), 3000);
}

struct SaturationCase {
    const char* name;
    // Unset is kept apart from 0 so that a case can cover adding to a key that has no entry.
    std::optional<int> start;  // nullopt: key never written
    int amount;
    int expected;
};

class StoreSaturationTest : public testing::TestWithParam<SaturationCase> {};

TEST_P(StoreSaturationTest, AddClampsInsteadOfOverflowing) {
    const SaturationCase& c = GetParam();
    std::unique_ptr<Store> store = openOrFail(":memory:");
    if (c.start) store->setInt("TotalCash", *c.start);
    // The returned value is the one stored after clamping, which is why it and the read below are
    // held to the same number.
    EXPECT_EQ(store->addSaturating("TotalCash", c.amount), c.expected);
    EXPECT_EQ(store->getInt("TotalCash"), c.expected);
}

// A sum is clamped only when it leaves the int range. INT_MAX - 10 plus 10000 stops at INT_MAX,
// INT_MAX - 500 plus 500 arrives there without clamping, and INT_MAX plus INT_MIN is simply -1.
INSTANTIATE_TEST_SUITE_P(Store, StoreSaturationTest,
                         testing::Values(SaturationCase{"MissingStartsAtZero", std::nullopt, 300, 300},
                                         SaturationCase{"Normal", 1000, 500, 1500},
                                         SaturationCase{"NormalDown", 1000, -3000, -2000},
                                         SaturationCase{"ReachesMaxExactly", INT_MAX - 500, 500, INT_MAX},
                                         SaturationCase{"NearMax", INT_MAX - 10, 10000, INT_MAX},
                                         SaturationCase{"AtMaxPlusMax", INT_MAX, INT_MAX, INT_MAX},
                                         SaturationCase{"NearMin", INT_MIN + 10, -10000, INT_MIN},
                                         SaturationCase{"AtMinPlusMin", INT_MIN, INT_MIN, INT_MIN},
                                         SaturationCase{"MaxPlusMin", INT_MAX, INT_MIN, -1}),
                         [](const testing::TestParamInfo<SaturationCase>& row) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the table and made of letters, digits and underscores.
                             return std::string(row.param.name);
                         });

TEST_F(StoreTest, ObserverSeesEachCommittedWrite) {
    std::vector<std::pair<std::string, int>> seen;
    store_->setWriteObserver([&](std::string_view key, int value) {
        // Called after the commit: the store already answers with the new value.
        EXPECT_EQ(store_->getInt(key), value);
        // The key comes as a view, so the pair stores its own copy of it.
        seen.emplace_back(key, value);
    });
    store_->setInt("Bus2", 1);
    store_->setInt("TotalCash", INT_MAX - 1);
    // The observer is told the stored result and not the amount: INT_MAX - 1 plus 300 is reported
    // as INT_MAX.
    store_->addSaturating("TotalCash", 300);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{
                        {"Bus2", 1}, {"TotalCash", INT_MAX - 1}, {"TotalCash", INT_MAX}}));

    // An empty function switches the observer off, so the next write leaves the list at three.
    store_->setWriteObserver({});
    store_->setInt("Bus3", 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(StoreTest, RevisionMovesOnEachCommittedWriteAndOnlyThen) {
    // What keeps a value it read by the revision (the driving screen's balance) relies on it.
    struct Step {
        const char* what;
        std::function<void(Store&)> act;
        bool moves;
    };
    // The steps run in order on one store. The revision follows commits and not changes of value:
    // writing 5 over 5 moves it, while an empty batch, which commits nothing, does not.
    const Step steps[] = {
        {"a read", [](Store& s) { (void)s.getInt("TotalCash"); }, false},
        {"a key check and a dump", [](Store& s) { (void)s.hasKey("TotalCash"), (void)s.entries(); }, false},
        {"setInt", [](Store& s) { s.setInt("TotalCash", 5); }, true},
        {"setInt of the same value", [](Store& s) { s.setInt("TotalCash", 5); }, true},
        {"addSaturating", [](Store& s) { s.addSaturating("TotalCash", 300); }, true},
        {"setInts",
         [](Store& s) {
             s.setInts({{"Bus2", 1}, {"Bus3", 1}});
         },
         true},
        {"an empty batch", [](Store& s) { s.setInts({}); }, false},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = store_->revision();
        step.act(*store_);
        EXPECT_EQ(store_->revision() != before, step.moves) << step.what;
    }
    // An observer reading the store sees the revision of the write it is told of.
    std::uint64_t seenByObserver = 0;
    store_->setWriteObserver([&](std::string_view, int) { seenByObserver = store_->revision(); });
    store_->setInt("TotalCash", 9);
    // Equal only if the revision moves before the observer is called. In the other order the
    // observer would have noted the old one.
    EXPECT_EQ(seenByObserver, store_->revision());
    // Two stores never share a revision, written or not.
    const std::unique_ptr<Store> other = openOrFail(":memory:");
    EXPECT_NE(other->revision(), store_->revision());
    other->setInt("TotalCash", 1);
    EXPECT_NE(other->revision(), store_->revision());
}

// ---- the file on disk ---------------------------------------------------------------------------

class StoreFileTest : public testing::Test {
  protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised names hold '/'; keep the folder one level deep so TearDown removes it all.
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // A folder of this test's own (mkdtemp): two suites at once never share one.
        std::string pattern = (fs::path(testing::TempDir()) / ("store_" + name + "_XXXXXX")).string();
        // The name is filled in over the X's of the string itself, so the folder can be taken from
        // it only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
        dir_ = pattern;
        listener_ = log::addListener([this](log::Level level, std::string_view text) {
            lines_.emplace_back(level, std::string(text));
        });
    }
    void TearDown() override {
        // The listener writes into this fixture's lines, so it is removed before the fixture goes
        // away.
        log::removeListener(listener_);
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be removed does not turn a
        // passed test into a failed one.
        fs::remove_all(dir_, ec);
    }

    std::string path() const { return (dir_ / "progress.db").string(); }

    std::vector<std::string> linesAt(log::Level level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : lines_) {
            if (l == level) out.push_back(text);
        }
        return out;
    }

    // Files in the folder named `progress.db.corrupt-YYYYmmdd-HHMMSS`, maybe with `-n` after.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (isAsideName(entry.path().filename().string())) out.push_back(entry.path());
        }
        // A folder is listed in no fixed order, so the paths are sorted to give the same result on
        // each run.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Accepts the moved file itself but not the files that travel with it: an ending of -2 passes,
    // while -wal fails because what follows the dash must be digits. That keeps the count at one
    // for each set.
    static bool isAsideName(const std::string& name) {
        const std::string prefix = "progress.db.corrupt-";
        const std::string shape = "dddddddd-dddddd";  // d: a digit
        // The length is checked first, which keeps the indexes in the loop below within the name.
        if (name.size() < prefix.size() + shape.size() || name.rfind(prefix, 0) != 0) return false;
        auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const char c = name[prefix.size() + i];
            if (shape[i] == 'd' ? !isDigit(c) : c != shape[i]) return false;
        }
        const std::string rest = name.substr(prefix.size() + shape.size());
        // A dash with nothing after it is refused by the size check. Without that, all_of would
        // accept the empty range.
        return rest.empty() ||
               (rest.size() > 1 && rest[0] == '-' && std::all_of(rest.begin() + 1, rest.end(), isDigit));
    }

    fs::path dir_;
    int listener_ = 0;
    std::vector<std::pair<log::Level, std::string>> lines_;
};

TEST_F(StoreFileTest, WritesSurviveClosingAndReopening) {
    {
        std::unique_ptr<Store> store = openOrFail(path());
        store->setInt("DayLevel0", 1);
        store->addSaturating("TotalCash", 800);
    }
    std::unique_ptr<Store> store = openOrFail(path());
    EXPECT_EQ(store->getInt("DayLevel0"), 1);
    EXPECT_EQ(store->getInt("TotalCash"), 800);
    // Bytes 18 and 19 of a database header are 2 when the file is in WAL mode.
    const std::string header = readBytes(path()).substr(0, 20);
    // Checked before the two bytes are read, since a shorter file would put the indexes out of
    // range.
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

TEST_F(StoreFileTest, WriteIsOnDiskWhenSetIntReturns) {
    // The child is killed right after its write: no destructor, no close, no flush.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child leaves only by a signal or _exit. Returning would carry it on through the test
    // framework and into TearDown, which deletes the folder the parent still needs.
    if (child == 0) {
        std::string error;
        std::unique_ptr<Store> store = Store::open(path(), error);
        if (store == nullptr) _exit(1);
        store->setInt("Bus4", 1);
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Only death by SIGKILL proves that the write was reached: a failed open ends the child with
    // status 1, and that fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    std::unique_ptr<Store> store = openOrFail(path());
    EXPECT_EQ(store->getInt("Bus4"), 1);
}

TEST_F(StoreFileTest, SecondOpenWhileInUseIsRefused) {
    // A second copy of the game must not interleave its cash updates with the first one's.
    std::unique_ptr<Store> first = openOrFail(path());
    first->setInt("TotalCash", 100);
    std::string error;
    EXPECT_EQ(Store::open(path(), error), nullptr);
    EXPECT_NE(error.find(path()), std::string::npos) << error;
    // The refused attempt must not disturb the store that has the file: it can still add 50 to its
    // 100, and the total is read after it lets go.
    first->addSaturating("TotalCash", 50);
    first.reset();
    EXPECT_EQ(openOrFail(path())->getInt("TotalCash"), 150);
}

struct CorruptCase {
    const char* name;
    // Gives the bytes that the test then writes over the path, so a store made there along the way
    // is replaced.
    std::function<std::string(const std::string& path)> makeBytes;  // may build on a real store at path
    bool withWal;
};

class StoreCorruptTest : public StoreFileTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(StoreCorruptTest, IsMovedAsideAndAFreshStoreStarts) {
    const CorruptCase& c = GetParam();
    const std::string bytes = c.makeBytes(path());
    writeBytes(path(), bytes);
    // Different from the main file's contents in size, so the check below can tell that each file
    // was moved under its own name.
    const std::string walBytes = garbage(1000);
    if (c.withWal) writeBytes(path() + "-wal", walBytes);

    std::unique_ptr<Store> store = openOrFail(path());
    ASSERT_NE(store, nullptr);
    // Nothing of the damaged file is carried over. The write and read that follow show that the
    // replacement is a working store and not just a non-null pointer.
    EXPECT_FALSE(store->hasKey("TotalCash"));
    store->setInt("TotalCash", 5);
    EXPECT_EQ(store->getInt("TotalCash"), 5);

    const std::vector<fs::path> aside = movedAside();
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file is kept byte for byte, so whatever can still be saved from it is there.
    EXPECT_EQ(readBytes(aside[0]), bytes);
    if (c.withWal) {
        EXPECT_EQ(readBytes(aside[0].string() + "-wal"), walBytes);
    }

    const std::vector<std::string> warnings = linesAt(log::Level::Warning);
    // Exactly one warning, which has to name both the save and the place it was moved to, so that
    // its owner can find it.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreCorruptTest,
    testing::Values(CorruptCase{"Garbage", [](const std::string&) { return garbage(8192); }, false},
                    CorruptCase{"GarbageWithItsWal", [](const std::string&) { return garbage(8192); }, true},
                    CorruptCase{"DatabaseHeaderThenGarbage",
                                [](const std::string&) {
                                    // The text has 15 characters and the length given is 16, so
                                    // the closing zero byte is included, as a database header has
                                    // it. The rest fills the file up to 8192 bytes.
                                    return std::string("SQLite format 3", 16) + garbage(8192 - 16);
                                },
                                false},
                    CorruptCase{"DamagedPage",
                                [](const std::string& path) {
                                    {
                                        std::unique_ptr<Store> store = openOrFail(path);
                                        // Enough rows to spread the table over several pages, so
                                        // there is a second page to damage.
                                        for (int i = 0; i < 400; ++i) {
                                            store->setInt("Bus" + std::to_string(i), i);
                                        }
                                    }
                                    // Read after the inner scope has closed the store, so that the
                                    // rows are in the main file.
                                    std::string bytes = readBytes(path);
                                    // Scribble over the middle of the second page (a b-tree page).
                                    bytes.replace(4096 + 8, 600, garbage(600));
                                    return bytes;
                                },
                                false}),
    [](const testing::TestParamInfo<CorruptCase>& row) { return std::string(row.param.name); });

TEST_F(StoreFileTest, CorruptTwiceKeepsBothCopies) {
    // Both corruptions may fall in the same second; the second must not overwrite the first.
    writeBytes(path(), garbage(4096));
    // The first open moves the garbage away and leaves a new database at the path. It is closed at
    // once so that the next write can damage that one as well.
    openOrFail(path()).reset();
    writeBytes(path(), garbage(5000));
    openOrFail(path()).reset();

    const std::vector<fs::path> aside = movedAside();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept = {readBytes(aside[0]), readBytes(aside[1])};
    // The file names do not say which copy is which, so they are told apart by size: 4096 bytes
    // sorts before 5000.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    EXPECT_EQ(kept[0], garbage(4096));
    EXPECT_EQ(kept[1], garbage(5000));
}

TEST_F(StoreFileTest, UnusablePathGivesNullAndNamesIt) {
    writeBytes(dir_ / "afile", "x");
    fs::create_directories(dir_ / "afolder");
    // Three ways for a path to be unusable: its folder is missing, its parent is a file, or it is
    // itself a folder. Each error has to repeat the path it was given.
    const std::vector<std::string> paths = {
        (dir_ / "missing" / "progress.db").string(),
        (dir_ / "afile" / "progress.db").string(),
        (dir_ / "afolder").string(),
    };
    for (const std::string& p : paths) {
        std::string error;
        EXPECT_EQ(Store::open(p, error), nullptr) << p;
        EXPECT_NE(error.find(p), std::string::npos) << "error for " << p << ": " << error;
    }
    std::string error;
    EXPECT_EQ(Store::open("", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(StoreFileTest, ReadOnlyFolderIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::create_directories(dir_ / "locked");
    // Without write permission the folder can be entered and listed, but no file can be made in
    // it.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string p = (dir_ / "locked" / "progress.db").string();
    std::string error;
    EXPECT_EQ(Store::open(p, error), nullptr);
    EXPECT_NE(error.find(p), std::string::npos) << error;
    // Restored so that TearDown can remove whatever the folder holds.
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
}

// Files may grow by at most `bytes` while this lives: writes past it fail as on a full disk.
class FileSizeLimit {
  public:
    // The limit covers the whole process and not just the store, so the tests keep it in a small
    // scope around the calls that should fail.
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write returns an error instead, as it does on a full disk.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        // Only the soft limit is lowered. The hard one stays as it was, which lets an ordinary
        // process raise the soft limit again afterwards.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the limit is lifted while the signal is still ignored, so no
        // write in between can end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    // A copy would put the old limit and handler back a second time, perhaps while another limit
    // is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(StoreFileTest, ANewSaveOnAFullDiskLeavesNoFileBehind) {
    std::string error;
    {
        // With a limit of 0 not even the first byte can be written, so the file cannot become a
        // database.
        const FileSizeLimit full(0);
        EXPECT_EQ(Store::open(path(), error), nullptr);
    }
    EXPECT_NE(error.find("cannot open the save file"), std::string::npos) << error;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
    // A file of 0 bytes left behind would be found by the next open and reported as an empty save.
    EXPECT_EQ(left, std::vector<std::string>{});
    // Once there is room the same path makes a save.
    openOrFail(path())->setInt("TotalCash", 7);
    EXPECT_EQ(openOrFail(path())->getInt("TotalCash"), 7);
}

TEST_F(StoreFileTest, FailedWriteIsLoggedAndNotPassedOn) {
    std::unique_ptr<Store> store = openOrFail(path());
    store->setInt("TotalCash", 1000);
    int observed = 0;
    store->setWriteObserver([&](std::string_view, int) { ++observed; });
    const std::uint64_t revisionBefore = store->revision();
    {
        // The files are already longer than one byte. What they hold stays readable, but a write
        // that would end beyond the limit fails.
        const FileSizeLimit full(1);
        store->setInt("TotalCash", 2000);
        // A failed add returns the value still stored: 1000, neither the 1500 it was after nor the
        // 2000 that failed before it.
        EXPECT_EQ(store->addSaturating("TotalCash", 500), 1000);
    }
    EXPECT_EQ(observed, 0);
    EXPECT_EQ(store->getInt("TotalCash"), 1000);
    // Code that keeps a value by its revision must not be told to read again when nothing was
    // committed.
    EXPECT_EQ(store->revision(), revisionBefore);
    const std::vector<std::string> errors = linesAt(log::Level::Error);
    // One error for each of the two failed writes, and both name the key.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& line : errors) EXPECT_NE(line.find("TotalCash"), std::string::npos) << line;

    // The store recovers once there is room again.
    store->setInt("TotalCash", 3000);
    // The observer set before the failures is still in place, and this is the first write it hears
    // of.
    EXPECT_EQ(observed, 1);
    store.reset();
    EXPECT_EQ(openOrFail(path())->getInt("TotalCash"), 3000);
}

TEST_F(StoreFileTest, BatchIsSavedWholeOrNotAtAll) {
    std::unique_ptr<Store> store = openOrFail(path());
    store->setInt("TotalCash", 8000);
    std::vector<std::pair<std::string, int>> observed;
    store->setWriteObserver([&](std::string_view key, int value) { observed.emplace_back(key, value); });
    {
        // The second write of the batch no longer fits on the disk: the first is undone too.
        const FileSizeLimit full(1);
        // The batch stands for a purchase: the cash goes to 0 and the bus is owned. Saving only
        // the first half would take the money and give nothing.
        EXPECT_FALSE(store->setInts({{"TotalCash", 0}, {"Bus2", 1}}));
    }
    // No part of the batch may be announced before the whole is committed, since an observer
    // cannot take back what it was told.
    EXPECT_TRUE(observed.empty());
    EXPECT_EQ(store->getInt("TotalCash"), 8000);
    EXPECT_FALSE(store->hasKey("Bus2"));
    EXPECT_FALSE(linesAt(log::Level::Error).empty());

    // Once there is room, the batch is saved and observed in its own order.
    EXPECT_TRUE(store->setInts({{"TotalCash", 0}, {"Bus2", 1}}));
    EXPECT_EQ(observed, (std::vector<std::pair<std::string, int>>{{"TotalCash", 0}, {"Bus2", 1}}));
    store.reset();
    store = openOrFail(path());
    EXPECT_EQ(store->getInt("TotalCash"), 0);
    EXPECT_EQ(store->getInt("Bus2"), 1);
    // Single writes still commit on their own after a batch.
    store->setInt("DayLevel0", 1);
    // Closed and opened again, because a write left inside an unfinished transaction would still
    // read back correctly from the same connection.
    store.reset();
    EXPECT_EQ(openOrFail(path())->getInt("DayLevel0"), 1);
}

// ---- damaged and foreign save files: what each one leads to --------------------------------------

// Builds a database with the given statements at `path` by hand, as another program would.
void makeDatabase(const std::string& path, const std::vector<std::string>& statements) {
    // Uses SQLite directly and not Store, so the file has just what the statements put in it. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements)
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// The same, in WAL mode, closed the way a killed program leaves it: what it wrote is only in
// its -wal, the file itself holds no table yet.
void makeDatabaseInItsLog(const std::string& path, const std::vector<std::string>& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Has to come before the statements, or they would be written to the main file and not to the
    // log.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the last connection normally copies the log into the main file and deletes it. This
    // turns that off, so the log stays as after a sudden end.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (const std::string& sql : statements)
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    // Confirms that the log was really left behind. Without it the cases built on this helper
    // would test an ordinary file.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

struct DamagedSave {
    const char* name;
    // Puts the damaged file (or folder) at `path`; returns the path to open.
    std::function<std::string(const std::string& path)> make;
    bool opens;              // a usable store comes back
    const char* asideLabel;  // "corrupt" or "foreign" when the file is moved aside, "" when not
    const char* logged;      // a warning containing this, or "" for no warning
    const char* error;       // for a refusal: the error contains this
};

class DamagedSaveTest : public StoreFileTest, public testing::WithParamInterface<DamagedSave> {};

TEST_P(DamagedSaveTest, HasItsExpectedOutcome) {
    const DamagedSave& c = GetParam();
    const std::string target = c.make(path());
    // Taken before the open, which may move or replace the file. Only a regular file is read: the
    // device case would yield bytes without end.
    const std::string before = fs::is_regular_file(target) ? readBytes(target) : "";
    const bool hadLog = fs::exists(target + "-wal");
    const std::string logBefore = hadLog ? readBytes(target + "-wal") : "";
    const bool hadShm = fs::exists(target + "-shm");
    std::string error;
    std::unique_ptr<Store> store = Store::open(target, error);
    EXPECT_EQ(store != nullptr, c.opens) << error;
    if (store != nullptr) {
        // No case puts this key in its file, not even the one holding a good save, so it is absent
        // whether the store is new or kept.
        EXPECT_FALSE(store->hasKey("TotalCash"));
        store->setInt("TotalCash", 5);
        store.reset();
        EXPECT_EQ(openOrFail(target)->getInt("TotalCash"), 5);
    } else {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(target), std::string::npos) << error;
        // A refused open leaves no journal behind, beside the path or beside what it points at.
        std::error_code ec;
        // Follows a link to what it points at. For the device case that is /dev/zero, so a stray
        // journal would lie beside the device and not in the test's folder.
        const fs::path real = fs::weakly_canonical(target, ec);
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            EXPECT_FALSE(fs::exists(target + suffix)) << target + suffix;
            EXPECT_FALSE(fs::exists(real.string() + suffix)) << real.string() + suffix;
        }
    }
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        // Companion files are left out of the list, so a save moved together with its log counts
        // once.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (!companion &&
            (name.find(".corrupt-") != std::string::npos || name.find(".foreign-") != std::string::npos))
            aside.push_back(entry.path());
    }
    if (*c.asideLabel != '\0') {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(aside[0].filename().string().find(std::string(".") + c.asideLabel + "-"), std::string::npos)
            << aside[0];
        // Set aside exactly as it was; another program's file gets nothing written next to it
        // (a damaged save in WAL mode may get an empty -wal while SQLite reads it).
        EXPECT_EQ(readBytes(aside[0]), before);
        if (std::string(c.asideLabel) == "foreign") {
            // Its -wal goes with it untouched, as part of it.
            EXPECT_EQ(fs::exists(aside[0].string() + "-wal"), hadLog);
            if (hadLog) {
                EXPECT_EQ(readBytes(aside[0].string() + "-wal"), logBefore);
            }
            EXPECT_EQ(fs::exists(aside[0].string() + "-shm"), hadShm);
        }
    } else {
        EXPECT_TRUE(aside.empty());
    }
    const std::vector<std::string> warnings = linesAt(log::Level::Warning);
    if (*c.logged != '\0') {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    } else {
        // The message is worked out only if the check fails, and then there is at least one
        // warning to print.
        EXPECT_TRUE(warnings.empty()) << warnings[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedSaveTest,
    testing::Values(
        DamagedSave{"ZeroLength",
                    [](const std::string& p) {
                        // An empty file holds nothing worth keeping, so it is used where it
                        // stands: a warning is logged but nothing is moved aside.
                        writeBytes(p, "");
                        return p;
                    },
                    true, "", "is empty (0 bytes)", ""},
        DamagedSave{"RandomBytes",
                    [](const std::string& p) {
                        writeBytes(p, garbage(3000));
                        return p;
                    },
                    true, "corrupt", "is corrupt", ""},
        DamagedSave{"Truncated",
                    [](const std::string& p) {
                        {
                            std::unique_ptr<Store> store = openOrFail(p);
                            for (int i = 0; i < 400; ++i) store->setInt("DayLevel" + std::to_string(i), 1);
                        }
                        std::error_code ec;
                        // A log left beside the file could supply the pages that are about to be
                        // cut off. Usually it is already gone after closing, so a failure to
                        // remove it is ignored.
                        fs::remove(p + "-wal", ec);  // only the main file, cut short
                        // 6144 bytes is one page and a half, so the header is whole but the data
                        // it leads to is missing.
                        writeBytes(p, readBytes(p).substr(0, 4096 + 2048));
                        return p;
                    },
                    true, "corrupt", "is corrupt", ""},
        DamagedSave{"ForeignSchema",
                    [](const std::string& p) {
                        makeDatabase(p, {"CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT)",
                                         "INSERT INTO users (name) VALUES ('ann')"});
                        return p;
                    },
                    true, "foreign", "it holds users", ""},
        DamagedSave{"ForeignBesideOurTable",
                    [](const std::string& p) {
                        // Having the expected table is not enough: one table more marks the file
                        // as another program's. The warning lists the names in alphabetical order,
                        // not in the order they were made.
                        makeDatabase(p, {"CREATE TABLE progress (key TEXT PRIMARY KEY, value INTEGER)",
                                         "CREATE TABLE orders (id INTEGER)"});
                        return p;
                    },
                    true, "foreign", "it holds orders, progress", ""},
        DamagedSave{"ForeignInWalMode",
                    [](const std::string& p) {
                        makeDatabase(p, {"PRAGMA journal_mode=WAL", "CREATE TABLE notes (text TEXT)"});
                        return p;
                    },
                    true, "foreign", "it holds notes", ""},
        DamagedSave{"ForeignOnlyInItsLog",
                    [](const std::string& p) {
                        // The main file alone would look empty here. The notes table is found only
                        // if the log is read too, and the log must then move along untouched.
                        makeDatabaseInItsLog(
                            p, {"CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('keep me')"});
                        return p;
                    },
                    true, "foreign", "it holds notes", ""},
        DamagedSave{"ForeignViewOnly",
                    [](const std::string& p) {
                        makeDatabase(p, {"CREATE VIEW totals AS SELECT 1 AS total"});
                        return p;
                    },
                    true, "foreign", "it holds the view totals", ""},
        DamagedSave{"ForeignApplicationIdOnly",
                    [](const std::string& p) {
                        // There is no table to go by here, so the id in the header is the only
                        // sign of another owner.
                        makeDatabase(p, {"PRAGMA application_id=1234", "VACUUM"});
                        return p;
                    },
                    true, "foreign", "it holds the application id 1234", ""},
        DamagedSave{"ForeignTriggerBesideOurTable",
                    [](const std::string& p) {
                        makeDatabase(p, {"CREATE TABLE progress (key TEXT PRIMARY KEY, value INTEGER)",
                                         "CREATE TRIGGER stamp AFTER INSERT ON progress BEGIN "
                                         "SELECT 1; END"});
                        return p;
                    },
                    true, "foreign", "it holds progress, the trigger stamp", ""},
        DamagedSave{"OurSaveWithItsLog",
                    [](const std::string& p) {
                        // The counterpart of the foreign log above: a log holding the store's own
                        // table belongs to the save, so nothing is moved and nothing is logged.
                        makeDatabaseInItsLog(
                            p, {"CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER "
                                "NOT NULL) WITHOUT ROWID",
                                "INSERT INTO progress VALUES ('DayLevel3', 1)"});
                        return p;
                    },
                    true, "", "", ""},
        DamagedSave{"OurTableOfAnotherShape",
                    [](const std::string& p) {
                        // The name matches but the columns do not, so the file counts as foreign
                        // and is not altered to fit.
                        makeDatabase(p, {"CREATE TABLE progress (name TEXT, score REAL)"});
                        return p;
                    },
                    true, "foreign", "another shape", ""},
        DamagedSave{"EmptyDatabase",
                    [](const std::string& p) {
                        // The statements have to leave a real header on disk. A file of 0 bytes
                        // would bring the warning of the first case, and none is expected here.
                        makeDatabase(p, {"PRAGMA user_version=0", "VACUUM"});
                        return p;
                    },
                    true, "", "", ""},
        DamagedSave{"Directory",
                    [](const std::string& p) {
                        fs::create_directories(p);
                        return p;
                    },
                    false, "", "", "cannot open the save file"},
        DamagedSave{"CharacterDevice",
                    [](const std::string& p) {
                        // A link to a device that yields zeros without end, so it has to be
                        // refused by its type and not by reading it through.
                        fs::create_symlink("/dev/zero", p);
                        return p;
                    },
                    false, "", "", "it is not a regular file"},
        DamagedSave{"MissingFolder",
                    [](const std::string& p) {
                        // Makes nothing and only returns a path whose folder is absent, so the
                        // error must name that folder's path and not the usual one.
                        return (fs::path(p).parent_path() / "gone" / "progress.db").string();
                    },
                    false, "", "", "does not exist"}),
    [](const testing::TestParamInfo<DamagedSave>& row) { return std::string(row.param.name); });

TEST_F(StoreFileTest, ReadOnlyFileIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    openOrFail(path())->setInt("TotalCash", 9);
    fs::permissions(path(), fs::perms::owner_read);
    std::string error;
    EXPECT_EQ(Store::open(path(), error), nullptr);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    // Write permission comes back first, since the check below opens the save again to show that
    // the refusal left its 9 in place.
    fs::permissions(path(), fs::perms::owner_all);
    EXPECT_EQ(openOrFail(path())->getInt("TotalCash"), 9);
}

// Copies of the game started at the same moment on one save: exactly one of each pair gets it,
// and the other says why.
TEST_F(StoreFileTest, OfTwoCopiesStartedAtOnceExactlyOneWins) {
    // Who wins is up to the scheduler, so the race is run many times to give a rare overlap the
    // chance to show.
    constexpr int kPairs = 24;
    struct Child {
        pid_t pid;
        int pipe;
    };
    // A starting gate: the children wait to read from this pipe, and closing its last writing end
    // lets them all go at once.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<Child> children;
    for (int pair = 0; pair < kPairs; ++pair) {
        const std::string p = (dir_ / ("pair" + std::to_string(pair) + ".db")).string();
        for (int copy = 0; copy < 2; ++copy) {
            int report[2];
            ASSERT_EQ(pipe(report), 0);
            const pid_t pid = fork();
            ASSERT_NE(pid, -1);
            if (pid == 0) {
                // Each child inherits a writing end. While one stays open the pipe does not end,
                // and every child would wait for ever.
                close(go[1]);
                char c = 0;
                if (read(go[0], &c, 1) < 0) _exit(3);  // every child starts when the pipe closes
                std::string error;
                std::unique_ptr<Store> store = Store::open(p, error);
                const std::string answer = store != nullptr ? "won" : error;
                if (write(report[1], answer.data(), answer.size()) < 0) _exit(4);
                // Closed before the sleep, so the parent sees the end of the answer without
                // waiting for the winner to finish.
                close(report[1]);
                // The winner keeps the file for longer than the loser tries.
                if (store != nullptr) usleep(1500 * 1000);
                // Ends without running destructors or the rest of the test. The system closes the
                // winner's file and with it releases the hold.
                _exit(0);
            }
            // The parent's copy must go before the next fork. Otherwise it would pass to later
            // children and the reading below would not end when this child is done.
            close(report[1]);
            children.push_back({pid, report[0]});
        }
    }
    close(go[0]);
    // This was the last writing end, so the waiting reads now return 0 and the opens begin.
    close(go[1]);
    int failures = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        std::string answers[2];
        for (int copy = 0; copy < 2; ++copy) {
            // Children were added pair by pair, so copy 1 of pair 3 is at index 7.
            const Child& child = children[static_cast<std::size_t>(pair * 2 + copy)];
            char buffer[512];
            // An answer may arrive in pieces, so it is joined until read gives 0 at the end of the
            // pipe or a negative number on an error.
            for (ssize_t n; (n = read(child.pipe, buffer, sizeof buffer)) > 0;)
                answers[copy].append(buffer, static_cast<std::size_t>(n));
            close(child.pipe);
            int status = 0;
            // Collects the ended child, so that it does not remain in the process table.
            waitpid(child.pid, &status, 0);
        }
        const int won = (answers[0] == "won") + (answers[1] == "won");
        // If both won, this is the text "won", and if neither did, it is the first error. The
        // count is tested first, so both cases are reported.
        const std::string& lost = answers[0] == "won" ? answers[1] : answers[0];
        if (won != 1 || lost.find("another copy of the game holds the save") == std::string::npos) {
            ++failures;
            // Records the failure and goes on, so that the remaining children are still read and
            // collected.
            ADD_FAILURE() << "pair " << pair << ": " << answers[0] << " | " << answers[1];
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace hr
