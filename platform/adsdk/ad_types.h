#pragma once
// The small value types the SDK's calls and events carry.

#include <optional>
#include <string>
#include <vector>

namespace hr::adsdk {

/// One ad request. The simulated network targets nobody, so a request carries no keywords,
/// extras or mediation settings; build a fresh one for each load.
struct AdRequest {};

/// Highest content rating the app accepts.
enum class MaxAdContentRating { G, PG, T, MA };

/// Process-wide settings of every later request. Each setting is optional; a default-made
/// configuration has none set.
struct RequestConfiguration {
    /// Devices that get test ads.
    std::optional<std::vector<std::string>> testDeviceIds;
    /// Highest content rating served.
    std::optional<MaxAdContentRating> maxAdContentRating;
    /// Treat requests as directed at children.
    std::optional<bool> tagForChildDirectedTreatment;
    /// Treat requests as coming from users under the age of consent.
    std::optional<bool> tagForUnderAgeOfConsent;

    /// True when at least one setting is set.
    bool hasSettings() const {
        return testDeviceIds || maxAdContentRating || tagForChildDirectedTreatment || tagForUnderAgeOfConsent;
    }
};

/// What MobileAds::initialize reports to its completion callback.
struct InitializationStatus {
    /// The network is ready to serve requests. The simulated network always is.
    bool ready = true;
    /// Human-readable state, for logs.
    std::string description;
};

enum class AdErrorCode {
    NoFill,          ///< the network had no ad for the request
    InvalidAdUnit,   ///< the request named no ad unit
    NotReady,        ///< show was asked of an ad that has not loaded (or was shown already)
    AlreadyShowing,  ///< another full-screen ad is on screen
};

/// Why a load or a show failed.
struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    /// Human-readable reason, for logs.
    std::string message;
};

/// What a rewarded ad pays out when the user has watched it.
struct Reward {
    /// Currency name reported by the network, e.g. "coins".
    std::string type;
    /// Amount reported by the network.
    double amount = 0.0;
};

}  // namespace hr::adsdk
