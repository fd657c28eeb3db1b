#include "platform/engine/store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/store_contents.h"

namespace hr {

namespace fs = std::filesystem;

struct detail::StoreConnection {
    sqlite3* handle = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;

    StoreConnection() = default;
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;
    ~StoreConnection() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_close_v2(handle);
    }

    std::string message() const { return handle != nullptr ? sqlite3_errmsg(handle) : "out of memory"; }
};

namespace {

constexpr const char* kMemoryPath = ":memory:";
// The file is held exclusively once open, so only opening can meet a lock: another copy of the
// game (or a tool) holding the file. Wait briefly, then report it rather than stall start-up.
constexpr int kBusyTimeoutMilliseconds = 50;

// Two copies started at once may each take the shared lock and wait for the other's; both
// then give up. Each gives up its connection and tries again after a short random pause, so
// one of them wins; the other reports that the save is held. The whole wait stays short.
constexpr int kOpenAttempts = 10;
constexpr int kMaxRetryPauseMilliseconds = 40;

enum class OpenOutcome { Ok, Corrupt, Busy, Failed };

bool isBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isCorruptCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// SQLite binds a null pointer as SQL NULL, so an empty key needs a real (empty) string.
const char* keyText(std::string_view key) {
    return key.empty() ? "" : key.data();
}

// Runs one statement; on failure fills `reason` with SQLite's message and returns its code.
int execute(sqlite3* db, const char* sql, std::string& reason) {
    char* text = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &text);
    if (rc != SQLITE_OK) reason = text != nullptr ? text : sqlite3_errstr(rc);
    sqlite3_free(text);
    return rc;
}

// Runs a statement that answers with one text row (journal_mode, quick_check).
int queryText(sqlite3* db, const char* sql, std::string& answer, std::string& reason) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            answer.clear();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) reason = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return rc;
}

std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

// The integrity check answers in several lines; the log takes one.
std::string oneLine(std::string text) {
    constexpr std::size_t kMaxLength = 200;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
    return text;
}

std::string cannotOpen(const std::string& path, std::string_view why) {
    return "cannot open the save file '" + path + "': " + std::string(why);
}

using Connection = detail::StoreConnection;

// One attempt at opening `path` and making it ready for use. Corruption is reported apart from
// other failures so that the caller can move the file aside and try once more.
std::unique_ptr<Connection> openDatabase(const std::string& path, OpenOutcome& outcome, std::string& reason) {
    outcome = OpenOutcome::Failed;
    auto db = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = db->message();
        return nullptr;
    }
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, kBusyTimeoutMilliseconds);

    // SQLite quietly falls back to read-only for a write-protected file; every later write
    // would fail, so refuse it here.
    if (sqlite3_db_readonly(db->handle, "main") == 1) {
        reason = "the file is read-only";
        return nullptr;
    }

    // Until the file has passed its checks, closing must leave it and its -wal exactly as they
    // were: by default the last connection checkpoints the -wal into the file and deletes it.
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // One process owns the save file while the game runs. Holding the lock keeps a second copy
    // of the game from interleaving its counter updates with ours, and spares every read the
    // two file-lock system calls that dominate its cost. Set before the first read, so that the
    // WAL index lives in our memory rather than in a -shm file.
    std::string unused;
    if (rc = queryText(db->handle, "PRAGMA locking_mode=EXCLUSIVE", unused, reason); rc != SQLITE_OK) {
        return nullptr;
    }

    auto fail = [&](int code) {
        outcome = isCorruptCode(code) ? OpenOutcome::Corrupt
                  : isBusyCode(code)  ? OpenOutcome::Busy
                                      : OpenOutcome::Failed;
        return nullptr;
    };
    // The first statement that reads the file is where SQLite finds that it is not a database.
    // The check only reads; switching to WAL would already write to a damaged file's header.
    std::string answer;
    if (rc = queryText(db->handle, "PRAGMA quick_check", answer, reason); rc != SQLITE_OK) return fail(rc);
    if (answer != "ok") {
        reason = "integrity check: " + oneLine(answer);
        outcome = OpenOutcome::Corrupt;
        return nullptr;
    }
    if (rc = queryText(db->handle, "PRAGMA journal_mode=WAL", answer, reason); rc != SQLITE_OK)
        return fail(rc);
    if (answer != "wal" && path != kMemoryPath) {
        log::warning("store: '" + path + "' runs in journal mode '" + answer +
                     "' (no WAL on this file system)");
    }
    if (rc = execute(db->handle, "PRAGMA synchronous=FULL", reason); rc != SQLITE_OK) return fail(rc);
    rc =
        execute(db->handle,
                "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                "WITHOUT ROWID",
                reason);
    if (rc != SQLITE_OK) return fail(rc);

    // Take the write lock once, so that a file we could read but never write (a folder that
    // refuses the -wal file, a second copy of the game holding the lock) fails now rather than
    // losing the first purchase.
    if (rc = execute(db->handle, "BEGIN IMMEDIATE", reason); rc != SQLITE_OK) return fail(rc);
    if (rc = execute(db->handle, "COMMIT", reason); rc != SQLITE_OK) {
        std::string ignored;
        execute(db->handle, "ROLLBACK", ignored);
        return fail(rc);
    }

    const unsigned int flags = SQLITE_PREPARE_PERSISTENT;
    rc = sqlite3_prepare_v3(db->handle, "SELECT value FROM progress WHERE key = ?1", -1, flags, &db->select,
                            nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db->handle,
                                "INSERT INTO progress (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                -1, flags, &db->upsert, nullptr);
    }
    if (rc != SQLITE_OK) {
        reason = db->message();
        return fail(rc);
    }
    sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    outcome = OpenOutcome::Ok;
    return db;
}

