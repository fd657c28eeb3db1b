/*
 * Creates a banner view and passes its calls on to the network under the ad's id. Visibility and
 * load state live in the network's entry, not in the view.
 */
#include "platform/adsdk/banner_view.h"

namespace hr::adsdk {

std::shared_ptr<BannerView> BannerView::create(std::string adUnitId, AdSize size, AdPosition position,
                                               Network& net) {
    std::shared_ptr<BannerView> view(new BannerView(net, std::move(adUnitId), size, position));
    // The identifier was moved into the view, so it is read back from there.
    view->adId_ = net.registerAd(AdKind::Banner, view->adUnitId(), size, position, {});
    return view;
}

void BannerView::loadAd(const AdRequest& /*request*/) {
    if (Network* net = liveNetwork()) net->loadAd(adId_);
}

void BannerView::show() {
    if (Network* net = liveNetwork()) net->setBannerVisible(adId_, true);
}

void BannerView::hide() {
    if (Network* net = liveNetwork()) net->setBannerVisible(adId_, false);
}

void BannerView::destroy() {
    if (Network* net = liveNetwork()) net->destroyAd(adId_);
}

}  // namespace hr::adsdk
