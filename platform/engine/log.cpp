#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace hr::log {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    Level stderrLevel = Level::Info;
    int nextId = 1;
    std::vector<std::pair<int, Listener>> listeners;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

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
    for (auto& [id, listener] : s.listeners) listener(level, text);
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
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void removeListener(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace hr::log
