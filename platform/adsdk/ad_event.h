#pragma once
// An event of an ad: handlers subscribe, the network reports. Handlers are stored in the ad
// object itself, so an ad that its owner has already replaced still reaches the handlers the
// owner attached.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace hr::adsdk {

class Network;

/// A list of handlers the network calls when the event happens. Subscribing is thread-safe; the
/// handlers run without any SDK lock held, on the thread the event's documentation names.
template <typename... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; handlers run in the order they were added. An empty handler is ignored.
    void subscribe(Handler handler) {
        if (!handler) return;
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }

    /// Number of handlers attached.
    std::size_t handlerCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

  private:
    friend class Network;

    void report(const Args&... args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        // Called outside the lock, so that a handler may subscribe more handlers.
        for (const Handler& handler : handlers) handler(args...);
    }

    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace hr::adsdk
