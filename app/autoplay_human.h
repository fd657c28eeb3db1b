#pragma once
// The bot that plays like a person (--autoplay-human), beside the bot that follows the level's
// Route. It drives from what the screen shows (autoplay_human_senses.h), a person's delay
// behind it, with taps and holds of the controls. Each level is played once from each seeded
// start, each start being a first try; the level's line then says how many of them finished
// it and where the others failed:
//
//   autoplay-human: day level 1 scheme 0: 9 of 10 at the first try (fails: water at x=412,y=-80 once)
//
// A level that the last start did not finish is then finished by the route bot, so that the
// next level opens; its retries count for nothing here.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_controls.h"
#include "app/autoplay_drivers.h"
#include "app/autoplay_human_senses.h"
#include "app/autoplay_screen.h"
#include "shell/modes.h"

namespace hr::app {

/// Reads the seeds of --autoplay-seed: "7", "1,2,3" or "1-10" (and lists of such). Empty on a
/// bad text, with `error` saying what is wrong.
std::vector<std::uint64_t> parseSeeds(const std::string& text, std::string& error);

/// The short name of a fail for the table, from the fail panel's sentence: its last word
/// ("You drove into the water" is "water"), or "wrong way".
std::string failWord(const std::string& sentence);

/// One level's first tries: how many finished and where the others failed.
class FirstTries {
  public:
    void finished() { ++tries_; }
    void failed(const std::string& word, Vec2 at);
    int tries() const;
    /// "day level 1 scheme 0: 9 of 10 at the first try (fails: water at x=412,y=-80 once)".
    std::string line(const std::string& mode, int level, int scheme) const;

  private:
    int tries_ = 0;                                   ///< the finished ones
    std::vector<std::pair<std::string, int>> fails_;  ///< "water at x=412,y=-80", in order met
};

/// The person at the wheel: one seeded start at a time.
class HumanDriver {
  public:
    virtual ~HumanDriver() = default;
    /// One frame of driving; true when the truck moved.
    virtual bool drive() = 0;
    /// A new start: forget what was seen and held.
    virtual void restart(std::uint64_t seed) = 0;
    /// Where the truck was last seen while driving.
    virtual std::optional<Vec2> lastSeen() const = 0;
    static std::unique_ptr<HumanDriver> forMode(const ModeRow& mode, BotScreen& screen,
                                                ControlActuator& controls, int scheme);
};

/// The common part of the road and parking drivers: eyes, delay, hands.
class HumanBody : public HumanDriver {
  public:
    HumanBody(BotScreen& screen, ControlActuator& controls, int scheme);
    bool drive() final;
    void restart(std::uint64_t seed) override;
    std::optional<Vec2> lastSeen() const override { return lastSeen_; }

    /// The person's delay for this start, frames.
    int delayFrames() const { return delay_; }

  protected:
    /// What the person wants of the controls from one look.
    virtual HumanWish decide(const Sight& sight) = 0;
    BotScreen& screen_;

  private:
    ControlActuator& controls_;
    const int scheme_;
    HumanEyes eyes_;
    HumanDice dice_{1};
    HumanHands hands_;
    Reaction<HumanWish> reaction_;
    int delay_ = 15;
    long frame_ = 0;
    std::optional<Vec2> lastSeen_;
    std::optional<Vec2> movedFrom_;
};

/// Follows the road in view: steers for a point some metres on along it, slows where the
/// road bends in view and where less of it shows ahead, and waits for a car in a crossing in
/// view. With no road in view it drives the way the objective arrow points. In the city, where
/// no road is drawn but streets, it keeps to the middle of the street it is on, drives it the
/// way the arrow points, and turns where the arrow stands over a corner into the street it
/// points along (turning round where the arrow points back).
class HumanRoadDriver final : public HumanBody {
  public:
    using HumanBody::HumanBody;
    void restart(std::uint64_t seed) override;

  protected:
    HumanWish decide(const Sight& sight) override;

  private:
    HumanWish onStreets(const Sight& sight);
    /// A wait short of a car in a crossing ahead: the throttle to keep, or `throttle`.
    static float waitForCars(const Sight& sight, float throttle);

    std::optional<float> along_;  ///< how far along the road the truck was last seen
    /// The street the truck was on at the last look (its middle line), in the city.
    std::optional<Sight::Street> street_;
};

/// Drives the way the arrow points until the marked bay is in view, then lines up with it,
/// nose first or backing into a dock, and stops inside it.
class HumanParkingDriver final : public HumanBody {
  public:
    HumanParkingDriver(const ModeRow& mode, BotScreen& screen, ControlActuator& controls, int scheme)
        : HumanBody(screen, controls, scheme), mode_(mode) {}
    void restart(std::uint64_t seed) override;

  protected:
    HumanWish decide(const Sight& sight) override;

  private:
    struct Leg {
        Vec2 from, to;
        bool reverse = false;
        bool last = false;
    };
    const GameObject* bay() const;
    const ModeRow& mode_;
    std::vector<Leg> legs_;
    std::size_t leg_ = 0;
};

}  // namespace hr::app
