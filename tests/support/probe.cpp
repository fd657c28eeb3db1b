/*
 * Turns what happens to a Probe into text lines in the engine's ProbeLog. Callbacks, ops and the
 * phase share note(), so lines from several probes stand in one list in the order they happened.
 */
#include "tests/support/probe.h"

#include <algorithm>

#include "platform/engine/registry.h"

namespace hr::test {

bool ProbeLog::has(const std::string& e) const {
    return std::find(events.begin(), events.end(), e) != events.end();
}

// Label "A" and "enter Truck" give "A:enter Truck"; KitsFixture::contacts() picks out contact
// lines by that ":enter " or ":exit " part.
void Probe::note(const std::string& what) {
    engine().module<ProbeLog>().events.push_back(label + ":" + what);
}

void Probe::start() {
    note("start");
}

void Probe::update() {
    note("update");
    // The line is noted first, so the frame that asks for the load is still logged.
    if (!loadOnUpdate.empty()) engine().loadScene(loadOnUpdate);
}

void Probe::onTriggerEnter(GameObject& other) {
    note("enter " + other.name());
}
void Probe::onTriggerExit(GameObject& other) {
    note("exit " + other.name());
}

void Probe::ping() {
    note("ping");
}

void Probe::go(int n) {
    note("go " + std::to_string(n));
    engine().loadScene("Field");
}

Phase Probe::sequence() {
    note("seq 0");
    co_await wait(1.0);
    note("seq 1");
}

HR_REGISTER_COMPONENT(Probe) {
    registry.add<Probe>("Probe")
        .field("label", &Probe::label)
        .field("target", &Probe::target)
        .field("table", &Probe::table, IndexedBy::Level)
        .field("loadOnUpdate", &Probe::loadOnUpdate)
        .op("ping", &Probe::ping)
        .op("go", &Probe::go)
        .phase("sequence", &Probe::sequence);
}

}  // namespace hr::test
