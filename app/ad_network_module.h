#pragma once
// AdNetworkModule: the engine's simulated ad network. It owns the network and hands it down to
// the ad manager of its engine (Ads::ClassState), so that every ad the game makes is made on it;
// two engines of one process each have their own.
//
// - Trace: every call the ad SDK receives is recorded as an "ad" event of the engine's trace
//   ({"call", "ad", "unit", "details"}). The network goes with the module, so the hook never
//   outlives the trace it writes to.
// - Clock: after the per-frame steps it calls the network's tick with the frame's real length,
//   then waits for what the tick handed to the SDK thread (a finished video's reward).
//   The network does nothing by itself in manual mode (scripts and tests); the app switches it
//   to automatic mode for play, where loads complete after their latency and rewarded videos
//   play out.

#include "platform/adsdk/network.h"
#include "platform/engine/engine.h"

namespace hr::app {

class AdNetworkModule final : public EngineModule {
  public:
    explicit AdNetworkModule(Engine& engine);
    ~AdNetworkModule() override;
    AdNetworkModule(const AdNetworkModule&) = delete;
    AdNetworkModule& operator=(const AdNetworkModule&) = delete;

    /// The engine's ad network.
    adsdk::Network& network() { return network_; }

    void lateUpdate() override;

  private:
    Engine& engine_;
    adsdk::Network network_;
};

/// The ad network of `engine`: that of its AdNetworkModule, made if the engine has none yet.
adsdk::Network& adNetwork(Engine& engine);

}  // namespace hr::app
