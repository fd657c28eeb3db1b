/*
 * Simulates an ad network: it keeps an entry for each ad, finishes loads by clock or on demand,
 * and holds the one full-screen ad on screen. A call from an ad object changes the state under one
 * mutex, writes a call record into an Outbox, and delivers observers and events after the mutex is
 * released, so handlers may call back into the network. Load and show events run on the caller's
 * thread, while reward and close events go to the SDK thread. Time passes only through tick.
 */
#include "platform/adsdk/network.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <utility>

#include "platform/adsdk/ad_event.h"
#include "platform/adsdk/interstitial_ad.h"
#include "platform/adsdk/rewarded_ad.h"
#include "platform/adsdk/sdk_thread.h"
#include "platform/engine/log.h"

namespace hr::adsdk {
namespace {

// What the network knows of one ad. The entry outlives destroyAd, so that later calls can still be
// recorded as ignored, and goes when the ad object itself does or on a reset.
struct Entry {
    AdKind kind = AdKind::Banner;
    std::string adUnitId;
    LoadState loadState = LoadState::NotRequested;
    // For a banner, whether it is meant to be visible, loaded or not; for a full-screen ad,
    // whether it is on screen now.
    bool shown = false;
    bool destroyed = false;
    AdSize size = AdSize::banner();
    AdPosition position = AdPosition::Top;
    /// Rewarded ads only: where the load events go. Weak, so the owner decides its lifetime.
    std::weak_ptr<RewardedAd> rewarded;
};

// A load under way. An ad has at most one, since loadAd removes the earlier one before it adds
// another.
struct PendingLoad {
    int adId = 0;
    double secondsLeft = 0.0;
};

/// The full-screen ad on screen; the network owns it until it closes.
struct OnScreen {
    int adId = 0;
    // Exactly one of the two pointers is set, and it tells which kind of ad is showing.
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewarded;
    // Counts down for a rewarded ad only; an interstitial has no timer and waits for
    // closeFullScreen.
    double secondsLeft = 0.0;
};

/// The SDK class an ad of `kind` is (for the calls' names) and what the log calls it.
struct KindNames {
    const char* className;
    const char* kindName;
};

KindNames namesOf(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return {"BannerView", "banner"};
        case AdKind::Interstitial:
            return {"InterstitialAd", "interstitial"};
        case AdKind::Rewarded:
            return {"RewardedAd", "rewarded ad"};
    }
    return {"Ad", "ad"};
}

std::string className(AdKind kind) {
    return namesOf(kind).className;
}

std::string kindName(AdKind kind) {
    return namesOf(kind).kindName;
}

/// A uniform draw in [0, 1) from the top 24 bits, the same on every standard library.
double unitDraw(std::mt19937& rng) {
    // The largest draw is 16777215 / 16777216, just below 1, so a fill rate of 1 fills every
    // request and a rate of 0 fills none.
    return static_cast<double>(rng() >> 8) / 16777216.0;
}

bool validSettings(const NetworkSettings& s) {
    auto refuse = [](const std::string& what) {
        log::warning("ad SDK: refused network settings: " + what);
        return false;
    };
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too;
    // infinity needs the separate test.
    if (!(s.loadLatencySeconds >= 0.0) || !std::isfinite(s.loadLatencySeconds))
        return refuse("loadLatencySeconds must be a finite number of seconds, at least 0");
    if (!(s.fillRate >= 0.0 && s.fillRate <= 1.0)) return refuse("fillRate must be within 0..1");
    if (!(s.rewardedSeconds >= 0.0) || !std::isfinite(s.rewardedSeconds))
        return refuse("rewardedSeconds must be a finite number of seconds, at least 0");
    if (s.screen.width < 1 || s.screen.height < 1) return refuse("screen sides must be at least 1 dp");
    return true;
}

}  // namespace

