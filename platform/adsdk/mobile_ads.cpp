/*
 * Passes start-up and request settings straight on to the given network, which holds all the
 * state.
 */
#include "platform/adsdk/mobile_ads.h"

#include <utility>

namespace hr::adsdk {

void MobileAds::initialize(InitializationCallback onComplete, Network& net) {
    net.initialize(std::move(onComplete));
}

void MobileAds::setRequestConfiguration(const RequestConfiguration& configuration, Network& net) {
    net.setRequestConfiguration(configuration);
}

}  // namespace hr::adsdk
