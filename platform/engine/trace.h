#pragma once
// The trace: one JSON object per line for every observable effect (scene load, object shown
// or hidden, store write, time scale, drag, engine volume, listener volume, control scheme,
// ad SDK call, camera and animator changes, log line). Scripts and tests read it.
// Thread-safe: log lines may come from the ad network's thread.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hr {

class Trace {
  public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    /// Writes every later event to `path` (truncating it). False with `error` if it cannot.
    bool open(const std::string& path, std::string& error);
    void close();

    /// True when someone listens; callers may skip building fields otherwise.
    bool enabled() const { return enabled_.load(std::memory_order_relaxed); }
    /// Records `event` with `fields`, stamped with the frame and the game time.
    void record(std::string_view event, nlohmann::json fields = nlohmann::json::object());

    using Listener = std::function<void(const nlohmann::json&)>;
    int addListener(Listener listener);
    void removeListener(int id);

    /// The frame and scaled time stamped on each event; the engine keeps them current.
    void setClock(std::uint64_t frame, double gameTime) {
        frame_.store(frame, std::memory_order_relaxed);
        time_.store(gameTime, std::memory_order_relaxed);
    }

  private:
    void updateEnabled();
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    int logListener_ = 0;
    std::atomic<bool> enabled_{false};
    std::atomic<std::uint64_t> frame_{0};
    std::atomic<double> time_{0.0};
};

}  // namespace hr
