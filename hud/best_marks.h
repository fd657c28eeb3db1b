#pragma once
// The bests where the player chooses what to play (missions/level_bests.h keeps them):
//
//   LevelBests  on a level card: its stars (three star images, gold for each star earned,
//               grey for the rest) and its best time ("Best 41.2 s"; "No best yet" before a
//               first finish), read when the screen starts
//   ModeStars   on a mode card: the stars earned over the mode's levels of the stars possible
//               ("7 / 15")
//
// Neither changes what the screens do with their buttons.
//
// Scene fields: LevelBests {key, stars, time, earnedColor, missedColor};
// ModeStars {family, levels, text}.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace hr {

class Text;

class LevelBests : public Behaviour {
  public:
    /// The level's key ("DayLevel0", "ParkingLevel1").
    std::string key;
    std::vector<GameObject*> stars;
    Text* time = nullptr;
    Color earnedColor{255, 196, 36, 255};
    Color missedColor{90, 104, 120, 160};

    void start() override;
    std::string validate() const override;
};

class ModeStars : public Behaviour {
  public:
    /// The family of the mode's level keys ("DayLevel", "ParkingLevel").
    std::string family;
    /// How many levels the mode has.
    int levels = 0;
    Text* text = nullptr;

    void start() override;
    std::string validate() const override;
};

}  // namespace hr
