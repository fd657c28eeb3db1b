/*
 * Ties an ad object to its network through a weak token, so that calls and the destructor skip a
 * destroyed network.
 */
#include "platform/adsdk/ad_handle.h"

#include "platform/adsdk/network.h"

namespace hr::adsdk {

AdHandle::AdHandle(Network& net, std::string adUnitId)
    : network_(&net), alive_(net.aliveToken()), adUnitId_(std::move(adUnitId)) {}

AdHandle::~AdHandle() {
    if (Network* net = liveNetwork()) net->forgetAd(adId_);
}

Network* AdHandle::liveNetwork() const {
    return alive_.expired() ? nullptr : network_;
}

}  // namespace hr::adsdk
