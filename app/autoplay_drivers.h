#pragma once
// The bot's drivers, one per plan of a mode's row (shell/modes.h): what it wants of the
// controls each frame while a level is being played. A driver says when the truck came nearer
// its goal, so that the bot knows it is not stuck.
//
// RoadDriver follows the level's Route: it steers for a point 9 m on along the road, keeps
// 15 m/s on the straight, 10 m/s before a bend of more than 20 degrees over the next 35 m and
// 7 m/s before one of more than 50, and holds back while cross traffic has a crossing ahead.
//
// ParkingDriver drives into the marked bay, nose first or backing in, and stands there.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/autoplay_controls.h"
#include "app/autoplay_screen.h"
#include "shell/modes.h"

namespace hr {
class ParkingBay;
class Route;
class TrafficStop;
}  // namespace hr

namespace hr::app {

class Driver {
  public:
    virtual ~Driver() = default;
    /// One frame of driving; true when the truck came nearer its goal.
    virtual bool drive() = 0;
    /// A level starts again or the next one starts.
    virtual void restart() {}

    /// A panel of the driver's own that ends a level: the button that goes on from it and the
    /// word for the milestone ("parked").
    struct OwnPanel {
        const char* op;
        const char* word;
    };
    virtual std::optional<OwnPanel> ownPanel() const { return std::nullopt; }

    /// The driver for the mode's plan.
    static std::unique_ptr<Driver> forMode(const ModeRow& mode, BotScreen& screen, ControlActuator& controls);
};

class RoadDriver final : public Driver {
  public:
    RoadDriver(BotScreen& screen, ControlActuator& controls)
        : screen_(screen), engine_(screen.engine()), controls_(controls), looks_(engine_) {}
    bool drive() override;
    void restart() override { routeProgress_ = bestProgress_ = 0.0f; }

  private:
    /// Cross traffic has the crossing: the truck is short of a stop zone whose vehicle is
    /// moving in or near the crossing. Once the truck is in the zone the vehicle halts.
    bool crossTrafficAhead(Vec2 truckAt, float heading);
    Route* route();

    BotScreen& screen_;
    Engine& engine_;
    ControlActuator& controls_;
    float routeProgress_ = 0.0f;
    float bestProgress_ = 0.0f;
    TreeLooks looks_;
    std::optional<Route*> route_;
    std::vector<const TrafficStop*> stops_;  ///< of the scene of stopsGeneration_
    std::uint64_t stopsGeneration_ = ~std::uint64_t{0};
};

class ParkingDriver final : public Driver {
  public:
    ParkingDriver(const ModeRow& mode, BotScreen& screen, ControlActuator& controls)
        : mode_(mode), screen_(screen), engine_(screen.engine()), controls_(controls) {}
    bool drive() override;
    /// The PARKED panel, which goes on to the level screen.
    std::optional<OwnPanel> ownPanel() const override { return OwnPanel{"levels", "parked"}; }

  private:
    /// A straight run of the way into the bay, driven forward or in reverse.
    struct Leg {
        Vec2 from, to;
        bool reverse = false;
        bool last = false;
    };
    /// The marked bay of the level being played, from the scene's ParkingGoal.
    const ParkingBay* bay();
    void plan(const GameObject& truck, const ParkingBay& bay);

    const ModeRow& mode_;
    BotScreen& screen_;
    Engine& engine_;
    ControlActuator& controls_;
    std::vector<Leg> legs_;
    std::size_t leg_ = 0;
    std::uint64_t planned_ = ~std::uint64_t{0};  ///< the scene generation planned for
    float best_ = 0.0f;                          ///< nearest the truck has come to the bay
};

}  // namespace hr::app
