#pragma once
// The SDK's process-wide entry points.

#include <functional>

#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/network.h"

namespace hr::adsdk {

/// Start-up and process-wide settings of the SDK.
class MobileAds {
  public:
    using InitializationCallback = std::function<void(const InitializationStatus&)>;

    /// Starts the SDK. The simulated network is ready at once: `onComplete` (may be empty) runs
    /// on the caller's thread before initialize returns. Ads may be created and loaded before or
    /// after; a second call only calls its callback again.
    static void initialize(InitializationCallback onComplete, Network& net = network());

    /// Settings applied to every later request; replaces the previous configuration.
    static void setRequestConfiguration(const RequestConfiguration& configuration, Network& net = network());

    MobileAds() = delete;
};

}  // namespace hr::adsdk
