#pragma once
// The trace: one JSON object per line for every observable effect (scene load, object shown
// or hidden, store write, time scale, drag, engine volume, listener volume, control scheme,
// ad SDK call, ad manager placement call ("adcall"), camera and animator changes, a sound
// that starts (again) or stops ("sound"), log line).
// Scripts and tests read it.
// Thread-safe: log lines and ad SDK calls may come from the ad network's thread.
//
//   engine.trace().record("drag", {{"object", path}, {"value", 20.0}});
//
// Fields are small values (text, number, true/false); the JSON writing lives in trace.cpp.

#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hr {

/// One field value of a trace event.
class TraceValue {
  public:
    TraceValue(bool b) : value_(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) TraceValue(T i) : value_(static_cast<long long>(i)) {}
    template <std::floating_point T>
    TraceValue(T d) : value_(static_cast<double>(d)) {}
    TraceValue(const char* s) : value_(std::string(s)) {}
    TraceValue(std::string s) : value_(std::move(s)) {}
    TraceValue(std::string_view s) : value_(std::string(s)) {}

    bool isText() const { return std::holds_alternative<std::string>(value_); }
    /// The text, or "" for a number or a flag.
    const std::string& text() const;
    /// The number (a flag counts 0 or 1), or 0 for a text.
    double number() const;
    /// The flag, or whether a number is not 0.
    bool flag() const;
    const std::variant<bool, long long, double, std::string>& raw() const { return value_; }

  private:
    std::variant<bool, long long, double, std::string> value_;
};

struct TraceField {
    std::string key;
    TraceValue value;
};

/// A recorded event, as listeners see it.
struct TraceEvent {
    std::string event;
    std::uint64_t frame = 0;
    double time = 0.0;  ///< scaled game time, seconds
    std::vector<TraceField> fields;

    /// The field `key`, or nullptr.
    const TraceValue* get(std::string_view key) const;
    std::string text(std::string_view key, std::string fallback = {}) const;
    double number(std::string_view key, double fallback = 0.0) const;
    bool flag(std::string_view key, bool fallback = false) const;
    /// The event as one line of JSON.
    std::string json() const;
};

class Trace {
  public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    /// Writes every later event to `path` (truncating it). False with `error` if it cannot.
    bool open(const std::string& path, std::string& error);
    void close();
    /// Empty while every line has reached the trace file; once a write fails (a full disk)
    /// the file is closed and this says why and where it was cut short.
    std::string writeError() const;

    /// True when someone listens; callers may skip building fields otherwise.
    bool enabled() const { return enabled_.load(std::memory_order_relaxed); }
    /// Records `event` with `fields`, stamped with the frame and the game time.
    void record(std::string_view event, std::initializer_list<TraceField> fields = {});

    using Listener = std::function<void(const TraceEvent&)>;
    /// Listeners run on the thread that recorded the event, outside the trace's lock (one
    /// may record, log or remove a listener), one event at a time.
    int addListener(Listener listener);
    /// After this returns the listener is not called again; waits for a call under way on
    /// another thread.
    void removeListener(int id);

    /// While off, log lines are not recorded (they still reach stderr, the log file and log
    /// listeners). The app leaves out the lines of the device's start-up (the renderer, the
    /// sound driver), which tell of the machine rather than of the play: the trace of a
    /// session is then the same in a window and headless.
    void setLogLines(bool on) { logLines_.store(on, std::memory_order_relaxed); }

    /// The frame and scaled time stamped on each event; the engine keeps them current.
    void setClock(std::uint64_t frame, double gameTime) {
        frame_.store(frame, std::memory_order_relaxed);
        time_.store(gameTime, std::memory_order_relaxed);
    }

  private:
    struct Entry {
        int id = 0;
        Listener listener;
        bool removed = false;  ///< under log::detail::listenerCalls()
    };
    void updateEnabled();
    void writeFailed(int error);  ///< under mutex_
    mutable std::mutex mutex_;    ///< the file and the list; never held while a listener runs
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string writeError_;
    std::vector<std::shared_ptr<Entry>> listeners_;
    int nextId_ = 1;
    int logListener_ = 0;
    std::atomic<bool> enabled_{false};
    std::atomic<bool> logLines_{true};
    std::atomic<std::uint64_t> frame_{0};
    std::atomic<double> time_{0.0};
};

}  // namespace hr