// Everything in here is guarded by `mutex`. The SDK thread object is kept outside it, so waiting
// for that thread does not need the lock.
struct Network::State {
    mutable std::mutex mutex;
    NetworkSettings settings;
    std::mt19937 rng;
    std::map<int, Entry> ads;  // ids rise, so this is creation order
    std::vector<PendingLoad> pending;
    std::optional<OnScreen> onScreen;
    bool initialized = false;
    std::optional<RequestConfiguration> requestConfiguration;
    // Grows with each recorded call until clearCalls or reset empties it.
    std::vector<CallRecord> calls;
    // Shared, so that a call which is already delivering keeps its observer alive when another one
    // is set meanwhile.
    std::shared_ptr<const CallObserver> observer;
    std::shared_ptr<const std::function<void()>> closeObserver;
    /// The next ad's id. Ads are numbered per network from 1; a reset does not start the count
    /// again, so an ad that outlived a reset never matches a newer one.
    int nextAdId = 1;
};

/// What a call has to do once the network's lock is released: tell the observer, run the
/// events, and drop the ad references it carries (their destructors take the lock).
class Network::Outbox {
  public:
    void record(State& state, CallRecord record) {
        state.calls.push_back(record);
        if (state.observer) {
            // The observer is taken at the moment of the call; one set later does not receive this
            // record.
            observer_ = state.observer;
            records_.push_back(std::move(record));
        }
    }
    void later(std::function<void()> action) { actions_.push_back(std::move(action)); }
    void deliver() {
        // Records go before events, so the observer hears of RewardedAd.show before the ad's
        // onAdOpening handlers run.
        for (const CallRecord& record : records_) (*observer_)(record);
        for (const auto& action : actions_) action();
        records_.clear();
        // Clearing may release the last reference to an ad, whose destructor calls forgetAd. The
        // mutex is not recursive, so deliver must run after the lock is released.
        actions_.clear();
    }

  private:
    std::shared_ptr<const CallObserver> observer_;
    std::vector<CallRecord> records_;
    std::vector<std::function<void()>> actions_;
};

Network::Network() : Network(NetworkSettings{}) {}

Network::Network(const NetworkSettings& settings)
    : alive_(std::make_shared<const int>(0)),
      state_(std::make_unique<State>()),
      thread_(std::make_unique<SdkThread>()) {
    // Writing a line first also makes sure the log is set up before this network, so that it is
    // torn down after it: the SDK thread may still log while the destructor drains it.
    log::debug("ad SDK: simulated ad network started");
    // Refused settings leave the generator without their seed, so the defaults are applied as a
    // whole, seed included.
    if (!configure(settings)) configure(NetworkSettings{});
}

Network::~Network() {
    // The SDK thread goes first, while the state and the ads that its tasks report to still exist.
    thread_.reset();
    // From here on every ad's calls, its destructor included, are no-ops.
    alive_.reset();
    std::optional<OnScreen> onScreen;
    {
        std::lock_guard lock(state_->mutex);
        onScreen = std::move(state_->onScreen);
        // Moving from an optional leaves it holding an emptied value, so it has to be reset
        // explicitly.
        state_->onScreen.reset();
    }
}

void Network::reset() {
    // The thread is replaced rather than kept: its tasks belong to the ads of before the reset, so
    // it ends before the state is cleared.
    thread_.reset();
    std::optional<OnScreen> onScreen;
    {
        std::lock_guard lock(state_->mutex);
        onScreen = std::move(state_->onScreen);
        state_->onScreen.reset();
        // Ad objects may outlive this. Their ids are no longer found, so their later calls do
        // nothing and are not recorded.
        state_->ads.clear();
        state_->pending.clear();
        state_->initialized = false;
        state_->requestConfiguration.reset();
        state_->calls.clear();
        state_->observer.reset();
        state_->closeObserver.reset();
        state_->settings = NetworkSettings{};
        // The same seed gives the same draws, so the fills after a reset repeat those of a fresh
        // default network.
        state_->rng.seed(state_->settings.seed);
    }
    onScreen.reset();  // outside the lock: the ad's destructor looks itself up (and finds nothing)
    thread_ = std::make_unique<SdkThread>();
}

// --- Settings --------------------------------------------------------------------------------

