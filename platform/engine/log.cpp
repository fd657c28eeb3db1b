#include "platform/engine/log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace hr::log {
namespace {

struct Entry {
    int id = 0;
    Listener listener;
    bool removed = false;  ///< under detail::listenerCalls()
};

struct LogState {
    std::mutex mutex;  ///< the file, the level and the list; never held while a listener runs
    std::FILE* file = nullptr;
    Level stderrLevel = Level::Info;
    int nextId = 1;
    std::vector<std::shared_ptr<Entry>> listeners;
};

/// Set while this thread runs listeners: a line logged by a listener goes to stderr and the
/// file but to no listener, so that it neither waits on itself nor loops.
thread_local bool tInListener = false;

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

namespace detail {
std::recursive_mutex& listenerCalls() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace detail

std::string_view levelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "info";
}

void write(Level level, std::string_view text) {
    LogState& s = state();
    std::vector<std::shared_ptr<Entry>> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.stderrLevel) {
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(levelName(level).size()),
                         levelName(level).data(), static_cast<int>(text.size()), text.data());
        }
        if (s.file != nullptr) {
            std::fprintf(s.file, "[%.*s] %.*s\n", static_cast<int>(levelName(level).size()),
                         levelName(level).data(), static_cast<int>(text.size()), text.data());
            std::fflush(s.file);
        }
        if (tInListener) return;
        listeners = s.listeners;
    }
    if (listeners.empty()) return;
    std::lock_guard calling(detail::listenerCalls());
    struct InListener {
        InListener() { tInListener = true; }
        ~InListener() { tInListener = false; }
    } inListener;
    for (const std::shared_ptr<Entry>& entry : listeners)
        if (!entry->removed) entry->listener(level, text);
}

bool openFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (f == nullptr) return false;
    if (s.file != nullptr) std::fclose(s.file);
    s.file = f;
    return true;
}

void closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
}

void setStderrLevel(Level level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

int addListener(Listener listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.listeners.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    return id;
}

void removeListener(int id) {
    LogState& s = state();
    // Once this returns the listener is never called again, on any thread.
    std::lock_guard calling(detail::listenerCalls());
    std::lock_guard lock(s.mutex);
    for (const std::shared_ptr<Entry>& entry : s.listeners)
        if (entry->id == id) entry->removed = true;
    std::erase_if(s.listeners, [id](const auto& entry) { return entry->id == id; });
}

}  // namespace hr::log
