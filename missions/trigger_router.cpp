/*
 * Turns a truck's contact with a zone into the actions of one table row, and checks such tables
 * against the class registry. A contact goes from onTriggerEnter, which picks the row, to act,
 * which carries it out, and on to startManagerPhase when the row names a phase. Phases are found
 * by name at each contact, so a wrong name gives only a warning during play; rowFaults finds it
 * beforehand.
 */
#include "missions/trigger_router.h"

#include <string>

#include "platform/engine/registry.h"
#include "platform/engine/store.h"
#include "shell/progress.h"

namespace hr {

std::vector<std::string> rowFaults(const RouterInfo& router) {
    std::vector<std::string> faults;
    const ClassInfo* manager = Registry::global().find(router.managerClass);
    // A missing manager class is reported once; the phase check below is then skipped, so one
    // cause does not give a fault per row.
    if (manager == nullptr)
        faults.push_back(std::string(router.router) + ": no class " + router.managerClass);
    for (const RouterRow& row : router.rows) {
        const std::string what = std::string(router.router) + ": the row of \"" + std::string(row.tag) + "\"";
        if (!row.phase.empty() && manager != nullptr && manager->phase(row.phase) == nullptr)
            faults.push_back(what + " starts " + std::string(row.phase) + ", which is not a phase of " +
                             router.managerClass);
        if (row.weather != RouterRow::Weather::Untouched && router.weatherField == nullptr)
            faults.push_back(what + " switches the weather, but the router has no weather object");
    }
    return faults;
}

void TriggerRouter::onTriggerEnter(GameObject& zone) {
    const std::string& tag = zone.tag();
    for (const RouterRow& row : info_.rows)
        if (row.tag == tag) return act(row, zone);
}

void TriggerRouter::act(const RouterRow& row, GameObject& zone) {
    // A row holds a single Remove value, so the zone is destroyed at most once, here or at the
    // end.
    if (row.remove == RouterRow::Remove::Before) engine().destroy(zone);
    if (!row.phase.empty()) startManagerPhase(row.phase);
    if (row.cash != 0) payAndMark(engine().store(), kTotalCash, row.cash);
    if (row.weather != RouterRow::Weather::Untouched) {
        const char* field = info_.weatherField != nullptr ? info_.weatherField : "the weather object";
        if (row.weather == RouterRow::Weather::Show)
            show(weatherObject(), field);
        else
            hide(weatherObject(), field);
    }
    if (row.remove == RouterRow::Remove::After) engine().destroy(zone);
}

void TriggerRouter::startManagerPhase(std::string_view phase) {
    Component* target = manager();
    if (target == nullptr) return warnMissing("Manager");
    const ClassInfo* info = Registry::global().classOf(*target);
    const OpInfo* op = info != nullptr ? info->phase(phase) : nullptr;
    if (op == nullptr) return warnMissing("the phase " + std::string(phase) + " of Manager");
    startPhase(op->makePhase(*target));
}

}  // namespace hr
