#pragma once
// The simulated ad network behind the SDK. It decides when loads complete and whether they
// fill, keeps what is on screen, plays rewarded videos, and records every call the SDK got.
//
// Modes:
//  - Manual (the default; scripts and tests): nothing happens by itself. Loads stay pending
//    until completePendingLoads() or failPendingLoads(); rewards and closes happen only on
//    earnReward() and closeFullScreen().
//  - Automatic (window and autoplay): the main loop calls tick(realSeconds) every frame. A load
//    completes once it has waited the load latency; a rewarded video counts down its seconds,
//    then the network reports the earned reward and the close on its own thread.
//
// Threads: the network owns one thread of its own (the SDK thread). Rewarded ads report
// "user earned reward" and "closed" there; everything else runs on the thread that made the
// call, normally the main loop. All of the network's state sits behind one mutex, which is
// never held while a handler or the call observer runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/ad_size.h"
#include "platform/adsdk/ad_types.h"

namespace hr::adsdk {

class AdHandle;
class BannerView;
class InterstitialAd;
class MobileAds;
class RewardedAd;
class SdkThread;

enum class NetworkMode { Manual, Automatic };

enum class AdKind { Banner, Interstitial, Rewarded };

/// Where an ad's load stands.
enum class LoadState {
    NotRequested,  ///< loadAd has not been called
    Loading,       ///< a load is pending
    Loaded,        ///< an ad is ready (for a banner: drawn while visible)
    Failed,        ///< the last load failed
    Shown,         ///< a full-screen ad was shown and is used up
};

/// Settings of the network, with the defaults reset() restores.
struct NetworkSettings {
    NetworkMode mode = NetworkMode::Manual;
    /// Automatic mode: real seconds from loadAd to the load's completion. At least 0.
    double loadLatencySeconds = 1.0;
    /// Share of requests that fill, 0..1. Each completion draws from the seeded generator.
    double fillRate = 1.0;
    /// Seed of the fill generator, so that a run is repeatable.
    std::uint32_t seed = 1;
    /// Automatic mode: real seconds a rewarded video plays before it pays out. At least 0.
    double rewardedSeconds = 5.0;
    /// What a rewarded video pays out at the end of its countdown.
    Reward reward{"coins", 10.0};
    /// The screen banners are laid out on, in dp (= canvas pixels). Both sides at least 1.
    ScreenSize screen{};
};

/// One call the SDK received.
struct CallRecord {
    /// Class and method, e.g. "BannerView.show", "MobileAds.initialize".
    std::string call;
    /// The ad's id; 0 for MobileAds calls.
    int adId = 0;
    /// The ad's unit identifier; empty for MobileAds calls.
    std::string adUnitId;
    /// What else matters: "320x50 top" for a banner's create, "true" for isLoaded, "ignored:
    /// destroyed" for a call after destroy, "no settings" for an empty configuration.
    std::string details;
};

/// Called once per SDK call, on the thread that made the call, outside every SDK lock. Two
/// threads may call it at once, so it must be thread-safe itself.
using CallObserver = std::function<void(const CallRecord&)>;

/// The state of one ad object the network knows (every ad created and not yet released).
struct AdInfo {
    int adId = 0;
    AdKind kind = AdKind::Banner;
    std::string adUnitId;
    LoadState loadState = LoadState::NotRequested;
    /// Banner: visible (drawn once loaded). Full-screen ad: on screen now.
    bool shown = false;
    /// destroy() was called.
    bool destroyed = false;
    /// Banners only: size, position and rect on the current screen.
    AdSize size = AdSize::banner();
    AdPosition position = AdPosition::Top;
    PixelRect rect{};
};

/// A banner to draw: a visible, not destroyed banner view.
struct BannerOnScreen {
    int adId = 0;
    std::string adUnitId;
    /// Text to draw in it, e.g. "Test ad 320x50".
    std::string label;
    /// Where, in canvas pixels.
    PixelRect rect{};
    /// Its ad has arrived; until then the front end may draw nothing or a placeholder.
    bool loaded = false;
};

/// The full-screen ad to draw over everything.
struct FullScreenOnScreen {
    AdKind kind = AdKind::Interstitial;
    int adId = 0;
    std::string adUnitId;
    /// Text to draw, e.g. "Test interstitial".
    std::string label;
    /// Rewarded: seconds of the video left. Interstitial: 0.
    double secondsLeft = 0.0;
    /// The front end may offer a close button. Always for an interstitial; never for a
    /// rewarded video, which the network closes itself at the end of its countdown.
    bool canClose = false;
};

/// The simulated ad network. Not copyable or movable: ads refer to it.
class Network {
  public:
    Network();
    explicit Network(const NetworkSettings& settings);
    /// Runs what the SDK thread still has queued, joins it, and releases every ad on screen.
    /// Ads the owners still hold turn into no-ops.
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    /// Starts clean, for tests: finishes and joins the SDK thread, forgets every ad (those still
    /// held turn into no-ops), clears the record and the observer, restores the default
    /// settings and starts a new SDK thread. Call it while no other thread uses the network.
    void reset();

