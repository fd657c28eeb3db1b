#include "platform/engine/trace.h"

#include "platform/engine/log.h"

namespace hr {

Trace::Trace() {
    logListener_ = log::addListener([this](log::Level level, std::string_view text) {
        if (!enabled()) return;
        record("log", {{"level", std::string(log::levelName(level))}, {"text", std::string(text)}});
    });
}

Trace::~Trace() {
    log::removeListener(logListener_);
    close();
}

bool Trace::open(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        error = "cannot write the trace file " + path;
        return false;
    }
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = f;
    updateEnabled();
    return true;
}

void Trace::close() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    updateEnabled();
}

void Trace::record(std::string_view event, nlohmann::json fields) {
    if (!enabled()) return;
    nlohmann::json line = nlohmann::json::object();
    line["event"] = std::string(event);
    line["frame"] = frame_.load(std::memory_order_relaxed);
    line["t"] = time_.load(std::memory_order_relaxed);
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        const std::string text = line.dump();
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    for (auto& [id, listener] : listeners_) listener(line);
}

int Trace::addListener(Listener listener) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    updateEnabled();
    return id;
}

void Trace::removeListener(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    updateEnabled();
}

void Trace::updateEnabled() {
    enabled_.store(file_ != nullptr || !listeners_.empty());
}

}  // namespace hr
