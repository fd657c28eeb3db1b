#pragma once
// A rewarded ad: a full-screen video the user watches for a reward.

#include <memory>
#include <string>

#include "platform/adsdk/ad_event.h"
#include "platform/adsdk/ad_handle.h"
#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/network.h"

namespace hr::adsdk {

/// A rewarded ad, shown at most once. Calls run on the caller's thread and return at once.
/// While it is on screen the network holds a shared_ptr to it, so an ad whose owner has
/// replaced it still plays, reports to its handlers, and is released after it closes.
///
/// Threads of the events: loaded, failed to load, opening and failed to show run on the thread
/// that made the call that caused them (loadAd's completion: the thread calling Network::tick
/// or completePendingLoads/failPendingLoads). User earned reward and closed run on the
/// network's own thread.
class RewardedAd : public AdHandle, public std::enable_shared_from_this<RewardedAd> {
  public:
    /// Creates a rewarded ad for `adUnitId` on `net`.
    static std::shared_ptr<RewardedAd> create(std::string adUnitId, Network& net);

    /// An ad has loaded and can be shown.
    AdEvent<> onAdLoaded;
    /// The load failed; the error says why.
    AdEvent<const AdError&> onAdFailedToLoad;
    /// The ad has covered the screen.
    AdEvent<> onAdOpening;
    /// show() could not show the ad; the error says why.
    AdEvent<const AdError&> onAdFailedToShow;
    /// The user watched the ad and earned the reward. Runs on the network's thread.
    AdEvent<const Reward&> onUserEarnedReward;
    /// The ad has left the screen. Runs on the network's thread.
    AdEvent<> onAdClosed;

    /// Starts loading an ad; ignored while the ad is on screen.
    void loadAd(const AdRequest& request);
    /// True once an ad has loaded and until it is shown.
    bool isLoaded();
    /// Plays the ad. If it has not loaded (or was shown already), or another full-screen ad is
    /// on screen, reports onAdFailedToShow with a message instead.
    void show();
    /// Makes every later call a no-op. An ad on screen stays there until it is closed and still
    /// reports its reward and close.
    void destroy();

  private:
    RewardedAd(Network& net, std::string adUnitId) : AdHandle(net, std::move(adUnitId)) {}
};

}  // namespace hr::adsdk
