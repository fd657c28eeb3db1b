#pragma once
// LevelEarnings: the cash earned on this attempt at the level, for the complete panel. It
// takes "TotalCash" when the mission scene starts (a retry or a next level starts afresh) and
// keeps `text` reading `prefix` followed by what has been earned since.
//
// Scene fields: text (a Text of the complete panel), prefix (default "Cash earned: +").

#include <cstdint>
#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class Text;

class LevelEarnings : public Behaviour {
  public:
    Ref<Text> text;
    std::string prefix = "Cash earned: +";

    void start() override;
    void update() override;

    /// Cash earned since the scene started (never below 0).
    int earned() const;

  private:
    int atStart_ = 0;
    int shown_ = -1;            ///< the figure the text shows; -1 before the first
    std::uint64_t readAt_ = 0;  ///< the store revision `shown_` was read at (0: never)
};

}  // namespace hr
