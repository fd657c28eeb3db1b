#pragma once
// The one debug log of the process. Thread-safe: the ad network reports from its own
// thread. Lines go to stderr, to the file given with --log, and to every listener
// (the trace, and tests that read what was logged).

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace hr::log {

enum class Level { Debug, Info, Warning, Error };

/// Writes one line. Never throws; safe from any thread.
void write(Level level, std::string_view text);

inline void debug(std::string_view text) {
    write(Level::Debug, text);
}
inline void info(std::string_view text) {
    write(Level::Info, text);
}
inline void warning(std::string_view text) {
    write(Level::Warning, text);
}
inline void error(std::string_view text) {
    write(Level::Error, text);
}

/// Also writes every later line to `path` (appending). Returns false if it cannot be opened.
bool openFile(const std::string& path);
void closeFile();

/// Lines below this level are not written to stderr (they still reach file and listeners).
void setStderrLevel(Level level);

using Listener = std::function<void(Level, std::string_view)>;
/// Adds a listener called for every line, on the thread that wrote it; returns its id.
/// Listeners run outside the log's lock: one may log (that line reaches stderr and the file,
/// not the listeners) or remove a listener. Lines from two threads reach the listeners one
/// at a time.
int addListener(Listener listener);
/// After this returns the listener is not called again; waits for a call under way on
/// another thread.
void removeListener(int id);

std::string_view levelName(Level level);

namespace detail {
/// Held while the listeners of the log or of a trace run, so that they run one at a time
/// and a removal waits for a call under way on another thread. One lock for both, because a
/// log listener records in the trace and a trace listener may log. Recursive: a listener
/// may record, log or remove a listener.
std::recursive_mutex& listenerCalls();
}  // namespace detail

}  // namespace hr::log
