#include "platform/engine/store_contents.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace hr::detail {

namespace fs = std::filesystem;

namespace {

// Judges an open database by everything its schema holds: ours has our progress table and
// nothing else (no other table, view, index or trigger) and claims no application id.
Contents classify(sqlite3* db, std::string& detail) {
    Contents result = Contents::Unreadable;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!' "
                           "ORDER BY name",
                           -1, &st, nullptr) == SQLITE_OK) {
        std::vector<std::string> objects;
        bool onlyProgress = true;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            objects.push_back(type == "table" ? name : "the " + type + " " + name);
            if (type != "table" || name != "progress") onlyProgress = false;
        }
        if (rc == SQLITE_DONE) {
            result = onlyProgress ? Contents::Ours : Contents::Foreign;
            for (std::size_t i = 0; i < objects.size() && i < 5; ++i)
                detail += (i > 0 ? ", " : "") + objects[i];
            if (objects.size() > 5) detail += ", ...";
        }
    }
    sqlite3_finalize(st);
    if (result == Contents::Unreadable) return result;
    // A file stamped with an application id belongs to the program that stamped it.
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) != 0) {
        result = Contents::Foreign;
        detail += (detail.empty() ? "" : "; ") + std::string("the application id ") +
                  std::to_string(sqlite3_column_int64(st, 0));
    }
    sqlite3_finalize(st);
    if (result == Contents::Ours) {
        // Our table must have our two columns.
        int columns = 0;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('progress')", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                columns += column == "key" || column == "value" ? 1 : 100;
            }
        }
        sqlite3_finalize(st);
        if (columns != 0 && columns != 2) {
            result = Contents::Foreign;
            detail = "a progress table of another shape";
        }
    }
    return result;
}

std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        // Characters with a meaning in a URI are written as %XX.
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(c);
            ((uri += '%') += kHex[b >> 4]) += kHex[b & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

// A save with its -wal is a few pages; a file and -wal larger than this are no save of ours.
constexpr std::uintmax_t kLargestSaveWithLog = 64u << 20;

// Judges the file and its -wal together on a private copy: the -wal may hold tables the file
// does not show yet, and reading it in place would change the original (SQLite writes a -shm
// and may checkpoint). Returns Unreadable when no copy can be made.
Contents judgeWithLog(const std::string& path, std::string& detail) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec) + fs::file_size(path + "-wal", ec);
    if (ec) return Contents::Unreadable;
    if (size > kLargestSaveWithLog) {
        detail = "a database with a write-ahead log of " + std::to_string(size >> 20) + " MiB";
        return Contents::Foreign;
    }
    std::string folder = (fs::temp_directory_path(ec) / "haulroad-save-XXXXXX").string();
    if (ec || ::mkdtemp(folder.data()) == nullptr) return Contents::Unreadable;
    const std::string copy = (fs::path(folder) / "save.db").string();
    Contents result = Contents::Unreadable;
    fs::copy_file(path, copy, ec);
    if (!ec) fs::copy_file(path + "-wal", copy + "-wal", ec);
    sqlite3* db = nullptr;
    if (!ec && sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        result = classify(db, detail);
    sqlite3_close_v2(db);
    fs::remove_all(folder, ec);
    return result;
}

}  // namespace

Contents judge(const std::string& path, std::string& detail) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return Contents::Missing;
    const bool regular = fs::is_regular_file(path, ec);
    if (regular && fs::file_size(path + "-wal", ec) > 0 && !ec) {
        const Contents withLog = judgeWithLog(path, detail);
        if (withLog != Contents::Unreadable) return withLog;
        detail.clear();
    }
    if (regular && fs::file_size(path, ec) == 0 && !ec) return Contents::Empty;
    sqlite3* db = nullptr;
    Contents result = Contents::Unreadable;
    if (sqlite3_open_v2((fileUri(path) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK)
        result = classify(db, detail);
    sqlite3_close_v2(db);
    return result;
}

}  // namespace hr::detail
