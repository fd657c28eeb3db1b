#pragma once
// The record of a run, beside the mission controller: how long the player drove, whether the
// truck ran into anything solid, and the coins the road showed and the truck took. When the
// level is finished the controller saves its act (the completed level, the city's pay) through
// saveRun, which adds the run's new bests to the same store transaction and shows the run on
// the results panel. A scene without a RunRecord saves its act as before.
//
//   LevelRating   on each level's root object: the level's par time
//   RunRecord     once per mission scene: the rule the scene's levels are rated by (see
//                 run_rating.h), the coins' tags and cargo names, the panel
//
// Time counts while the driving interface (the controller's `UI`) is shown, in scaled game
// time: the cut scenes, the police posts' holds and a pause do not count. Bumps count only
// while the player drives. Neither changes anything the controller does.

#include <optional>
#include <string>
#include <vector>

#include "missions/run_rating.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/store.h"

namespace hr {

class MissionShell;
class RunPanel;
struct RunSummary;

class LevelRating : public Behaviour {
  public:
    /// The par time of the level, seconds of driving; 0: none given.
    float parSeconds = 0.0f;
    std::string validate() const override;
};

class RunRecord : public Behaviour {
  public:
    /// The scene's mission controller: its truck, its `UI`, its levels and its mode.
    MissionShell* Manager = nullptr;
    /// "coins" or "par".
    std::string rule = "coins";
    /// The tags of the coin zones, and the cargo each kind of coin belongs to.
    std::vector<std::string> coinTags{"animals", "props"};
    std::vector<std::string> cargoNames{"animals", "goods"};
    RunPanel* panel = nullptr;

    void update() override;
    std::string validate() const override;

    double drivenSeconds() const { return seconds_; }
    bool bumped() const { return bumped_; }
    int coinsTaken() const;
    int coinsShown() const;
    bool finished() const { return finished_; }

    /// The level key the bests of this run are kept under ("DayLevel2", "ParkingLevel0").
    std::string levelKey() const;
    /// The selected level's par time (0 when its root has no LevelRating).
    double parSeconds();
    /// Ends the run (the record stops counting) and rates it; `seconds` replaces the
    /// record's own driving time where the mission measured it.
    RunSummary finish(std::optional<double> seconds, int pay);

  private:
    void countCoins();

    double seconds_ = 0.0;
    bool bumped_ = false;
    bool finished_ = false;
    std::uint64_t countedAt_ = 0;
    std::vector<int> seen_;   ///< per coin tag: coins shown at the last count
    std::vector<int> taken_;  ///< per coin tag: coins gone since
};

/// The scene's RunRecord, or nullptr.
RunRecord* findRunRecord(Engine& engine);

/// Saves `act` and, where the scene keeps a RunRecord, the run's new bests as one transaction
/// (an empty act writes the bests alone), then shows the run on the record's panel. `pay` is
/// the cash the act pays for the delivery (for the panel); `seconds` the mission's own measure
/// of the run's time, if it keeps one. Returns whether the writes were committed.
bool saveRun(Engine& engine, std::vector<Store::Write> act, int pay = 0,
             std::optional<double> seconds = std::nullopt);

}  // namespace hr
