#pragma once
// What every ad object of the SDK shares: its network, its id there and its ad unit.

#include <memory>
#include <string>

namespace hr::adsdk {

class Network;

/// Base of BannerView, InterstitialAd and RewardedAd. Not copyable: the network knows each ad
/// by its id. An ad whose network has been reset or destroyed ignores every call.
class AdHandle {
  public:
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    /// The network's id of this ad, unique on its network; 0 if the network refused it.
    int adId() const { return adId_; }
    /// The ad unit identifier the ad was created for.
    const std::string& adUnitId() const { return adUnitId_; }

  protected:
    AdHandle(Network& network, std::string adUnitId);
    /// Tells the network the ad is gone. The network holds on-screen ads itself, so this never
    /// runs while the ad is on screen.
    ~AdHandle();

    /// The network, or nullptr once it has been destroyed.
    Network* liveNetwork() const;

    int adId_ = 0;

  private:
    Network* network_;
    std::weak_ptr<const int> alive_;
    std::string adUnitId_;
};

}  // namespace hr::adsdk
