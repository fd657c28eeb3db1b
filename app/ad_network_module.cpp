#include "app/ad_network_module.h"

#include "platform/adsdk/network.h"
#include "platform/engine/trace.h"

namespace hr::app {

AdNetworkModule::AdNetworkModule(Engine& engine) : engine_(engine) {
    // The observer runs on whichever thread made the SDK call; the trace is thread-safe.
    Trace& trace = engine_.trace();
    adsdk::network().setObserver([&trace](const adsdk::CallRecord& record) {
        trace.record("ad", {{"call", record.call},
                            {"ad", record.adId},
                            {"unit", record.adUnitId},
                            {"details", record.details}});
    });
}

AdNetworkModule::~AdNetworkModule() {
    adsdk::network().setObserver({});
}

void AdNetworkModule::lateUpdate() {
    adsdk::network().tick(engine_.unscaledDeltaTime());
    // A rewarded video that ended reports its reward on the SDK thread. Waiting for it here
    // makes the reward land on the next frame every time, however the threads are scheduled,
    // so that a run played again (a replay) grants it on the same frame.
    adsdk::network().waitUntilIdle();
}

}  // namespace hr::app
