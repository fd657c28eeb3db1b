/*
 * Keeps one manager per engine that places banners, interstitials and rewarded videos through the
 * ad SDK, and turns an earned reward into a store counter. InitializeAds makes the ad objects on
 * the network that ClassState hands out; the show, hide and destroy calls then act on the object a
 * member holds at that moment. A reward travels from the SDK's event through the shared atomic
 * flag to update, which grants it by the rewardType kept from the last show. The identifiers must
 * be in place before InitializeAds, because each create call reads them there and then.
 */
#include "ads/ads.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/adsdk/ad_size.h"
#include "platform/adsdk/mobile_ads.h"
#include "platform/adsdk/network.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "shell/progress.h"

namespace hr {

namespace {

// One line of the grant table: the type given to ShowRewardBasedVideo, the store counter it feeds
// and the amount added. The key is only a view, so it has to point at text that lives as long as
// the program.
struct RewardRow {
    int rewardType;
    std::string_view key;
    int amount;
};

// GiveRewardsMine searches from the top and stops at the first match, so a second row with the
// same rewardType would never be reached.
constexpr std::array<RewardRow, 4> kRewards{{
    {0, kTotalScore, 10000},
    {1, kTotalScore, 4000},
    {2, kTotalScore, 5000},
    {3, kTotalGold, 100},
}};

/// `value` in its shortest decimal form that reads back the same, never with an exponent: 10 for
/// ten, 2.5 for two and a half, 1000000 for a million.
std::string shortestDecimal(double value) {
    // Wide enough for every double in fixed notation (the largest has 309 digits, the smallest
    // needs 324 places after the point).
    std::array<char, 400> buffer{};
    // Without a precision argument to_chars picks the fewest digits that read back the same, and
    // the fixed format is what keeps a large value from turning into an exponent.
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    // to_string gives six decimals, so on this path 2.5 would read 2.500000.
    if (ec != std::errc()) return std::to_string(value);
    // to_chars writes no terminating zero, so the length has to come from `end`.
    return std::string(buffer.data(), end);
}

}  // namespace

// ---------------------------------------------------------------- class-wide state

Ads::ClassState::ClassState(Engine& /*engine*/)
    : callbackCalled(std::make_shared<std::atomic<bool>>(false)) {}

// Frees own_ if it was made. given_ belongs to whoever handed it down and is left alone.
Ads::ClassState::~ClassState() = default;

// The given network wins even when own_ already exists, so a later useNetwork moves the following
// requests over. After useNetwork(nullptr) the next call falls back to own_, making it if needed.
adsdk::Network& Ads::ClassState::network() {
    if (given_ != nullptr) return *given_;
    if (own_ == nullptr) own_ = std::make_unique<adsdk::Network>();
    return *own_;
}

Ads::ClassState& Ads::classState(Engine& engine) {
    return engine.module<ClassState>();
}

// ---------------------------------------------------------------- the manager

Ads::~Ads() {
    leaveInstance();
}

Ads& Ads::Instance(Engine& engine) {
    ClassState& state = classState(engine);
    // The pointer alone is not enough: an object already marked destroyed is replaced by a new
    // manager, not handed out again.
    if (state.instance != nullptr && !state.instance->gameObject().isDestroyed()) return *state.instance;
    GameObject& object = engine.createObject("AdsManager");
    // Attached under its class name, so that scripts and tools find it like a scene's behaviour.
    auto& manager = static_cast<Ads&>(object.attach(std::make_unique<Ads>(), "Ads", ""));
    engine.keepAcrossLoads(object);
    // Both links are set together: instance lets later calls find the manager, heldBy_ lets the
    // manager clear that slot without looking the module up again.
    state.instance = &manager;
    manager.heldBy_ = &state;
    return manager;
}

// Clears the slot as soon as the object is destroyed, so the next Instance call does not depend on
// when the destructor runs.
void Ads::onDestroy() {
    leaveInstance();
}

// Reached from onDestroy and again from the destructor. The first call nulls heldBy_, so the
// second changes nothing, as does a call on a manager that Instance did not make.
void Ads::leaveInstance() {
    // A replaced manager's late teardown leaves the new one in place.
    if (heldBy_ != nullptr && heldBy_->instance == this) heldBy_->instance = nullptr;
    heldBy_ = nullptr;
}

// Any value but 0 counts, while the start-up stops early at exactly 1. With 2 stored the
// identifiers are still handed over, but banners and interstitials are refused here.
bool Ads::adsRemoved() const {
    return engine().store().getInt(kRemoveAdsKey) != 0;
}

// The show, hide and destroy operations call this first, so the event is recorded even when the
// flag or a null ad object stops the rest.
void Ads::traceCall(std::string_view op) {
    engine().trace().record("adcall", {{"op", op}});
}

// Refuses new shows only; a banner already on screen when the flag is set stays until it is
// hidden.
void Ads::showBanner(const std::shared_ptr<adsdk::BannerView>& view) {
    if (adsRemoved()) return;
    if (view) view->show();
}

// Not gated by the flag, so a banner shown before the flag was set can still be taken down.
void Ads::hideBanner(const std::shared_ptr<adsdk::BannerView>& view) {
    if (view) view->hide();
}

// ---------------------------------------------------------------- banners

void Ads::ShowSmallBanner() {
    traceCall("ShowSmallBanner");
    showBanner(bannerView);
}
void Ads::HideSmallBanner() {
    traceCall("HideSmallBanner");
    hideBanner(bannerView);
}
void Ads::ShowAdaptiveBanner() {
    traceCall("ShowAdaptiveBanner");
    showBanner(adaptivebannerView);
}
void Ads::HideAdaptiveBanner() {
    traceCall("HideAdaptiveBanner");
    hideBanner(adaptivebannerView);
}
void Ads::ShowSmartBanner() {
    traceCall("ShowSmartBanner");
    showBanner(TopadaptivebannerView);
}
void Ads::HideSmartBanner() {
    traceCall("HideSmartBanner");
    hideBanner(TopadaptivebannerView);
}
void Ads::ShowRectangleBanner() {
    traceCall("ShowRectangleBanner");
    showBanner(rectBannerView);
}
void Ads::HideRectangleBanner() {
    traceCall("HideRectangleBanner");
    hideBanner(rectBannerView);
}
void Ads::ShowSmallRectangleBanner() {
    traceCall("ShowSmallRectangleBanner");
    showBanner(rectsmallBannerView);
}
void Ads::HideSmallRectangleBanner() {
    traceCall("HideSmallRectangleBanner");
    hideBanner(rectsmallBannerView);
}

void Ads::HideAllAds() {
    traceCall("HideAllAds");
    // Calls hideBanner rather than the Hide operations, so the trace gets one event instead of
    // six.
    hideBanner(TopadaptivebannerView);
    hideBanner(bannerView);
    hideBanner(adaptivebannerView);
    hideBanner(rectBannerView);
    hideBanner(rectsmallBannerView);
}

void Ads::DestroyAdmobBannerTop() {
    traceCall("DestroyAdmobBannerTop");
    // The pointer stays set after destroy, so the guard in RequestBanner still counts this view as
    // existing and makes no replacement.
    if (bannerView) bannerView->destroy();
}

void Ads::DestroyAdmobRectangle() {
    traceCall("DestroyAdmobRectangle");
    if (rectBannerView) rectBannerView->destroy();
}

// ---------------------------------------------------------------- interstitial

void Ads::ShowInterstitial() {
    traceCall("ShowInterstitial");
    if (adsRemoved()) return;
    // Before the set-up there is nothing to show and nothing to request with.
    if (!interstitial) return;
    // Showing has to come first: RequestInterstitial replaces the member, and the other way round
    // isLoaded would be asked of the ad just created.
    if (interstitial->isLoaded()) interstitial->show();
    RequestInterstitial();
}

void Ads::HideInterstitial() {
    traceCall("HideInterstitial");
}

void Ads::DestroyInterstitial() {
    traceCall("DestroyInterstitial");
    // The pointer is kept, so ShowInterstitial still passes its null check and goes on to request
    // a new ad.
    if (interstitial) interstitial->destroy();
}

bool Ads::CheckRewardedVideo() const {
    return true;
}

// ---------------------------------------------------------------- set-up

void Ads::InitializeAds() {
    ClassState& shared = state();
    if (shared.isInitialized) return;
    // Set before the requests below, so that a nested call returns at once instead of making the
    // ads twice.
    shared.isInitialized = true;
    adsdk::Network& net = shared.network();
    adsdk::MobileAds::setRequestConfiguration(adsdk::RequestConfiguration{}, net);
    adsdk::MobileAds::initialize([](const adsdk::InitializationStatus&) {}, net);
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void Ads::RequestBanner() {
    // Banner views are made once per run; a second call would put duplicates on screen.
    if (bannerView || adaptivebannerView || TopadaptivebannerView || rectBannerView || rectsmallBannerView)
        return;
    using adsdk::AdPosition;
    using adsdk::AdSize;
    using adsdk::BannerView;
    adsdk::Network& net = state().network();
    const AdSize adaptiveSize = AdSize::currentOrientationAnchoredAdaptive(net.screenSize().width, net);

    // Three identifiers serve the five views: the small and adaptive banners share one, the two
    // rectangles another.
    bannerView = BannerView::create(AdmobBannerID, AdSize::banner(), AdPosition::Top, net);
    adaptivebannerView = BannerView::create(AdmobBannerID, adaptiveSize, AdPosition::Top, net);
    TopadaptivebannerView =
        BannerView::create(AdmobAdaptiveBannerID, AdSize::smartBanner(), AdPosition::Bottom, net);
    rectBannerView = BannerView::create(RectBannerID, AdSize::mediumRectangle(), AdPosition::BottomLeft, net);
    rectsmallBannerView = BannerView::create(RectBannerID, AdSize::iabBanner(), AdPosition::BottomRight, net);

    const adsdk::AdRequest request;
    // When the network's observer writes to the trace, each SDK call is recorded, so changing this
    // load order changes the trace.
    adaptivebannerView->loadAd(request);
    TopadaptivebannerView->loadAd(request);
    bannerView->loadAd(request);
    rectBannerView->loadAd(request);
    rectsmallBannerView->loadAd(request);
}

void Ads::RequestInterstitial() {
    // The one held before may be on screen; the network keeps it until it closes.
    interstitial = adsdk::InterstitialAd::create(AdmobIntersID, state().network());
    interstitial->loadAd(adsdk::AdRequest{});
}

void Ads::RequestRewardBasedVideo() {
    ClassState& shared = state();
    rewardBasedVideo = adsdk::RewardedAd::create(myAdmobRewardedID, shared.network());
    // The handlers hold nothing of this manager or its engine but the shared flag: the network
    // may report on its own thread after both are gone.
    rewardBasedVideo->onAdLoaded.subscribe(&Ads::HandleRewardedAdLoaded);
    rewardBasedVideo->onAdOpening.subscribe(&Ads::HandleRewardedAdOpening);
    rewardBasedVideo->onAdFailedToShow.subscribe(&Ads::HandleRewardedAdFailedToShow);
    // The lambda holds its own shared_ptr to the flag, which keeps the flag allocated for as long
    // as the ad holds the handler.
    rewardBasedVideo->onUserEarnedReward.subscribe(
        [flag = shared.callbackCalled](const adsdk::Reward& reward) {
            HandleUserEarnedReward(reward, *flag);
        });
    rewardBasedVideo->onAdClosed.subscribe(&Ads::HandleRewardedAdClosed);
    // Loading comes after the subscriptions, so that no event of this ad can arrive before its
    // handler is attached.
    rewardBasedVideo->loadAd(adsdk::AdRequest{});
}

// ---------------------------------------------------------------- rewarded video

void Ads::ShowRewardBasedVideo(int myrewardType) {
    traceCall("ShowRewardBasedVideo");
    // Kept in a member because the grant happens later, in update. It is stored even when no ad is
    // held.
    rewardType = myrewardType;
    if (!rewardBasedVideo) {
        log::info("Rewarded ad is not ready yet.");
        return;
    }
    rewardBasedVideo->show();
    // Must follow show, since it swaps the member for an ad that has only begun to load.
    RequestRewardBasedVideo();
}

void Ads::update() {
    // Take and clear in one step: a reward reported while this grant runs waits for the next
    // frame instead of being lost.
    if (state().callbackCalled->exchange(false)) GiveRewardsMine(0);
}

// Takes the type from the member, not from the argument. After ShowRewardBasedVideo(3) the reward
// event sets the flag, update calls this, the fourth row matches and kTotalGold grows by 100.
void Ads::GiveRewardsMine(int /*a*/) {
    for (const RewardRow& row : kRewards) {
        if (row.rewardType != rewardType) continue;
        engine().store().addSaturating(row.key, row.amount);
        return;
    }
}

// The flag says only that a reward is waiting; its type and amount come from rewardType and
// kRewards.
void Ads::Callback(std::atomic<bool>& callbackCalled) {
    callbackCalled.store(true);
}

void Ads::HandleRewardedAdLoaded() {
    log::info("HandleRewardedAdLoaded event received");
}

void Ads::HandleRewardedAdOpening() {
    log::info("HandleRewardedAdOpening event received");
}

void Ads::HandleRewardedAdFailedToShow(const adsdk::AdError& error) {
    log::info("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

// The SDK's amount and type go into the log line only and do not affect what is granted.
void Ads::HandleUserEarnedReward(const adsdk::Reward& reward, std::atomic<bool>& callbackCalled) {
    log::info("HandleRewardedAdRewarded event received for " + shortestDecimal(reward.amount) + " " +
              reward.type);
    Callback(callbackCalled);
}

// Grants nothing: a video closed without an earned reward leaves the flag as it was.
void Ads::HandleRewardedAdClosed() {
    log::info("HandleRewardedAdClosed event received");
}

// ---------------------------------------------------------------- registry

HR_REGISTER_COMPONENT(Ads) {
    // The strings are the lookup names and are separate from the C++ identifiers, so a renamed
    // member can keep its string.
    registry.add<Ads>("Ads")
        .field("AdmobBannerID", &Ads::AdmobBannerID)
        .field("AdmobAdaptiveBannerID", &Ads::AdmobAdaptiveBannerID)
        .field("RectBannerID", &Ads::RectBannerID)
        .field("AdmobIntersID", &Ads::AdmobIntersID)
        .field("myAdmobRewardedID", &Ads::myAdmobRewardedID)
        .op("ShowSmallBanner", &Ads::ShowSmallBanner)
        .op("HideSmallBanner", &Ads::HideSmallBanner)
        .op("ShowAdaptiveBanner", &Ads::ShowAdaptiveBanner)
        .op("HideAdaptiveBanner", &Ads::HideAdaptiveBanner)
        .op("ShowSmartBanner", &Ads::ShowSmartBanner)
        .op("HideSmartBanner", &Ads::HideSmartBanner)
        .op("ShowRectangleBanner", &Ads::ShowRectangleBanner)
        .op("HideRectangleBanner", &Ads::HideRectangleBanner)
        .op("ShowSmallRectangleBanner", &Ads::ShowSmallRectangleBanner)
        .op("HideSmallRectangleBanner", &Ads::HideSmallRectangleBanner)
        .op("HideAllAds", &Ads::HideAllAds)
        .op("DestroyAdmobBannerTop", &Ads::DestroyAdmobBannerTop)
        .op("DestroyAdmobRectangle", &Ads::DestroyAdmobRectangle)
        .op("ShowInterstitial", &Ads::ShowInterstitial)
        .op("HideInterstitial", &Ads::HideInterstitial)
        .op("DestroyInterstitial", &Ads::DestroyInterstitial)
        .op("InitializeAds", &Ads::InitializeAds)
        .op("RequestBanner", &Ads::RequestBanner)
        .op("RequestInterstitial", &Ads::RequestInterstitial)
        .op("RequestRewardBasedVideo", &Ads::RequestRewardBasedVideo)
        .op("ShowRewardBasedVideo", &Ads::ShowRewardBasedVideo)
        .op("GiveRewardsMine", &Ads::GiveRewardsMine);
}

}  // namespace hr