bool Network::configure(const NetworkSettings& settings) {
    // Checked before anything is written, so refused settings change nothing.
    if (!validSettings(settings)) return false;
    std::lock_guard lock(state_->mutex);
    state_->settings = settings;
    // Restarts the sequence of fill draws even when the seed is the same as before.
    state_->rng.seed(settings.seed);
    return true;
}

NetworkSettings Network::settings() const {
    std::lock_guard lock(state_->mutex);
    return state_->settings;
}

void Network::setMode(NetworkMode mode) {
    std::lock_guard lock(state_->mutex);
    state_->settings.mode = mode;
}

void Network::setFill(bool fills) {
    std::lock_guard lock(state_->mutex);
    // The rate is read when a load completes, not when it is requested, so this also decides loads
    // already waiting.
    state_->settings.fillRate = fills ? 1.0 : 0.0;
}

bool Network::setScreenSize(ScreenSize screen) {
    if (screen.width < 1 || screen.height < 1) {
        log::warning("ad SDK: refused screen size " + std::to_string(screen.width) + "x" +
                     std::to_string(screen.height) + "; both sides must be at least 1 dp");
        return false;
    }
    std::lock_guard lock(state_->mutex);
    // Banner rects are worked out at each snapshot, so banners already on screen move and smart
    // ones change size with the next one.
    state_->settings.screen = screen;
    return true;
}

ScreenSize Network::screenSize() const {
    std::lock_guard lock(state_->mutex);
    return state_->settings.screen;
}

// --- Loads -----------------------------------------------------------------------------------

int Network::completeLoads(bool due(double secondsLeft), bool forceFail) {
    Outbox out;
    int completed = 0;
    {
        std::lock_guard lock(state_->mutex);
        State& s = *state_;
        // Loads that are not due are gathered here in their old order and replace the pending list
        // at the end.
        std::vector<PendingLoad> still;
        for (const PendingLoad& load : s.pending) {
            if (!due(load.secondsLeft)) {
                still.push_back(load);
                continue;
            }
            auto it = s.ads.find(load.adId);
            // The load of an unknown ad is dropped without being counted.
            if (it == s.ads.end()) continue;
            Entry& entry = it->second;
            // Counts each load that ends, whether it fills or fails.
            ++completed;
            std::optional<AdError> error;
            // The order matters for repeatable runs: forced failures and empty identifiers use up
            // no random draw, so they do not shift the results of other loads.
            if (forceFail) {
                error = AdError{AdErrorCode::NoFill, "No fill."};
            } else if (entry.adUnitId.empty()) {
                error = AdError{AdErrorCode::InvalidAdUnit, "The ad unit identifier is empty."};
            } else if (!(unitDraw(s.rng) < s.settings.fillRate)) {
                error = AdError{AdErrorCode::NoFill, "No fill."};
            }
            // Set before the events run, so an onAdLoaded handler can already show the ad.
            entry.loadState = error ? LoadState::Failed : LoadState::Loaded;
            const std::string what = kindName(entry.kind) + " '" + entry.adUnitId + "'";
            out.later([what, error] {
                log::debug("ad SDK: " + what + (error ? " failed to load: " + error->message : " loaded"));
            });
            if (entry.kind == AdKind::Rewarded) {
                // Holds the ad weakly: if its owner lets go before delivery, the event is dropped.
                // Once locked, the ad stays alive until its handlers return.
                out.later([weak = entry.rewarded, error] {
                    if (auto ad = weak.lock()) {
                        if (error) {
                            ad->onAdFailedToLoad.report(*error);
                        } else {
                            ad->onAdLoaded.report();
                        }
                    }
                });
            }
        }
        // Stored before delivery, so when a handler asks for another load, that load joins the
        // updated list and is not overwritten.
        s.pending = std::move(still);
    }
    out.deliver();
    return completed;
}