std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the corrupt file and its companions to `<path>.corrupt-<time>`, never over an
// existing file. Returns the new main path, or an empty string with `error` filled.
std::string moveAside(const std::string& path, std::string& error, const char* label = "corrupt") {
    static constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};
    const std::string stem = path + "." + label + "-" + timestampNow();
    std::string target = stem;
    auto taken = [&](const std::string& candidate) {
        std::error_code ec;  // a name that cannot be checked counts as free: the rename will say why
        for (const char* suffix : kCompanions) {
            if (fs::exists(candidate + suffix, ec)) return true;
        }
        return false;
    };
    for (int n = 2; taken(target) && n < 1000; ++n) target = stem + "-" + std::to_string(n);
    if (taken(target)) {
        error = cannotOpen(path,
                           std::string("it is ") + label + " and there is no free name to move it aside to");
        return {};
    }

    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        // A -wal left behind would be replayed into the fresh store, so any failure stops here.
        if (ec) {
            error = cannotOpen(path, std::string("it is ") + label + " and could not be moved aside: '" +
                                         from + "' -> '" + target + suffix + "': " + ec.message());
            return {};
        }
    }
    return target;
}

// Takes away what a failed first open of a new save made: the file while it is still empty,
// and its journal files.
void removeUnfinished(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec) fs::remove(path, ec);
    if (!fs::exists(path, ec))
        for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path, std::string& error) {
    try {
        if (path.empty()) {
            error = "cannot open the save file: no path was given";
            return nullptr;
        }
        if (path != kMemoryPath) {
            fs::path folder = fs::path(path).parent_path();
            if (folder.empty()) folder = ".";
            std::error_code ec;
            const fs::file_status status = fs::status(folder, ec);
            if (!fs::exists(status)) {
                error = cannotOpen(path, "the folder " + inQuotes(folder.string()) + " does not exist");
                return nullptr;
            }
            if (!fs::is_directory(status)) {
                error = cannotOpen(path, inQuotes(folder.string()) + " is not a folder");
                return nullptr;
            }
        }

        bool created = false;  // no file was at the path: a failed open takes away what it made
        if (path != kMemoryPath) {
            std::error_code ec;
            const fs::file_status status = fs::status(path, ec);
            // A device, a pipe or a folder is no save file; SQLite would leave a -journal next
            // to a device while it found that out.
            if (fs::exists(status) && !fs::is_regular_file(status)) {
                error = cannotOpen(path, "it is not a regular file");
                return nullptr;
            }
            created = !fs::exists(status) && !fs::is_symlink(fs::symlink_status(path, ec));
            std::string tables;
            const detail::Contents contents = detail::judge(path, tables);
            if (contents == detail::Contents::Empty) {
                log::warning("store: save file '" + path +
                             "' is empty (0 bytes); starting a fresh store in it");
            } else if (contents == detail::Contents::Foreign) {
                // Another program's database: keep it exactly as it is, out of the way.
                const std::string aside = moveAside(path, error, "foreign");
                if (aside.empty()) return nullptr;
                log::warning("store: '" + path + "' is not a saved progress file (it holds " + tables +
                             "); moved it untouched to '" + aside + "' and started a fresh store");
            }
        }

        OpenOutcome outcome = OpenOutcome::Failed;
        std::string reason;
        std::unique_ptr<Connection> db;
        std::minstd_rand pause(
            static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id())) ^
            static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            db = openDatabase(path, outcome, reason);
            if (outcome != OpenOutcome::Busy) break;
            db.reset();
            std::this_thread::sleep_for(
                std::chrono::milliseconds(1 + static_cast<int>(pause() % kMaxRetryPauseMilliseconds)));
        }
        if (outcome == OpenOutcome::Busy) {
            error = cannotOpen(path, "another copy of the game holds the save (" + reason + ")");
            return nullptr;
        }
        if (outcome == OpenOutcome::Corrupt && path != kMemoryPath) {
            const std::string aside = moveAside(path, error);
            if (aside.empty()) return nullptr;
            log::warning("store: save file '" + path + "' is corrupt (" + reason + "); moved it to '" +
                         aside + "' and started a fresh store");
            db = openDatabase(path, outcome, reason);
        }
        if (outcome != OpenOutcome::Ok) {
            error = cannotOpen(path, reason);
            // A new save that could not be made (a full disk) leaves nothing behind: no empty
            // file, no journal. A busy file is another copy's, never ours to take away.
            if (created && outcome != OpenOutcome::Busy) removeUnfinished(path);
            return nullptr;
        }
        return std::unique_ptr<Store>(new Store(path, std::move(db)));
    } catch (const std::exception& e) {
        // Only allocation or file system failures can get here.
        error = cannotOpen(path, e.what());
        return nullptr;
    }
}

