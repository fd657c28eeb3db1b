#pragma once
// Chooses the control scheme of the on-screen driving controls: 0 buttons, 1 tilt,
// 2 steering wheel. The scheme is the kit's, kept for the whole process (default 0), so a
// choice made in the menu holds in every mission. The selector shows the ControlScheme
// groups of the current scheme and hides the others, when its scene starts and whenever
// the scheme changes.
//
// Scene fields: none. Operation: setScheme(int), for buttons.

#include "platform/engine/component.h"

namespace hr {

class ControlSelector : public Component {
  public:
    /// The current scheme of the process.
    static int scheme();
    /// Makes `scheme` current (traced as "scheme"); a value other than 0, 1 or 2 is
    /// refused with a warning and changes nothing.
    void setScheme(int scheme);
    /// Shows the current scheme's groups and hides the others.
    void applyScheme();
    void start() override;
    /// For tests: back to the default without a selector.
    static void resetForTests();
};

}  // namespace hr
