#include "app/ad_network_module.h"

#include "ads/ads.h"
#include "platform/engine/trace.h"

namespace hr::app {

AdNetworkModule::AdNetworkModule(Engine& engine) : engine_(engine) {
    // The observer runs on whichever thread made the SDK call; the trace is thread-safe.
    Trace& trace = engine_.trace();
    network_.setObserver([&trace](const adsdk::CallRecord& record) {
        trace.record("ad", {{"call", record.call},
                            {"ad", record.adId},
                            {"unit", record.adUnitId},
                            {"details", record.details}});
    });
    Ads::classState(engine_).useNetwork(&network_);
}

AdNetworkModule::~AdNetworkModule() {
    // While the engine is torn down its modules are no longer found, and the ad manager is gone.
    if (auto* ads = engine_.findModule<Ads::ClassState>()) ads->useNetwork(nullptr);
    network_.setObserver({});
}

void AdNetworkModule::lateUpdate() {
    network_.tick(engine_.unscaledDeltaTime());
    // A rewarded video that ended reports its reward on the SDK thread. Waiting for it here
    // makes the reward land on the next frame every time, however the threads are scheduled,
    // so that a run played again (a replay) grants it on the same frame.
    network_.waitUntilIdle();
}

adsdk::Network& adNetwork(Engine& engine) {
    return engine.module<AdNetworkModule>().network();
}

}  // namespace hr::app
