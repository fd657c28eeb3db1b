#pragma once
// Ads: the one ad manager of an engine. Every screen shows and hides advertising through it. It
// lives on an object of its own, "AdsManager", made on first use and kept across scene loads, so
// that one manager serves the whole run of the app. Its class-wide state belongs to the engine
// (Ads::ClassState): two engines of one process each have their own manager, set-up and network.
//
// Until the start-up (InitializeAdsManager) has handed it the ad unit identifiers and run the
// set-up (InitializeAds), the manager holds no ad objects and every show, hide and destroy does
// nothing.
//
// Threads. Everything runs on the engine's main loop except the rewarded ad's "user earned
// reward" and "closed" events, which the ad network reports on its own thread. The handlers are
// class-wide: they write a log line and (for the reward) set `callbackCalled`, and touch nothing
// else; the flag is shared with them, so a report that arrives after the manager or even its
// engine is gone is still safe. The per-frame step takes the flag on the main loop and writes
// the reward to the store there. No lock is used.
//
// Lifetimes. The ad objects are shared with the ad network: an interstitial or rewarded ad that
// a new request replaced stays alive while the network shows it and delivers its events, and is
// released when it leaves the screen.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial_ad.h"
#include "platform/adsdk/rewarded_ad.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"

namespace hr {

class Ads : public Behaviour {
  public:
    ~Ads() override;

    // ---- ad unit identifiers, handed over by the start-up

    /// Small banner and adaptive banner.
    std::string AdmobBannerID;
    /// Smart banner.
    std::string AdmobAdaptiveBannerID;
    /// Rectangle banner and small rectangle banner.
    std::string RectBannerID;
    /// Interstitial.
    std::string AdmobIntersID;
    /// Rewarded ad.
    std::string myAdmobRewardedID;

    // ---- ad objects; all empty until the set-up

    /// Small banner: standard 320x50, top edge, centred.
    std::shared_ptr<adsdk::BannerView> bannerView;
    /// Adaptive banner: anchored adaptive at the full screen width, top edge, centred.
    std::shared_ptr<adsdk::BannerView> adaptivebannerView;
    /// Smart banner (size chosen for the screen), bottom edge, centred, whatever its name says.
    std::shared_ptr<adsdk::BannerView> TopadaptivebannerView;
    /// Rectangle banner: medium rectangle 300x250, bottom-left corner.
    std::shared_ptr<adsdk::BannerView> rectBannerView;
    /// Small rectangle banner: full-size banner 468x60, bottom-right corner.
    std::shared_ptr<adsdk::BannerView> rectsmallBannerView;
    /// The interstitial held now; each request replaces it.
    std::shared_ptr<adsdk::InterstitialAd> interstitial;
    /// The rewarded ad held now; each request replaces it.
    std::shared_ptr<adsdk::RewardedAd> rewardBasedVideo;
    /// Reward type of the last rewarded show; main loop only.
    int rewardType = 0;

    // ---- class-wide state, one per engine

    /// The manager's class-wide state. It belongs to an engine, not to the process: two engines
    /// of one process (tests) each have their own manager, set-up and network. The app runs one
    /// engine, so for it this is the state of the whole run.
    class ClassState final : public EngineModule {
      public:
        explicit ClassState(Engine& engine);
        ~ClassState() override;
        ClassState(const ClassState&) = delete;
        ClassState& operator=(const ClassState&) = delete;

        /// The one manager, or nullptr before the first Instance (and once its object is freed).
        Ads* instance = nullptr;
        /// The set-up has run; never cleared in the game. Main loop only.
        bool isInitialized = false;
        /// A reward is waiting to be granted. Set by the reward handler on the network's thread,
        /// taken and cleared with one exchange by the per-frame step. The handlers share it, so
        /// it outlives the engine for as long as a rewarded ad can still report.
        const std::shared_ptr<std::atomic<bool>> callbackCalled;

        /// The network the manager's ads are made on: the one handed down by useNetwork (the
        /// app's AdNetworkModule), else one of its own in manual mode, made on first use.
        adsdk::Network& network();
        /// Hands down the engine's network (nullptr: none any more). Ads made before stay on
        /// the network they were made on.
        void useNetwork(adsdk::Network* network) { given_ = network; }

      private:
        adsdk::Network* given_ = nullptr;
        std::unique_ptr<adsdk::Network> own_;
    };

