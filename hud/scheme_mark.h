#pragma once
// SchemeMark: marks a control scheme button while its scheme is the one in use. It shows
// `mark` while the driving kit's scheme (0 buttons, 1 tilt, 2 steering wheel) equals `scheme`
// and hides it otherwise, following the menu's and the mission's scheme buttons as they act.
//
// Scene fields: scheme, mark (the marking object, a frame or a badge).

#include "platform/engine/behaviour.h"

namespace hr {

class SchemeMark : public Behaviour {
  public:
    int scheme = 0;
    ObjectRef mark;

    void start() override { update(); }
    void update() override;
    std::string validate() const override;
};

}  // namespace hr
