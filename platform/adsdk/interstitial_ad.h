#pragma once
// An interstitial: a full-screen ad shown at a break in play, closed by the user.

#include <memory>
#include <string>

#include "platform/adsdk/ad_handle.h"
#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/network.h"

namespace hr::adsdk {

/// An interstitial ad, shown at most once. All calls run on the caller's thread and return at
/// once. While it is on screen the network holds a shared_ptr to it, so the owner may replace
/// its own pointer at any time; the ad is released when it closes.
class InterstitialAd : public AdHandle, public std::enable_shared_from_this<InterstitialAd> {
  public:
    /// Creates an interstitial for `adUnitId` on `net`.
    static std::shared_ptr<InterstitialAd> create(std::string adUnitId, Network& net);

    /// Starts loading an ad; ignored while the ad is on screen.
    void loadAd(const AdRequest& request);
    /// True once an ad has loaded and until it is shown.
    bool isLoaded();
    /// Covers the screen with the ad until it is closed (Network::closeFullScreen). Does nothing
    /// unless the ad is loaded and no other full-screen ad is on screen.
    void show();
    /// Makes every later call a no-op. An ad on screen stays there until it is closed.
    void destroy();

  private:
    InterstitialAd(Network& net, std::string adUnitId) : AdHandle(net, std::move(adUnitId)) {}
};

}  // namespace hr::adsdk
