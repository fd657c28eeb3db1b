#pragma once
// InitializeAdsManager: brings the ad manager into service when its scene starts. It carries the
// build's ad unit identifiers, defaults and honours the remove-ads flag ("RemoveAds" in the
// store), hands the identifiers to the manager, runs the set-up and leaves every banner hidden,
// so that a banner is on screen only when a screen asks for it.
//
// It keeps no state: each start runs every step again. The set-up itself runs once per process,
// so a second start only copies the identifiers again and hides the banners again.

#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class InitializeAdsManager : public Behaviour {
  public:
    /// Handed to Ads::AdmobBannerID (small banner and adaptive banner).
    std::string myAdmobBannerID;
    /// Handed to Ads::AdmobAdaptiveBannerID (smart banner).
    std::string myAdmobAdaptiveBannerID;
    /// Handed to Ads::RectBannerID (rectangle banner and small rectangle banner).
    std::string myAdmobRectBannerID;
    /// Handed to Ads::AdmobIntersID (interstitial).
    std::string myAdmobIntersID;
    /// Handed to Ads::myAdmobRewardedID (rewarded ad).
    std::string myAdmobRewardedID;

    /// Writes "RemoveAds" 0 when missing. At 1 it stops; otherwise it obtains the manager and
    /// copies the identifiers; at 0 it also runs the set-up and hides the five banners (small,
    /// smart, adaptive, rectangle, small rectangle). The flag is read afresh at each check.
    void start() override;
};

}  // namespace hr