void Network::tick(double realSeconds) {
    // Turns away zero and negative steps, and NaN as well.
    if (!(realSeconds > 0.0)) return;
    std::shared_ptr<RewardedAd> finished;
    Reward reward;
    {
        std::lock_guard lock(state_->mutex);
        State& s = *state_;
        // In any other mode time stands still: loads wait for completePendingLoads or
        // failPendingLoads, and a rewarded ad for closeFullScreen.
        if (s.settings.mode != NetworkMode::Automatic) return;
        // A load with 0.5 seconds left is at 0.2 after a tick of 0.3 and at -0.1 after a second
        // one, which makes it due below.
        for (PendingLoad& load : s.pending) load.secondsLeft -= realSeconds;
        if (s.onScreen && s.onScreen->rewarded) {
            s.onScreen->secondsLeft = std::max(0.0, s.onScreen->secondsLeft - realSeconds);
            // A rewarded ad set to last 0 seconds therefore closes on the first tick after it is
            // shown.
            if (s.onScreen->secondsLeft <= 0.0) {
                auto it = s.ads.find(s.onScreen->adId);
                if (it != s.ads.end()) it->second.shown = false;
                // The reference leaves the state before the reset, so the ad cannot be destroyed
                // while the lock is held.
                finished = std::move(s.onScreen->rewarded);
                s.onScreen.reset();
                reward = s.settings.reward;
            }
        }
    }
    // Takes the lock itself, so it has to follow the block above. Load events run here on the
    // caller's thread, before the finished ad's task is posted.
    completeLoads([](double secondsLeft) { return secondsLeft <= 0.0; }, false);
    if (finished) {
        // The task owns the ad from here; the SDK thread releases it after the close.
        thread_->post([ad = std::move(finished), reward] {
            log::debug("ad SDK: rewarded ad '" + ad->adUnitId() + "' finished playing");
            // The reward is reported before the close, so a close handler can already tell whether
            // it was earned. tick does not wait for either; waitUntilIdle does.
            ad->onUserEarnedReward.report(reward);
            ad->onAdClosed.report();
        });
    }
}

int Network::completePendingLoads() {
    // Treats every load as due, whatever its latency and the network's mode; the fill rate still
    // decides the outcome.
    return completeLoads([](double) { return true; }, false);
}

int Network::failPendingLoads() {
    return completeLoads([](double) { return true; }, true);
}

int Network::pendingLoadCount() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->pending.size());
}

// --- Full screen -----------------------------------------------------------------------------

bool Network::earnReward(const std::string& type, double amount) {
    std::shared_ptr<RewardedAd> ad;
    {
        std::lock_guard lock(state_->mutex);
        // Copied, not moved: the ad stays on screen, and each further call reports another reward.
        // With an interstitial on screen the pointer is null and the call returns false.
        if (state_->onScreen) ad = state_->onScreen->rewarded;
    }
    if (!ad) return false;
    // Runs without the lock. The caller waits for the handlers, so holding it would block for good
    // as soon as one of them called the network.
    thread_->runAndWait(
        [ad = std::move(ad), reward = Reward{type, amount}] { ad->onUserEarnedReward.report(reward); });
    return true;
}

bool Network::closeFullScreen() {
    std::optional<OnScreen> closing;
    std::shared_ptr<const std::function<void()>> closeObserver;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->onScreen) return false;
        // Taken together with the ad, so a close handler that sets another observer does not
        // change who hears of this close.
        closeObserver = state_->closeObserver;
        closing = std::move(state_->onScreen);
        // The screen is free before onAdClosed runs, so a handler can show the next ad at once.
        state_->onScreen.reset();
        auto it = state_->ads.find(closing->adId);
        if (it != state_->ads.end()) it->second.shown = false;
    }
    if (closing->rewarded) {
        // Reports no reward: an ad closed early pays only what earnReward has already reported.
        // Waits until the handlers are done.
        thread_->runAndWait([ad = std::move(closing->rewarded)] { ad->onAdClosed.report(); });
    }
    // An interstitial is released here, on the caller's thread, if its owner let go of it.
    closing.reset();
    // Runs last, on the caller's thread, after the close handlers and the release of the network's
    // reference.
    if (closeObserver) (*closeObserver)();
    return true;
}

void Network::waitUntilIdle() {
    // Waits without the lock, since queued handlers may need it to finish.
    thread_->waitUntilIdle();
}

std::thread::id Network::sdkThreadId() const {
    return thread_->id();
}

