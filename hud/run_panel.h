#pragma once
// RunPanel: the run on the complete (or PARKED) panel, counted up when the panel opens. The
// cash lines count from 0 to their figures, then each earned star lands (a pop of its image and
// a chime), one after the other, then "New best" shows with its own sound when the run beat a
// best. Stars not earned stay grey; each star's test is written beside it. The count runs in
// real time: the panel stands over a frozen game (time scale 0). Sounds go through the scene's
// AudioSources, so the sound setting (the listener's volume) holds for them as for any other.
//
// Scene fields: stars (three star images), tests (three Texts, each star's test), time (Text:
// the run's time and the best), coins, cargo, pay (Texts of the cash by its source; each may be
// left out where a mode has no such cash), newBest (object, saved hidden), starSound, bestSound
// (AudioSources), countSeconds, starSeconds.

#include <optional>
#include <string>
#include <vector>

#include "missions/run_rating.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace hr {

class AudioSource;
class Text;

/// What a finished run was, as the panel shows it.
struct RunSummary {
    RatingRule rule = RatingRule::Coins;
    double parSeconds = 0.0;
    RunRating rating;
    double seconds = 0.0;
    /// The best time after this run, seconds; nothing when none is kept.
    std::optional<double> bestSeconds;
    bool newBest = false;
    int coinsTaken = 0;
    int coinsShown = 0;
    /// Cash the coins paid, and what a coin of the cargo pays (0: no cargo chosen).
    int coinCash = 0;
    int coinValue = 0;
    /// The cargo's name ("goods"), empty when no coins were shown.
    std::string cargo;
    /// Cash paid for the delivery itself.
    int pay = 0;
};

class RunPanel : public Behaviour {
  public:
    std::vector<GameObject*> stars;
    std::vector<Text*> tests;
    Text* time = nullptr;
    Text* coins = nullptr;
    Text* cargo = nullptr;
    Text* pay = nullptr;
    GameObject* newBest = nullptr;
    AudioSource* starSound = nullptr;
    AudioSource* bestSound = nullptr;
    /// How long the cash lines count up, real seconds.
    float countSeconds = 0.6f;
    /// Between two stars landing, real seconds.
    float starSeconds = 0.35f;
    Color earnedColor{255, 196, 36, 255};
    Color missedColor{120, 128, 140, 200};

    /// Fills the panel for `run` and starts the count.
    void present(const RunSummary& run);
    void update() override;
    std::string validate() const override;

    /// Real seconds since present(); negative before.
    double age() const { return age_; }
    /// Stars landed so far.
    int landed() const { return landed_; }

  private:
    void showCash(double share);
    void land(int star);
    void popStars();

    RunSummary run_;
    double age_ = -1.0;
    int landed_ = 0;
    bool bestShown_ = false;
    std::vector<double> landedAt_;
    std::vector<Vec2> baseSizes_;
};

}  // namespace hr
