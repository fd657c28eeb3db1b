#pragma once
// The trigger router on each truck: turns the truck's entry into a zone into actions, by the
// zone's tag alone. A router is a list of rows; the first row whose tag is the zone's acts,
// in this order:
//
//   1. remove the zone, if the row says before;
//   2. start the named phase of the router's `Manager`, with the router as the run's host
//      (the run acts on the controller's objects but lives on the truck);
//   3. add the row's cash to "TotalCash" (saturating), at the moment of contact;
//   4. show or hide the router's weather object;
//   5. remove the zone, if the row says after.
//
// Removing a zone destroys it, so the truck cannot enter it again; zones of rows that keep
// them ("complete", "fail", weather) act on every entry. Leaving a zone does nothing, and a
// tag without a row is ignored. The routers and their rows are in routers.h; the scene check
// verifies each row's phase against the phases its manager's class registers.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"

namespace hr {

struct RouterRow {
    enum class Remove { Never, Before, After };
    enum class Weather { Untouched, Show, Hide };

    std::string_view tag;
    /// The phase of the manager to start, by its registered name; empty for none.
    std::string_view phase = {};
    Remove remove = Remove::Never;
    /// Added to "TotalCash" at contact.
    int cash = 0;
    Weather weather = Weather::Untouched;

    bool operator==(const RouterRow&) const = default;
};

/// What the scene check and the tests know of a router class.
struct RouterInfo {
    const char* router;        ///< the router's class ("Player")
    const char* managerClass;  ///< the class of its `Manager` ("DayMode")
    const char* weatherField;  ///< the field of its weather object, or nullptr
    std::span<const RouterRow> rows;
};

/// What is wrong with a router's rows: each row that starts a phase its manager's class does
/// not register as a phase, and a weather row on a router without a weather field. Empty when
/// every row can act.
std::vector<std::string> rowFaults(const RouterInfo& router);

class TriggerRouter : public Behaviour {
  public:
    void onTriggerEnter(GameObject& zone) override;

    const RouterInfo& info() const { return info_; }
    /// The controller whose phases the rows start (the `Manager` field), or nullptr.
    virtual Component* manager() const = 0;
    /// The weather object the rows switch, or nullptr.
    virtual GameObject* weatherObject() const { return nullptr; }

  protected:
    explicit TriggerRouter(const RouterInfo& info) : info_(info) {}

  private:
    void act(const RouterRow& row, GameObject& zone);
    void startManagerPhase(std::string_view phase);

    const RouterInfo& info_;
};

/// A router whose `Manager` is a controller of class Mission.
template <class Mission>
class RouterOf : public TriggerRouter {
  public:
    Ref<Mission> Manager;
    Component* manager() const override { return Manager; }

  protected:
    using TriggerRouter::TriggerRouter;
};

}  // namespace hr
