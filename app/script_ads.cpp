// Script commands for the ad network and the ad manager. Under --script the network does nothing
// by itself, so a script decides every load, reward and close:
//
//   ads loadall                 completes every pending load (each fills by the fill setting)
//   ads fail                    fails every pending load
//   ads reward TYPE AMOUNT      the rewarded ad on screen reports an earned reward on the
//                               network's own thread; the next line runs once the handler returned
//   ads close                   closes the full-screen ad on screen
//   ads fill on|off             every later completed load fills, or none does
//
//   expect banner small|adaptive|smart|rectangle|smallrectangle shown|hidden|none
//       shown: that kind's view exists and is on screen (loaded or not); hidden: it exists and is
//       not; none: the manager holds no such view, or it has been destroyed.
//   expect interstitial shown|loaded|loading|failed|none
//       shown: an interstitial is on screen; otherwise the state of the one the manager holds
//       (failed: its load failed; none: it holds none, or it has been destroyed or used up).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ads.h"
#include "app/ad_network_module.h"
#include "app/script_runner.h"

namespace hr::app {
namespace {

struct BannerKind {
    std::string_view word;
    std::shared_ptr<adsdk::BannerView> Ads::*field;
};

constexpr std::array<BannerKind, 5> kBannerKinds{{
    {"small", &Ads::bannerView},
    {"adaptive", &Ads::adaptivebannerView},
    {"smart", &Ads::TopadaptivebannerView},
    {"rectangle", &Ads::rectBannerView},
    {"smallrectangle", &Ads::rectsmallBannerView},
}};

const BannerKind* bannerKind(std::string_view word) {
    for (const BannerKind& kind : kBannerKinds)
        if (kind.word == word) return &kind;
    return nullptr;
}

template <std::size_t N>
bool oneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    for (std::string_view w : words)
        if (w == word) return true;
    return false;
}

std::string bannerState(Engine& engine, const BannerKind& kind) {
    const Ads* ads = Ads::classState(engine).instance;
    if (ads == nullptr) return "none";
    const std::shared_ptr<adsdk::BannerView>& view = ads->*kind.field;
    if (!view) return "none";
    const std::optional<adsdk::AdInfo> info = adNetwork(engine).ad(view->adId());
    if (!info || info->destroyed) return "none";
    return info->shown ? "shown" : "hidden";
}

std::string interstitialState(Engine& engine) {
    adsdk::Network& net = adNetwork(engine);
    if (const auto full = net.fullScreen(); full && full->kind == adsdk::AdKind::Interstitial) return "shown";
    const Ads* ads = Ads::classState(engine).instance;
    if (ads == nullptr || !ads->interstitial) return "none";
    const std::optional<adsdk::AdInfo> info = net.ad(ads->interstitial->adId());
    if (!info || info->destroyed) return "none";
    switch (info->loadState) {
        case adsdk::LoadState::Loaded:
            return "loaded";
        case adsdk::LoadState::Loading:
            return "loading";
        case adsdk::LoadState::Failed:
            return "failed";
        case adsdk::LoadState::NotRequested:
        case adsdk::LoadState::Shown:
            return "none";
    }
    return "none";
}

}  // namespace

void addAdCommands(ScriptCommands& c) {
    c.addCommand("ads", {.minArgs = 1,
                         .maxArgs = 3,
                         .usage = "ads loadall|fail|reward TYPE AMOUNT|close|fill on|off",
                         .check = [](const ScriptLine& l) -> std::string {
                             const std::string& what = l.arg(0);
                             const std::size_t args = l.argCount();
                             if (what == "loadall" || what == "fail" || what == "close")
                                 return args == 1 ? "" : "ads " + what + " takes nothing more";
                             if (what == "reward") {
                                 if (args != 3) return "ads reward needs a TYPE and an AMOUNT";
                                 return ScriptRunner::checkNumber(l.arg(2));
                             }
                             if (what == "fill") {
                                 if (args != 2) return "ads fill needs on or off";
                                 return l.arg(1) == "on" || l.arg(1) == "off" ? ""
                                                                              : "ads fill takes on or off";
                             }
                             return "there is no ads " + what;
                         },
                         .run =
                             [](ScriptRunner& r, const ScriptLine& l) {
                                 adsdk::Network& net = adNetwork(r.engine());
                                 const std::string& what = l.arg(0);
                                 if (what == "loadall") {
                                     net.completePendingLoads();
                                 } else if (what == "fail") {
                                     net.failPendingLoads();
                                 } else if (what == "reward") {
                                     double amount = 0;
                                     ScriptRunner::isNumber(l.arg(2), &amount);
                                     // Returns once the handler has run on the network's thread.
                                     if (!net.earnReward(l.arg(1), amount))
                                         r.fail(l, "no rewarded ad is on screen");
                                 } else if (what == "close") {
                                     if (!net.closeFullScreen()) r.fail(l, "no full-screen ad is on screen");
                                 } else if (what == "fill") {
                                     net.setFill(l.arg(1) == "on");
                                 }
                             }});

    c.addExpect("banner",
                {.minArgs = 2,
                 .maxArgs = 2,
                 .usage = "expect banner small|adaptive|smart|rectangle|smallrectangle shown|hidden|none",
                 .check = [](const ScriptLine& l) -> std::string {
                     if (bannerKind(l.arg(0)) == nullptr) return "there is no banner kind " + l.arg(0);
                     constexpr std::array<std::string_view, 3> kStates{"shown", "hidden", "none"};
                     return oneOf(l.arg(1), kStates) ? ""
                                                     : "a banner is shown, hidden or none, not " + l.arg(1);
                 },
                 .run =
                     [](ScriptRunner& r, const ScriptLine& l) {
                         r.expectEqual(l, "banner " + l.arg(0), l.arg(1),
                                       bannerState(r.engine(), *bannerKind(l.arg(0))));
                     }});

    c.addExpect("interstitial", {.minArgs = 1,
                                 .maxArgs = 1,
                                 .usage = "expect interstitial shown|loaded|loading|failed|none",
                                 .check = [](const ScriptLine& l) -> std::string {
                                     constexpr std::array<std::string_view, 5> kStates{
                                         "shown", "loaded", "loading", "failed", "none"};
                                     return oneOf(l.arg(0), kStates)
                                                ? ""
                                                : "an interstitial is shown, loaded, loading, failed or none";
                                 },
                                 .run =
                                     [](ScriptRunner& r, const ScriptLine& l) {
                                         r.expectEqual(l, "interstitial", l.arg(0),
                                                       interstitialState(r.engine()));
                                     }});
}

}  // namespace hr::app
