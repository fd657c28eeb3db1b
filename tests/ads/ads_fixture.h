#pragma once
// Shared fixture of the ad manager tests: a fresh engine with the app's modules (its own ad
// network and ad manager state among them) and an in-memory store, and the log lines written
// during the test.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "app/ad_network_module.h"
#include "app/app.h"
#include "platform/adsdk/network.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {

/// The identifiers the fixture scene "AdStart" hands to the manager.
struct FixtureUnits {
    static constexpr const char* banner = "test-banner-unit";
    static constexpr const char* smart = "test-smart-unit";
    static constexpr const char* rect = "test-rect-unit";
    static constexpr const char* interstitial = "test-interstitial-unit";
    static constexpr const char* rewarded = "test-rewarded-unit";
};

/// One banner kind: its field and its operations.
struct BannerKindCase {
    const char* name;
    std::shared_ptr<adsdk::BannerView> Ads::*field;
    void (Ads::*show)();
    void (Ads::*hide)();
};

inline const std::array<BannerKindCase, 5> kBannerKinds{{
    {"small", &Ads::bannerView, &Ads::ShowSmallBanner, &Ads::HideSmallBanner},
    {"adaptive", &Ads::adaptivebannerView, &Ads::ShowAdaptiveBanner, &Ads::HideAdaptiveBanner},
    {"smart", &Ads::TopadaptivebannerView, &Ads::ShowSmartBanner, &Ads::HideSmartBanner},
    {"rectangle", &Ads::rectBannerView, &Ads::ShowRectangleBanner, &Ads::HideRectangleBanner},
    {"small rectangle", &Ads::rectsmallBannerView, &Ads::ShowSmallRectangleBanner,
     &Ads::HideSmallRectangleBanner},
}};

/// Installs the app's modules on `engine` and returns its ad network.
inline adsdk::Network& withAppModules(Engine& engine) {
    app::installModules(engine);
    return app::adNetwork(engine);
}

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        engine.setStore(Store::open(":memory:", error));
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(engine.setScenesDir(fixtureDir("ads"), error)) << error;
        listener_ = log::addListener([this](log::Level, std::string_view text) {
            std::lock_guard lock(logMutex_);
            logLines_.emplace_back(text);
        });
    }

    void TearDown() override {
        // Nothing the network's thread still has queued may write into the fixture's lines.
        net.waitUntilIdle();
        log::removeListener(listener_);
    }

    /// The ad manager's class-wide state on the fixture's engine.
    Ads::ClassState& adsState() { return Ads::classState(engine); }

    /// The manager, given identifiers and set up by hand (no start-up, no "RemoveAds" key).
    Ads& setUpManager() {
        Ads& ads = Ads::Instance(engine);
        ads.AdmobBannerID = FixtureUnits::banner;
        ads.AdmobAdaptiveBannerID = FixtureUnits::smart;
        ads.RectBannerID = FixtureUnits::rect;
        ads.AdmobIntersID = FixtureUnits::interstitial;
        ads.myAdmobRewardedID = FixtureUnits::rewarded;
        ads.InitializeAds();
        return ads;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(Engine::kFixedStep);
    }

    Store& store() { return engine.store(); }

    /// What the network knows of `ad`; empty once the ad has been released.
    template <class Ad>
    std::optional<adsdk::AdInfo> info(const std::shared_ptr<Ad>& ad) const {
        if (!ad) return std::nullopt;
        return net.ad(ad->adId());
    }

    /// The banner view exists, is not destroyed, and is visible.
    bool onScreen(const std::shared_ptr<adsdk::BannerView>& view) const {
        const auto i = info(view);
        return i && !i->destroyed && i->shown;
    }

    /// The names of the five kinds that are on screen, in table order.
    std::vector<std::string> bannersShown(const Ads& ads) const {
        std::vector<std::string> shown;
        for (const BannerKindCase& kind : kBannerKinds)
            if (onScreen(ads.*kind.field)) shown.emplace_back(kind.name);
        return shown;
    }

    /// The calls the network received from index `from` on.
    std::vector<adsdk::CallRecord> callsSince(std::size_t from) const {
        std::vector<adsdk::CallRecord> all = net.calls();
        if (from >= all.size()) return {};
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    std::vector<std::string> logLines() const {
        std::lock_guard lock(logMutex_);
        return logLines_;
    }

    bool logged(const std::string& line) const {
        for (const std::string& l : logLines())
            if (l == line) return true;
        return false;
    }

    Engine engine;
    /// The engine's ad network, found once the app's modules are installed.
    adsdk::Network& net = withAppModules(engine);

  private:
    int listener_ = 0;
    mutable std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

}  // namespace hr::test
