/*
 * Hands the calls on a rewarded ad to its network, and does nothing (isLoaded gives false) once
 * liveNetwork() returns null.
 */
#include "platform/adsdk/rewarded_ad.h"

namespace hr::adsdk {

std::shared_ptr<RewardedAd> RewardedAd::create(std::string adUnitId, Network& net) {
    // The constructor is private, so make_shared cannot call it. Owning the ad from birth lets
    // show() use shared_from_this().
    std::shared_ptr<RewardedAd> ad(new RewardedAd(net, std::move(adUnitId)));
    ad->adId_ = net.registerAd(AdKind::Rewarded, ad->adUnitId(), AdSize::banner(), AdPosition::Top, ad);
    return ad;
}

void RewardedAd::loadAd(const AdRequest& /*request*/) {
    if (Network* net = liveNetwork()) net->loadAd(adId_);
}

bool RewardedAd::isLoaded() {
    Network* net = liveNetwork();
    return net && net->isLoaded(adId_);
}

void RewardedAd::show() {
    if (Network* net = liveNetwork()) net->showRewarded(shared_from_this());
}

void RewardedAd::destroy() {
    if (Network* net = liveNetwork()) net->destroyAd(adId_);
}

}  // namespace hr::adsdk
