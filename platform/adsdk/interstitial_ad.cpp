/*
 * Creates an interstitial and passes its calls on to the network, which holds its state.
 */
#include "platform/adsdk/interstitial_ad.h"

namespace hr::adsdk {

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId, Network& net) {
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(net, std::move(adUnitId)));
    // Size and position only fill the shared entry; bannersOnScreen skips interstitials.
    ad->adId_ = net.registerAd(AdKind::Interstitial, ad->adUnitId(), AdSize::banner(), AdPosition::Top, {});
    return ad;
}

void InterstitialAd::loadAd(const AdRequest& /*request*/) {
    if (Network* net = liveNetwork()) net->loadAd(adId_);
}

bool InterstitialAd::isLoaded() {
    Network* net = liveNetwork();
    return net && net->isLoaded(adId_);
}

void InterstitialAd::show() {
    // Needs an owning shared_ptr, which create guarantees; the network keeps this reference while
    // the ad shows.
    if (Network* net = liveNetwork()) net->showInterstitial(shared_from_this());
}

void InterstitialAd::destroy() {
    if (Network* net = liveNetwork()) net->destroyAd(adId_);
}

}  // namespace hr::adsdk
