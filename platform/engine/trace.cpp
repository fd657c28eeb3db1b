/*
 * Turns events into JSON lines in a file and hands them to listeners. record() stamps an event
 * from the clock atomics, writes it under mutex_ and copies the listener list there, then calls
 * the listeners with mutex_ released but the log's listener-call lock held. The enabled flag is
 * true while a file is open or a listener is registered, so code that changes either must refresh
 * it. Log lines come in through a log listener that lives as long as the object.
 */
#include "platform/engine/trace.h"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace hr {

const std::string& TraceValue::text() const {
    static const std::string empty;
    const auto* s = std::get_if<std::string>(&value_);
    return s != nullptr ? *s : empty;
}

double TraceValue::number() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1.0 : 0.0;
    if (const auto* i = std::get_if<long long>(&value_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    return 0.0;
}

// A text gives false, even "true", because number() yields 0 for it.
bool TraceValue::flag() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    return number() != 0.0;
}

// When a key occurs twice the first field wins here, while json() keeps the last, since each
// assignment replaces the one before.
const TraceValue* TraceEvent::get(std::string_view key) const {
    for (const TraceField& f : fields)
        if (f.key == key) return &f.value;
    return nullptr;
}

std::string TraceEvent::text(std::string_view key, std::string fallback) const {
    const TraceValue* v = get(key);
    return v != nullptr && v->isText() ? v->text() : fallback;
}

double TraceEvent::number(std::string_view key, double fallback) const {
    const TraceValue* v = get(key);
    return v != nullptr && !v->isText() ? v->number() : fallback;
}

bool TraceEvent::flag(std::string_view key, bool fallback) const {
    const TraceValue* v = get(key);
    return v != nullptr && !v->isText() ? v->flag() : fallback;
}

// Fields are written after the stamps, so a field keyed "event", "frame" or "t" replaces that
// stamp.
std::string TraceEvent::json() const {
    nlohmann::json line = nlohmann::json::object();
    line["event"] = event;
    line["frame"] = frame;
    line["t"] = time;
    for (const TraceField& f : fields) std::visit([&](const auto& v) { line[f.key] = v; }, f.value.raw());
    // Texts come from scene files, store keys and log lines, which need not be UTF-8: a bad
    // byte becomes U+FFFD rather than an exception that would end the game.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Trace::Trace() {
    logListener_ = log::addListener([this](log::Level level, std::string_view text) {
        if (!enabled() || !logLines_.load(std::memory_order_relaxed)) return;
        record("log", {{"level", log::levelName(level)}, {"text", text}});
    });
}

Trace::~Trace() {
    // The log listener holds this object's address, so it must go before the members it uses are
    // destroyed.
    log::removeListener(logListener_);
    close();
}

bool Trace::open(const std::string& path, std::string& error) {
    // Opened before the lock and before the old file is touched: if this fails, an earlier trace
    // goes on unchanged.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        error = "cannot write the trace file " + path;
        return false;
    }
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = f;
    path_ = path;
    writeError_.clear();
    updateEnabled();
    return true;
}

void Trace::close() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr && std::fclose(file_) != 0 && writeError_.empty()) {
        // fclose ends the stream even when it reports an error, so the pointer is cleared first;
        // otherwise writeFailed would close it a second time.
        file_ = nullptr;
        writeFailed(errno);
    }
    file_ = nullptr;
    updateEnabled();
}

std::string Trace::writeError() const {
    std::lock_guard lock(mutex_);
    return writeError_;
}

void Trace::writeFailed(int error) {
    writeError_ = "cannot write the trace file " + path_ + ": " + std::strerror(error) +
                  "; it ends before frame " + std::to_string(frame_.load(std::memory_order_relaxed));
    // Every later line would be lost as well: the file stops here, and the run is told.
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    updateEnabled();
}

void Trace::record(std::string_view event, std::initializer_list<TraceField> fields) {
    if (!enabled()) return;
    TraceEvent e{std::string(event), frame_.load(std::memory_order_relaxed),
                 time_.load(std::memory_order_relaxed), std::vector<TraceField>(fields)};
    std::vector<std::shared_ptr<Entry>> listeners;
    {
        std::lock_guard lock(mutex_);
        if (file_ != nullptr) {
            const std::string text = e.json();
            // The flush after each line hands it to the system at once, and makes a full disk show
            // up at this event rather than at close.
            const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() &&
                                 std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
            if (!written) writeFailed(errno);
        }
        // The shared pointers keep each entry alive if a listener removes itself or another during
        // the calls below.
        listeners = listeners_;
    }
    if (listeners.empty()) return;
    // Outside the trace's lock: a listener may record, log or remove a listener.
    std::lock_guard calling(log::detail::listenerCalls());
    for (const std::shared_ptr<Entry>& entry : listeners)
        if (!entry->removed) entry->listener(e);
}

int Trace::addListener(Listener listener) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    updateEnabled();
    return id;
}

void Trace::removeListener(int id) {
    // Once this returns the listener is never called again, on any thread.
    std::lock_guard calling(log::detail::listenerCalls());
    // Lock order: listener calls first, then mutex_. record() lets go of mutex_ before it takes
    // the other, so the two cannot deadlock.
    std::lock_guard lock(mutex_);
    // The mark stops a record() that already copied the list; the erase below stops later ones.
    for (const std::shared_ptr<Entry>& entry : listeners_)
        if (entry->id == id) entry->removed = true;
    std::erase_if(listeners_, [id](const auto& entry) { return entry->id == id; });
    updateEnabled();
}

// Call with mutex_ held: it reads both the file and the list.
void Trace::updateEnabled() {
    enabled_.store(file_ != nullptr || !listeners_.empty());
}

}  // namespace hr