// --- Snapshots -------------------------------------------------------------------------------

std::vector<BannerOnScreen> Network::bannersOnScreen() const {
    std::lock_guard lock(state_->mutex);
    const ScreenSize screen = state_->settings.screen;
    std::vector<BannerOnScreen> banners;
    for (const auto& [id, entry] : state_->ads) {
        // A visible banner is listed even before its ad has loaded; the last value of its item
        // tells the two apart.
        if (entry.kind != AdKind::Banner || !entry.shown || entry.destroyed) continue;
        const AdSize drawn = entry.size.resolvedFor(screen);
        banners.push_back({id, entry.adUnitId,
                           "Test ad " + std::to_string(drawn.width()) + "x" + std::to_string(drawn.height()),
                           bannerRect(entry.size, entry.position, screen),
                           entry.loadState == LoadState::Loaded});
    }
    return banners;
}

std::optional<FullScreenOnScreen> Network::fullScreen() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->onScreen) return std::nullopt;
    const OnScreen& on = *state_->onScreen;
    auto it = state_->ads.find(on.adId);
    const std::string unit = it != state_->ads.end() ? it->second.adUnitId : std::string();
    if (on.rewarded)
        return FullScreenOnScreen{AdKind::Rewarded,      on.adId,        unit,
                                  "Test rewarded video", on.secondsLeft, false};
    return FullScreenOnScreen{AdKind::Interstitial, on.adId, unit, "Test interstitial", 0.0, true};
}

std::vector<AdInfo> Network::ads() const {
    std::lock_guard lock(state_->mutex);
    std::vector<AdInfo> infos;
    // Lists destroyed and hidden ads as well. For an interstitial, size and rect come from the
    // filler values given at its creation.
    for (const auto& [id, entry] : state_->ads) {
        infos.push_back({id, entry.kind, entry.adUnitId, entry.loadState, entry.shown, entry.destroyed,
                         entry.size, entry.position,
                         bannerRect(entry.size, entry.position, state_->settings.screen)});
    }
    return infos;
}

std::optional<AdInfo> Network::ad(int adId) const {
    // ads() takes the lock and returns copies, so this must not be called with the lock held; the
    // match is moved out of that temporary list.
    for (AdInfo& info : ads()) {
        if (info.adId == adId) return std::move(info);
    }
    return std::nullopt;
}

bool Network::isInitialized() const {
    std::lock_guard lock(state_->mutex);
    return state_->initialized;
}

std::optional<RequestConfiguration> Network::requestConfiguration() const {
    std::lock_guard lock(state_->mutex);
    return state_->requestConfiguration;
}

std::vector<CallRecord> Network::calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
}

void Network::clearCalls() {
    std::lock_guard lock(state_->mutex);
    state_->calls.clear();
}

void Network::setObserver(CallObserver observer) {
    std::lock_guard lock(state_->mutex);
    // An empty function is stored as null, so a test of the pointer is enough before a call.
    state_->observer = observer ? std::make_shared<const CallObserver>(std::move(observer)) : nullptr;
}

void Network::setCloseObserver(std::function<void()> observer) {
    std::lock_guard lock(state_->mutex);
    state_->closeObserver =
        observer ? std::make_shared<const std::function<void()>>(std::move(observer)) : nullptr;
}

// --- Calls from the ad objects -------------------------------------------------------------

int Network::registerAd(AdKind kind, const std::string& adUnitId, const AdSize& size, AdPosition position,
                        std::weak_ptr<RewardedAd> rewarded) {
    Outbox out;
    int id = 0;
    {
        std::lock_guard lock(state_->mutex);
        // Drawn under the same lock that records the call, so ids and create records rise in the
        // same order even with several threads.
        id = state_->nextAdId++;
        Entry entry;
        entry.kind = kind;
        entry.adUnitId = adUnitId;
        entry.size = size;
        entry.position = position;
        entry.rewarded = std::move(rewarded);
        // A new banner view is visible: it appears once its ad loads, unless hidden first.
        entry.shown = kind == AdKind::Banner;
        state_->ads.emplace(id, std::move(entry));
        // A standard banner at the bottom is recorded as "320x50 bottom"; other kinds have no
        // details.
        const std::string details = kind == AdKind::Banner
                                        ? size.describe() + " " + std::string(positionName(position))
                                        : std::string();
        out.record(*state_, {className(kind) + ".create", id, adUnitId, details});
    }
    out.deliver();
    return id;
}

