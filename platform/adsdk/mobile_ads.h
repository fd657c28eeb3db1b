#pragma once
// The SDK's entry points: start-up and request settings of a network.

#include <functional>

#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/network.h"

namespace hr::adsdk {

/// Start-up and request settings of the SDK, on the network its ads are made on.
class MobileAds {
  public:
    using InitializationCallback = std::function<void(const InitializationStatus&)>;

    /// Starts the SDK. The simulated network is ready at once: `onComplete` (may be empty) runs
    /// on the caller's thread before initialize returns. Ads may be created and loaded before or
    /// after; a second call only calls its callback again.
    static void initialize(InitializationCallback onComplete, Network& net);

    /// Settings applied to every later request; replaces the previous configuration.
    static void setRequestConfiguration(const RequestConfiguration& configuration, Network& net);

    MobileAds() = delete;
};

}  // namespace hr::adsdk
