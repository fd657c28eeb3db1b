/*
 * Brings the ad manager up from a scene in a fixed order: flag, identifiers, set-up, then hiding
 * the banners.
 */
#include "ads/initialize_ads_manager.h"

#include <string_view>

#include "ads/ads.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "shell/progress.h"

namespace hr {

void InitializeAdsManager::start() {
    Store& store = engine().store();
    if (!store.hasKey(kRemoveAdsKey)) store.setInt(kRemoveAdsKey, 0);
    // Tested before Ads::Instance, so that at 1 this start makes no manager object.
    if (store.getInt(kRemoveAdsKey) == 1) return;

    Ads& ads = Ads::Instance(engine());
    // These copies must precede InitializeAds, whose create calls read them. A later copy reaches
    // only ads requested after it.
    ads.AdmobBannerID = myAdmobBannerID;
    ads.AdmobAdaptiveBannerID = myAdmobAdaptiveBannerID;
    ads.RectBannerID = myAdmobRectBannerID;
    ads.AdmobIntersID = myAdmobIntersID;
    ads.myAdmobRewardedID = myAdmobRewardedID;

    // Any other value than 0 and 1 leaves the manager configured but not set up.
    if (store.getInt(kRemoveAdsKey) != 0) return;
    ads.InitializeAds();
    // The views exist only after the set-up, so the hides come last; each one leaves its own trace
    // event.
    ads.HideSmallBanner();
    ads.HideSmartBanner();
    ads.HideAdaptiveBanner();
    ads.HideRectangleBanner();
    ads.HideSmallRectangleBanner();
}

HR_REGISTER_COMPONENT(InitializeAdsManager) {
    registry.add<InitializeAdsManager>("InitializeAdsManager")
        .field("myAdmobBannerID", &InitializeAdsManager::myAdmobBannerID)
        .field("myAdmobAdaptiveBannerID", &InitializeAdsManager::myAdmobAdaptiveBannerID)
        .field("myAdmobRectBannerID", &InitializeAdsManager::myAdmobRectBannerID)
        .field("myAdmobIntersID", &InitializeAdsManager::myAdmobIntersID)
        .field("myAdmobRewardedID", &InitializeAdsManager::myAdmobRewardedID);
}

}  // namespace hr