    /// The class-wide state of the manager on `engine`, made on first use.
    static ClassState& classState(Engine& engine);

    /// The manager of `engine`, made there ("AdsManager", kept across loads) if there is none or
    /// the one held has been destroyed.
    static Ads& Instance(Engine& engine);

    // ---- banners: shows are gated by "RemoveAds" (read from the store at every call)

    void ShowSmallBanner();
    void HideSmallBanner();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    void ShowSmartBanner();
    void HideSmartBanner();
    void ShowRectangleBanner();
    void HideRectangleBanner();
    void ShowSmallRectangleBanner();
    void HideSmallRectangleBanner();
    /// Hides the five banners: smart, small, adaptive, rectangle, small rectangle.
    void HideAllAds();
    /// Destroys the small banner's view; it shows nothing for the rest of the run.
    void DestroyAdmobBannerTop();
    /// Destroys the rectangle banner's view; it shows nothing for the rest of the run.
    void DestroyAdmobRectangle();

    // ---- interstitial and rewarded video

    /// Gated by "RemoveAds". Shows the held interstitial if it has loaded, and in every case
    /// requests a new one in its place. Never waits.
    void ShowInterstitial();
    /// Does nothing.
    void HideInterstitial();
    /// Destroys the held interstitial; the next ShowInterstitial requests a new one.
    void DestroyInterstitial();
    /// Always true.
    bool CheckRewardedVideo() const;
    /// Stores `myrewardType`, then shows the held rewarded ad (loaded or not) and requests a new
    /// one. Before the set-up it logs "Rewarded ad is not ready yet.". Not gated by "RemoveAds".
    void ShowRewardBasedVideo(int myrewardType);

    // ---- set-up

    /// Once per engine: an empty request configuration, the SDK's initialisation (not waited
    /// for), then RequestBanner, RequestInterstitial and RequestRewardBasedVideo.
    void InitializeAds();
    /// Creates the five banner views (small, adaptive, smart, rectangle, small rectangle) and
    /// loads them with one request (adaptive, smart, small, rectangle, small rectangle). Only
    /// while no banner view exists.
    void RequestBanner();
    /// Creates and loads a new interstitial in place of the held one, which is not destroyed:
    /// it may be the one on screen.
    void RequestInterstitial();
    /// Creates a new rewarded ad in place of the held one, attaches the handlers and loads it.
    /// The one held before keeps its handlers, so a reward it is playing for still arrives.
    void RequestRewardBasedVideo();

    // ---- rewards

    /// Adds the reward of `rewardType` to the store: 0 -> "TotalScore" +10000, 1 -> +4000,
    /// 2 -> +5000, 3 -> "TotalGold" +100; any other type grants nothing. Counters stop at
    /// 2147483647 instead of overflowing. `a` is not used.
    void GiveRewardsMine(int a);
    /// Marks a reward as waiting in `callbackCalled` (a ClassState's). Safe from any thread.
    static void Callback(std::atomic<bool>& callbackCalled);

    // ---- rewarded ad handlers: any thread; they log, the reward handler also calls Callback
    // with the flag of the engine whose manager requested the ad. The ad network's events carry
    // no sender, and the handlers would not use one.

    static void HandleRewardedAdLoaded();
    static void HandleRewardedAdOpening();
    static void HandleRewardedAdFailedToShow(const adsdk::AdError& error);
    static void HandleUserEarnedReward(const adsdk::Reward& reward, std::atomic<bool>& callbackCalled);
    static void HandleRewardedAdClosed();

    // ---- engine

    /// The reward hand-over: a waiting reward is taken and granted, on the main loop.
    void update() override;
    void onDestroy() override;

  private:
    /// This manager's class-wide state.
    ClassState& state() const { return classState(engine()); }
    /// Leaves `instance` if it is this manager.
    void leaveInstance();
    /// "RemoveAds" is not 0: no banner is shown and no interstitial shown or requested.
    bool adsRemoved() const;
    /// Records a placement operation in the trace ("adcall", {op}), for scripts and tests.
    void traceCall(std::string_view op);
    void showBanner(const std::shared_ptr<adsdk::BannerView>& view);
    static void hideBanner(const std::shared_ptr<adsdk::BannerView>& view);

    /// The class-wide state this manager is the instance of; set by Instance.
    ClassState* heldBy_ = nullptr;
};

}  // namespace hr
