#pragma once
// What a file already at the save path holds, judged without changing it: no lock, no journal,
// no -wal or -shm created (SQLite's immutable mode, or a private copy when the file has a
// -wal, whose tables the file alone does not show). Ours holds our progress table and nothing
// else (no other table, view, index or trigger) and claims no application id.

#include <string>

namespace hr::detail {

enum class Contents { Missing, Empty, Ours, Foreign, Unreadable };

/// Judges the file at `path`; `detail` says what a foreign file holds, for the log.
Contents judge(const std::string& path, std::string& detail);

}  // namespace hr::detail