void Network::forgetAd(int adId) {
    // Called from the ad's destructor, so the last reference to an ad must never be released while
    // this mutex is held.
    std::lock_guard lock(state_->mutex);
    state_->ads.erase(adId);
    // The waiting load goes with the entry, so no load is left for an ad that no longer exists.
    std::erase_if(state_->pending, [adId](const PendingLoad& load) { return load.adId == adId; });
}

namespace {

/// Looks up the ad a call is for and records the call. Returns nullptr (the call is ignored) for
/// an ad the network no longer knows, which it does not record either: it belongs to a network
/// that has been reset.
Entry* findForCall(std::map<int, Entry>& ads, int adId) {
    auto it = ads.find(adId);
    return it == ads.end() ? nullptr : &it->second;
}

}  // namespace

void Network::loadAd(int adId) {
    Outbox out;
    {
        std::lock_guard lock(state_->mutex);
        // The pointer leads into the map and is valid only while the lock is held.
        Entry* entry = findForCall(state_->ads, adId);
        if (!entry) return;
        std::string details;
        if (entry->destroyed) {
            details = "ignored: destroyed";
        } else if (entry->kind != AdKind::Banner && entry->shown) {
            details = "ignored: on screen";
        } else {
            // Loading again gives up an ad that had already loaded: isLoaded is false until the
            // new load arrives.
            entry->loadState = LoadState::Loading;
            std::erase_if(state_->pending, [adId](const PendingLoad& load) { return load.adId == adId; });
            // The latency is fixed here; later settings do not change a load that is already
            // waiting.
            state_->pending.push_back({adId, state_->settings.loadLatencySeconds});
        }
        out.record(*state_, {className(entry->kind) + ".loadAd", adId, entry->adUnitId, details});
    }
    out.deliver();
}

void Network::setBannerVisible(int adId, bool visible) {
    Outbox out;
    {
        std::lock_guard lock(state_->mutex);
        Entry* entry = findForCall(state_->ads, adId);
        if (!entry) return;
        std::string details;
        if (entry->destroyed) {
            details = "ignored: destroyed";
        } else {
            // Only the flag changes, so a hidden banner goes on loading and appears with its ad
            // when shown again.
            entry->shown = visible;
        }
        out.record(*state_, {std::string(visible ? "BannerView.show" : "BannerView.hide"), adId,
                             entry->adUnitId, details});
    }
    out.deliver();
}

void Network::destroyAd(int adId) {
    Outbox out;
    {
        std::lock_guard lock(state_->mutex);
        Entry* entry = findForCall(state_->ads, adId);
        if (!entry) return;
        std::string details;
        if (entry->destroyed) {
            details = "ignored: destroyed";
        } else {
            entry->destroyed = true;
            // A full-screen ad on screen stays there until it closes; a banner goes at once.
            if (entry->kind == AdKind::Banner) entry->shown = false;
            std::erase_if(state_->pending, [adId](const PendingLoad& load) { return load.adId == adId; });
            // Its load has just been removed, so without this the entry would read as loading for
            // good. A Loaded state may stay, because isLoaded and the show calls test `destroyed`
            // first.
            if (entry->loadState == LoadState::Loading) entry->loadState = LoadState::NotRequested;
        }
        out.record(*state_, {className(entry->kind) + ".destroy", adId, entry->adUnitId, details});
    }
    out.deliver();
}

bool Network::isLoaded(int adId) {
    Outbox out;
    bool loaded = false;
    {
        std::lock_guard lock(state_->mutex);
        Entry* entry = findForCall(state_->ads, adId);
        if (!entry) return false;
        loaded = !entry->destroyed && entry->loadState == LoadState::Loaded;
        out.record(*state_, {className(entry->kind) + ".isLoaded", adId, entry->adUnitId,
                             entry->destroyed ? "ignored: destroyed" : (loaded ? "true" : "false")});
    }
    out.deliver();
    return loaded;
}

