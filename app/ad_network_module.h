#pragma once
// AdNetworkModule: ties the process-wide simulated ad network to an engine.
//
// - Trace: every call the ad SDK receives is recorded as an "ad" event of the engine's trace
//   ({"call", "ad", "unit", "details"}). The hook is set when the module is made and removed
//   when it goes, so it never outlives the trace it writes to. One engine at a time owns it.
// - Clock: after the per-frame steps it calls the network's tick with the frame's real length,
//   then waits for what the tick handed to the SDK thread (a finished video's reward).
//   The network does nothing by itself in manual mode (scripts and tests); the app switches it
//   to automatic mode for play, where loads complete after their latency and rewarded videos
//   play out.

#include "platform/engine/engine.h"

namespace hr::app {

class AdNetworkModule final : public EngineModule {
  public:
    explicit AdNetworkModule(Engine& engine);
    ~AdNetworkModule() override;
    AdNetworkModule(const AdNetworkModule&) = delete;
    AdNetworkModule& operator=(const AdNetworkModule&) = delete;

    void lateUpdate() override;

  private:
    Engine& engine_;
};

}  // namespace hr::app
