#pragma once
// The saved progress store: the player's cash, purchases, completed levels and settings, kept
// as 32-bit signed integers under text keys in one SQLite file.
//
// Every write is committed (and synced to disk) before setInt returns, so a crash, a kill or
// a pulled battery loses nothing that was written. The store keeps no copy of any value: every
// read asks SQLite, so the file is the only truth. No key is ever deleted.
//
// While open, the store holds the file exclusively: a second copy of the game cannot open it
// (and so cannot interleave its counter updates), and reads need no file-lock system calls.
//
// Threads: a Store belongs to the thread that opened it (the main loop). Callers on other
// threads (the ad network's reward events) must hand their work to the main loop first.
// Debug builds assert this.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace hr {

namespace detail {
struct StoreConnection;  // the SQLite handle and the prepared statements, in store.cpp
}

class Store {
  public:
    /// Called after each committed write with the key and the value now stored.
    using WriteObserver = std::function<void(std::string_view key, int value)>;

    /// Opens the store file at `path`, creating it (and its table) if it does not exist.
    /// ":memory:" opens a store that lives only as long as the object (for tests).
    ///
    /// A file that SQLite finds corrupt, or that is not a database at all, is renamed aside
    /// to `<path>.corrupt-<YYYYmmdd-HHMMSS>` (with its -wal, -shm and -journal companions),
    /// one warning naming both paths is logged, and a fresh store is created at `path`.
    /// Nothing is ever deleted.
    ///
    /// A database of another program (tables other than ours) is judged without being changed
    /// and moved aside the same way, untouched, to `<path>.foreign-<YYYYmmdd-HHMMSS>`. An empty
    /// (0-byte) file is logged and becomes a fresh store.
    ///
    /// Returns nullptr and fills `error` with a message naming `path` when the store cannot
    /// be opened for writing: an empty path, a missing or unwritable directory, a read-only
    /// file, a file another copy of the game holds open (tried again for up to about a second:
    /// when two copies start at once, one of them wins). Never throws.
    static std::unique_ptr<Store> open(const std::string& path, std::string& error);

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The value stored under `key`, or 0 when the key has never been written. A read that
    /// SQLite fails (I/O error) logs one error line and yields 0. Values outside the 32-bit
    /// range (a file edited by hand) are clamped into it.
    int getInt(std::string_view key) const;

    /// As getInt, but a read that SQLite fails yields nothing: for a caller that writes a value
    /// made from what it read (a balance after a pay or a purchase), so that a passing I/O
    /// error cannot overwrite what is stored.
    std::optional<int> readInt(std::string_view key) const;

    /// True when `key` has ever been written. A failed read logs one error line and yields
    /// false.
    bool hasKey(std::string_view key) const;

    /// Stores `value` under `key`, replacing any earlier value, and commits it to disk before
    /// returning (this costs an fsync: a few milliseconds on a phone, do not call it every
    /// frame). A write that fails (disk full, I/O error) logs one error line naming the key
    /// and SQLite's message; it never throws, and the write observer is not called.
    void setInt(std::string_view key, int value);

    /// Adds `amount` to the value under `key` (0 when missing), clamped to
    /// [INT32_MIN, INT32_MAX] instead of overflowing, stores the sum and returns it. This is
    /// how counters (cash, score, gold) grow. If the write fails the old value is returned;
    /// if the read fails nothing is written (so a passing I/O error cannot reset a balance)
    /// and 0 is returned.
    int addSaturating(std::string_view key, int amount);

    /// One write of a batch: `key` is set to `value`.
    struct Write {
        std::string_view key;
        int value = 0;
    };

    /// Stores every write of `writes`, in the order given, as one transaction committed to disk
    /// before returning: a crash or a kill leaves all of them or none. This is how an act that
    /// changes several keys at once (a purchase: the cash and the ownership) is saved. Returns
    /// true when committed; a failure is logged, rolls everything back, and calls no observer.
    /// On success the write observer is called for each write, in order. An empty batch
    /// writes nothing and returns true.
    bool setInts(std::initializer_list<Write> writes);
    /// As above, for a batch whose length is known only at run time.
    bool setInts(std::span<const Write> writes);

    /// Sets the function called after each committed write (setInt, addSaturating and setInts), or
    /// clears it with an empty function. The observer must not throw; it may read or write
    /// the store.
    void setWriteObserver(WriteObserver observer);

    /// Every key with its value, in key order (for dumps and tools; not for game code, which
    /// reads each key when it needs it).
    std::vector<std::pair<std::string, int>> entries() const;

    /// A number that changes whenever a write to this store is committed, and that no two
    /// stores ever share: a caller that keeps a value it read may keep it for as long as the
    /// revision (of the same store or any other) is the one it saw when it read.
    std::uint64_t revision() const { return revision_; }

    /// The path the store was opened with (":memory:" included).
    const std::string& path() const { return path_; }

    /// Why the last write failed (SQLite's reason, "database or disk is full" on a full disk)
    /// while no write has succeeded since; empty while saving works. Each failure is also
    /// logged; the renderer tells the player.
    const std::string& writeProblem() const { return writeProblem_; }

  private:
    Store(std::string path, std::unique_ptr<detail::StoreConnection> db);

    /// Reads `key`: true with `value` filled when found, false when missing. `failed` is set
    /// when SQLite reported an error (already logged).
    bool read(std::string_view key, long long& value, bool& failed) const;
    /// Writes and commits; true on success (a failure is logged).
    bool write(std::string_view key, int value);
    /// Runs the upsert for one key inside whatever transaction is open; true on success.
    bool upsert(std::string_view key, int value);
    void notify(std::string_view key, int value);
    void assertOwnerThread() const;

    std::string path_;
    std::unique_ptr<detail::StoreConnection> db_;
    WriteObserver observer_;
    std::thread::id owner_;
    std::uint64_t revision_ = 0;
    std::string writeProblem_;
};

}  // namespace hr