void Network::showInterstitial(const std::shared_ptr<InterstitialAd>& ad) {
    Outbox out;
    {
        std::lock_guard lock(state_->mutex);
        Entry* entry = findForCall(state_->ads, ad->adId());
        if (!entry) return;
        std::string details = "shown";
        if (entry->destroyed) {
            details = "ignored: destroyed";
        } else if (entry->loadState != LoadState::Loaded) {
            details = "not loaded";
        } else if (state_->onScreen) {
            details = "another full-screen ad is on screen";
        } else {
            entry->loadState = LoadState::Shown;
            entry->shown = true;
            // From here the network shares ownership until the close, so the owner may drop its
            // pointer.
            state_->onScreen = OnScreen{ad->adId(), ad, nullptr, 0.0};
        }
        out.record(*state_, {"InterstitialAd.show", ad->adId(), entry->adUnitId, details});
    }
    out.deliver();
}

void Network::showRewarded(const std::shared_ptr<RewardedAd>& ad) {
    Outbox out;
    {
        std::lock_guard lock(state_->mutex);
        Entry* entry = findForCall(state_->ads, ad->adId());
        if (!entry) return;
        std::optional<AdError> error;
        std::string details = "shown";
        if (entry->destroyed) {
            // Unlike the failures below, this one is only recorded; no onAdFailedToShow event
            // follows.
            details = "ignored: destroyed";
        } else if (entry->loadState != LoadState::Loaded) {
            error = AdError{AdErrorCode::NotReady, entry->loadState == LoadState::Shown
                                                       ? "The rewarded ad has already been shown."
                                                       : "The rewarded ad is not loaded yet."};
        } else if (state_->onScreen) {
            // The ad keeps its Loaded state and can be shown once the other one has closed.
            error = AdError{AdErrorCode::AlreadyShowing, "Another full-screen ad is on screen."};
        } else {
            entry->loadState = LoadState::Shown;
            entry->shown = true;
            state_->onScreen = OnScreen{ad->adId(), nullptr, ad, state_->settings.rewardedSeconds};
            // Queued for after the lock is released; the captured reference keeps the ad alive
            // until its handlers have run.
            out.later([ad] { ad->onAdOpening.report(); });
        }
        if (error) {
            details = "failed: " + error->message;
            out.later([ad, error = *error] { ad->onAdFailedToShow.report(error); });
        }
        out.record(*state_, {"RewardedAd.show", ad->adId(), entry->adUnitId, details});
    }
    out.deliver();
}

void Network::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Outbox out;
    {
        std::lock_guard lock(state_->mutex);
        // Only a flag for isInitialized to report: loads and shows do not test it, so they work
        // before start-up as well.
        state_->initialized = true;
        // Id 0 marks a call that belongs to no ad, since ad ids start at 1.
        out.record(*state_, {"MobileAds.initialize", 0, "", ""});
    }
    out.deliver();
    if (onComplete) onComplete(InitializationStatus{true, "Simulated ad network ready."});
}

void Network::setRequestConfiguration(const RequestConfiguration& configuration) {
    Outbox out;
    {
        std::lock_guard lock(state_->mutex);
        state_->requestConfiguration = configuration;
        std::string details;
        // Lists the names of the settings that are set, not their values. Each name brings its own
        // leading space, so two of them read "settings: testDeviceIds maxAdContentRating".
        if (configuration.testDeviceIds) details += " testDeviceIds";
        if (configuration.maxAdContentRating) details += " maxAdContentRating";
        if (configuration.tagForChildDirectedTreatment) details += " tagForChildDirectedTreatment";
        if (configuration.tagForUnderAgeOfConsent) details += " tagForUnderAgeOfConsent";
        details = details.empty() ? "no settings" : "settings:" + details;
        out.record(*state_, {"MobileAds.setRequestConfiguration", 0, "", details});
    }
    out.deliver();
}

}  // namespace hr::adsdk
