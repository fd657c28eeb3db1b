#pragma once
// The trigger router on each truck: turns the truck's entry into a zone into the matching
// action, by the zone's tag alone. The three delivery routers share one table and differ only
// in its last rows:
//
//   tag            Player (day)          SnowPlayer            RainyPlayer
//   complete       start complete        same                  same
//   fail           start fail            same                  same
//   Load           start Load, remove    same                  same
//   checkpoint1    start checkpoint, remove  same              same
//   map            remove                same                  same
//   choki          remove, start Choki   (ignored)             remove, start Choki
//   lastchoki      start DriverReached, remove  same           same
//   props          +500 TotalCash, remove   same               same
//   animals        +300 TotalCash, remove   same               same
//   weather        -                     snowoff/snowon: hide/show Snow   Rainoff/Rainon: hide/show Rain
//
// Phases start with the router as their host: they act on the controller's objects but live
// on the truck. Leaving a zone does nothing. "complete" and "fail" zones stay and act again.

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/store.h"
#include "shell/progress.h"

namespace hr {

template <class Mission>
class TriggerRouter : public Behaviour {
  public:
    Mission* Manager = nullptr;

    void onTriggerEnter(GameObject& zone) override {
        const std::string& tag = zone.tag();
        if (tag == "complete") startOnManager(&Mission::complete);
        if (tag == "fail") startOnManager(&Mission::fail);
        if (tag == "Load") {
            startOnManager(&Mission::Load);
            remove(zone);
        }
        if (tag == "checkpoint1") {
            startOnManager(&Mission::checkpoint);
            remove(zone);
        }
        if (tag == "map") remove(zone);
        if (tag == "choki" && hasPolicePosts()) {
            remove(zone);
            startOnManager(&Mission::Choki);
        }
        if (tag == "lastchoki") {
            startOnManager(&Mission::DriverReached);
            remove(zone);
        }
        if (tag == "props") {
            raiseCounter(engine().store(), "TotalCash", 500);
            remove(zone);
        }
        if (tag == "animals") {
            raiseCounter(engine().store(), "TotalCash", 300);
            remove(zone);
        }
        weather(tag);
    }

  protected:
    /// False for the snow router, whose levels have no working police posts.
    virtual bool hasPolicePosts() const { return true; }
    /// The weather zones of the snow and rain routers.
    virtual void weather(const std::string& /*tag*/) {}

  private:
    template <class PhaseFn>
    void startOnManager(PhaseFn phase) {
        if (Manager == nullptr) return warnMissing("Manager");
        startPhase((Manager->*phase)());
    }
    void remove(GameObject& zone) { engine().destroy(zone); }
};

}  // namespace hr