namespace {
// Revisions are drawn from one count for every store, so that no two stores share one.
std::atomic<std::uint64_t> nextRevision{1};
}  // namespace

Store::Store(std::string path, std::unique_ptr<detail::StoreConnection> db)
    : path_(std::move(path)),
      db_(std::move(db)),
      owner_(std::this_thread::get_id()),
      revision_(nextRevision.fetch_add(1)) {}

Store::~Store() = default;

void Store::assertOwnerThread() const {
    assert(std::this_thread::get_id() == owner_ && "hr::Store is used from the main loop only");
}

bool Store::read(std::string_view key, long long& value, bool& failed) const {
    assertOwnerThread();
    sqlite3_stmt* statement = db_->select;
    sqlite3_bind_text(statement, 1, keyText(key), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(statement);
    bool found = false;
    failed = false;
    if (rc == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
        found = true;
    } else if (rc != SQLITE_DONE) {
        failed = true;
        log::error("store: cannot read '" + std::string(key) + "': " + db_->message());
    }
    sqlite3_reset(statement);
    return found;
}

std::vector<std::pair<std::string, int>> Store::entries() const {
    assertOwnerThread();
    std::vector<std::pair<std::string, int>> out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_->handle, "SELECT key, value FROM progress ORDER BY key", -1, &statement,
                           nullptr) != SQLITE_OK) {
        log::error("store: cannot list the keys: " + db_->message());
        return out;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const long long v = sqlite3_column_int64(statement, 1);
        out.emplace_back(text != nullptr ? text : "",
                         static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)));
    }
    sqlite3_finalize(statement);
    return out;
}

bool Store::upsert(std::string_view key, int value) {
    sqlite3_stmt* statement = db_->upsert;
    sqlite3_bind_text(statement, 1, keyText(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, value);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        writeProblem_ = db_->message();
        log::error("store: cannot save '" + std::string(key) + "' = " + std::to_string(value) + ": " +
                   writeProblem_);
    }
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

void Store::notify(std::string_view key, int value) {
    writeProblem_.clear();  // this write reached the file
    // Before the observer runs: it may read the store and keep what it read.
    revision_ = nextRevision.fetch_add(1);
    if (observer_) {
        // A copy, so that an observer may replace itself while it runs.
        const WriteObserver observer = observer_;
        observer(key, value);
    }
}

bool Store::write(std::string_view key, int value) {
    assertOwnerThread();
    if (!upsert(key, value)) return false;
    notify(key, value);
    return true;
}

bool Store::setInts(std::initializer_list<Write> writes) {
    return setInts(std::span<const Write>(writes.begin(), writes.size()));
}

bool Store::setInts(std::span<const Write> writes) {
    assertOwnerThread();
    if (writes.size() == 0) return true;
    std::string reason;
    if (execute(db_->handle, "BEGIN IMMEDIATE", reason) != SQLITE_OK) {
        log::error("store: cannot start saving '" + std::string(writes.begin()->key) + "' and " +
                   std::to_string(writes.size() - 1) + " more: " + reason);
        writeProblem_ = reason;
        return false;
    }
    bool ok = true;
    for (const Write& w : writes) {
        if (!upsert(w.key, w.value)) {
            ok = false;
            break;
        }
    }
    if (ok && execute(db_->handle, "COMMIT", reason) != SQLITE_OK) {
        log::error("store: cannot commit '" + std::string(writes.begin()->key) + "' and " +
                   std::to_string(writes.size() - 1) + " more: " + reason);
        ok = false;
    }
    if (!ok) {
        if (!reason.empty()) writeProblem_ = reason;
        // A failed COMMIT may leave the transaction open; nothing of it may stay.
        if (sqlite3_get_autocommit(db_->handle) == 0) {
            std::string ignored;
            execute(db_->handle, "ROLLBACK", ignored);
        }
        return false;
    }
    for (const Write& w : writes) notify(w.key, w.value);
    return true;
}

int Store::getInt(std::string_view key) const {
    return readInt(key).value_or(0);
}

std::optional<int> Store::readInt(std::string_view key) const {
    long long value = 0;
    bool failed = false;
    read(key, value, failed);
    if (failed) return std::nullopt;
    return clampToInt(value);
}

bool Store::hasKey(std::string_view key) const {
    long long value = 0;
    bool failed = false;
    return read(key, value, failed);
}

void Store::setInt(std::string_view key, int value) {
    write(key, value);
}

int Store::addSaturating(std::string_view key, int amount) {
    long long stored = 0;
    bool failed = false;
    read(key, stored, failed);
    if (failed) return 0;
    const int before = clampToInt(stored);
    const int after = clampToInt(static_cast<long long>(before) + amount);
    return write(key, after) ? after : before;
}

void Store::setWriteObserver(WriteObserver observer) {
    assertOwnerThread();
    observer_ = std::move(observer);
}

}  // namespace hr
