#pragma once
// QualityMark: marks the quality button last chosen. The quality buttons change nothing in
// how the game draws; the choice is kept by the engine for as long as it runs (High until one
// is chosen), so the settings show what the player picked, and two engines in one process keep
// a choice each. Each quality button carries one QualityMark and binds
// its `choose` after the menu's own operation.
//
// Scene fields: quality (0 low, 1 medium, 2 high), mark (the marking object).

#include "platform/engine/behaviour.h"

namespace hr {

class QualityMark : public Behaviour {
  public:
    int quality = 2;
    ObjectRef mark;

    /// The quality chosen last in `engine` (2, high, before any choice).
    static int chosen(Engine& engine);
    /// Makes this button's quality the chosen one.
    void choose();

    void start() override { update(); }
    void update() override;
    std::string validate() const override;
};

}  // namespace hr