    // --- Settings -------------------------------------------------------------------------

    /// Replaces the settings and restarts the fill generator from `settings.seed`. Refuses (with
    /// a warning naming the setting, changing nothing) settings out of range.
    bool configure(const NetworkSettings& settings);
    NetworkSettings settings() const;
    void setMode(NetworkMode mode);
    /// Every load fills (true) or none does (false); sets the fill rate to 1 or 0. A load
    /// decides when it completes, so this also applies to loads already pending.
    void setFill(bool fills);
    /// Refuses (with a warning) a side below 1.
    bool setScreenSize(ScreenSize screen);
    ScreenSize screenSize() const;

    // --- Driving it -----------------------------------------------------------------------

    /// Automatic mode: advances pending loads and the rewarded countdown by `realSeconds`. Loads
    /// due complete on the caller's thread, in the order they were asked for. When the countdown
    /// runs out the video leaves the screen and the SDK thread reports the reward, then the close,
    /// without this call waiting for it. Does nothing in manual mode or for a step not above 0.
    void tick(double realSeconds);
    /// Completes every pending load now, each filling by the fill rate (an empty ad unit never
    /// fills). Events run on the caller's thread. Returns how many loads completed.
    int completePendingLoads();
    /// Fails every pending load now (no fill). Returns how many failed.
    int failPendingLoads();
    /// Number of loads pending.
    int pendingLoadCount() const;
    /// Makes the rewarded ad on screen report an earned reward of `type` and `amount` on the SDK
    /// thread; returns after its handlers have returned. False (nothing reported) when no rewarded
    /// ad is on screen. Called from a handler on the SDK thread, it reports inline.
    bool earnReward(const std::string& type, double amount);
    /// Closes the full-screen ad on screen (the front end's close button). A rewarded ad reports
    /// its close on the SDK thread and this returns after the handlers have returned; it earns no
    /// reward. The network releases the ad afterwards. False when nothing is on screen.
    bool closeFullScreen();
    /// Waits until the SDK thread has run everything queued so far (for tests of automatic
    /// mode). Returns at once on the SDK thread itself.
    void waitUntilIdle();
    /// The SDK thread's id.
    std::thread::id sdkThreadId() const;

    // --- What it shows, for the front end ----------------------------------------------------

    /// Visible banners, in creation order.
    std::vector<BannerOnScreen> bannersOnScreen() const;
    /// The full-screen ad on screen, if any.
    std::optional<FullScreenOnScreen> fullScreen() const;

    // --- State, for scripts and tests ---------------------------------------------------------

    /// Every ad created and not yet released, in creation order.
    std::vector<AdInfo> ads() const;
    /// One ad by id; empty once it has been released (or was never created).
    std::optional<AdInfo> ad(int adId) const;
    /// MobileAds::initialize has been called.
    bool isInitialized() const;
    /// The last configuration set, if any.
    std::optional<RequestConfiguration> requestConfiguration() const;

    // --- Calls received -------------------------------------------------------------------

    /// Every call received since the last reset/clearCalls, in order.
    std::vector<CallRecord> calls() const;
    void clearCalls();
    /// Sets (or, with an empty function, removes) the observer called for each call.
    void setObserver(CallObserver observer);
    /// Sets (or removes) the function told, on the caller's thread, each time
    /// closeFullScreen() has closed an ad: the front end's close button, which no SDK call
    /// records. The session recorder writes it down.
    void setCloseObserver(std::function<void()> observer);

  private:
    friend class AdHandle;
    friend class BannerView;
    friend class InterstitialAd;
    friend class MobileAds;
    friend class RewardedAd;

    struct State;
    class Outbox;

    int registerAd(AdKind kind, const std::string& adUnitId, const AdSize& size, AdPosition position,
                   std::weak_ptr<RewardedAd> rewarded);
    void forgetAd(int adId);
    void loadAd(int adId);
    void setBannerVisible(int adId, bool visible);
    void destroyAd(int adId);
    bool isLoaded(int adId);
    void showInterstitial(const std::shared_ptr<InterstitialAd>& ad);
    void showRewarded(const std::shared_ptr<RewardedAd>& ad);
    void initialize(std::function<void(const InitializationStatus&)> onComplete);
    void setRequestConfiguration(const RequestConfiguration& configuration);
    std::weak_ptr<const int> aliveToken() const { return alive_; }

    int completeLoads(bool due(double secondsLeft), bool forceFail);

    std::shared_ptr<const int> alive_;
    std::unique_ptr<State> state_;
    std::unique_ptr<SdkThread> thread_;
};

}  // namespace hr::adsdk
