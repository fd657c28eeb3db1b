#pragma once
// Shared fixture of the ad SDK tests: a network of the test's own, and a thread-safe list of the
// events a rewarded ad reported.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/rewarded_ad.h"

namespace hr::adsdk::testing {

/// One event a rewarded ad reported, with the thread it came on.
struct SeenEvent {
    std::string name;
    std::thread::id thread;
    std::string detail;
};

class AdSdkTest : public ::testing::Test {
  private:
    // Declared before the network, so that they outlive it: its thread may still report into
    // them while the network winds down.
    mutable std::mutex mutex_;
    std::vector<SeenEvent> events_;

  protected:
    /// Subscribes to every event of `ad`, writing into `events()`.
    void watch(RewardedAd& ad) {
        ad.onAdLoaded.subscribe([this] { seen("loaded"); });
        ad.onAdFailedToLoad.subscribe([this](const AdError& e) { seen("failed to load", e.message); });
        ad.onAdOpening.subscribe([this] { seen("opening"); });
        ad.onAdFailedToShow.subscribe([this](const AdError& e) { seen("failed to show", e.message); });
        ad.onUserEarnedReward.subscribe(
            [this](const Reward& r) { seen("earned reward", r.type + " " + std::to_string(r.amount)); });
        ad.onAdClosed.subscribe([this] { seen("closed"); });
    }

    std::vector<SeenEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const SeenEvent& e : events()) names.push_back(e.name);
        return names;
    }

    Network net;
    const std::thread::id mainThread = std::this_thread::get_id();

  private:
    void seen(std::string name, std::string detail = {}) {
        std::lock_guard lock(mutex_);
        events_.push_back({std::move(name), std::this_thread::get_id(), std::move(detail)});
    }
};

}  // namespace hr::adsdk::testing
