#pragma once
// A banner view: a rectangle of the screen that shows one ad unit.

#include <memory>
#include <string>

#include "platform/adsdk/ad_handle.h"
#include "platform/adsdk/ad_size.h"
#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/network.h"

namespace hr::adsdk {

/// A banner view. It is created visible: it appears as soon as its ad loads unless hide() ran
/// first. All calls run on the caller's thread and return at once. After destroy() every call
/// is a no-op (still recorded by the network). Releasing the last shared_ptr destroys it too.
class BannerView : public AdHandle {
  public:
    /// Creates a banner view of `size` at `position` for `adUnitId` on `net`.
    static std::shared_ptr<BannerView> create(std::string adUnitId, AdSize size, AdPosition position,
                                              Network& net);

    /// Starts loading an ad; it arrives after the network's load latency (or on
    /// Network::completePendingLoads). A load in progress starts over.
    void loadAd(const AdRequest& request);
    /// Makes the view visible; its ad is drawn once loaded.
    void show();
    /// Makes the view invisible; a load in progress carries on.
    void hide();
    /// Removes the view for good.
    void destroy();

    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }

  private:
    BannerView(Network& net, std::string adUnitId, AdSize size, AdPosition position)
        : AdHandle(net, std::move(adUnitId)), size_(size), position_(position) {}

    AdSize size_;
    AdPosition position_;
};

}  // namespace hr::adsdk
