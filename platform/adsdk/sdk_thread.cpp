#include "platform/adsdk/sdk_thread.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/engine/log.h"

namespace hr::adsdk {

SdkThread::SdkThread() : thread_([this] { run(); }) {
    // id_ is written before any task can be posted, and read by tasks only after the mutex
    // hand-over in post(), so it needs no lock of its own.
    id_ = thread_.get_id();
}

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SdkThread::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        ++posted_;
    }
    changed_.notify_all();
}

void SdkThread::runAndWait(Task task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        ticket = ++posted_;
    }
    changed_.notify_all();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return done_ >= ticket; });
}

void SdkThread::waitUntilIdle() {
    if (isCurrent()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return done_ == posted_; });
}

void SdkThread::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            task();
        } catch (const std::exception& e) {
            log::error(std::string("ad SDK: an event handler threw: ") + e.what());
        } catch (...) {
            log::error("ad SDK: an event handler threw");
        }
        // Release what the task holds (an ad that just closed) before anyone is told it is done.
        task = nullptr;
        {
            std::lock_guard lock(mutex_);
            ++done_;
        }
        changed_.notify_all();
    }
}

}  // namespace hr::adsdk
