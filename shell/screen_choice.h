#pragma once
// ScreenChoice: one of the settings panel's window / full screen buttons. Its `choose`
// switches the window to full screen (`fullScreen` 1) or back to a window (0) and keeps the
// choice in the saved progress, under a key of our own that no other key of the game shares;
// the next start opens the window that way. It shows `mark` while the window is as this
// button would make it, whichever way it got so.
//
// Scene fields: fullScreen (0 or 1), mark. Operation: choose.

#include <string_view>

#include "platform/engine/behaviour.h"

namespace hr {

/// The saved choice: 1 full screen, anything else a window.
inline constexpr std::string_view kFullScreenKey = "FullScreen";

class ScreenChoice : public Behaviour {
  public:
    int fullScreen = 0;
    ObjectRef mark;

    void choose();

    void start() override { update(); }
    void update() override;
    std::string validate() const override;
};

}  // namespace hr
