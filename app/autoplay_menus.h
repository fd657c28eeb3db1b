#pragma once
// The bot's way through the menus to its mode's levels. From any screen but the mode's own it
// taps the mode's button when the screen has one (its row's mode selection operation, or a
// scene link to its level screen); otherwise the way on: "ExitNo" (stay in the game when the
// exit question is up), "ok" (a garage's notice), "play". On the mode's level screen it picks
// a level by its button's binding.

#include "app/autoplay_screen.h"
#include "shell/modes.h"

namespace hr::app {

class MenuNavigator {
  public:
    MenuNavigator(const ModeRow& mode, BotScreen& screen) : mode_(mode), screen_(screen) {}

    /// Taps the mode's button or the way on; false when the screen has neither.
    bool goOn();
    /// On the mode's level screen: taps the button of `level`; false when it is not shown.
    bool pickLevel(int level);

  private:
    /// The shown button that leads to the mode's level screen, or nullptr.
    Button* modeButton() const;

    const ModeRow& mode_;
    BotScreen& screen_;
};

}  // namespace hr::app
