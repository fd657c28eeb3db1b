#pragma once
// The ad network's own thread: runs queued tasks one at a time, in order.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hr::adsdk {

/// One worker thread with a task queue. Started by the constructor; the destructor runs every
/// task still queued and joins. A task is destroyed (releasing what it captured) before it
/// counts as done.
class SdkThread {
  public:
    using Task = std::function<void()>;

    SdkThread();
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    /// Queues `task` and returns at once.
    void post(Task task);
    /// Runs `task` on this thread and returns after it is done (and destroyed). On this thread
    /// itself it runs inline, since waiting for itself would never end.
    void runAndWait(Task task);
    /// Returns once everything posted so far is done. Returns at once on this thread itself.
    void waitUntilIdle();
    /// True when called on this thread.
    bool isCurrent() const { return std::this_thread::get_id() == id_; }
    std::thread::id id() const { return id_; }

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> queue_;
    std::uint64_t posted_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    std::thread::id id_;
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace hr::adsdk
