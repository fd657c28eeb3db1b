#pragma once
// Caption: a cut-scene text that goes away when its scene is over. Once shown it hides its
// own object after `seconds` of scaled game time, or as soon as one of `endsWith` is shown
// (the next scene's fade or panel), whichever comes first. Shown again, it starts afresh.
//
// Scene fields: seconds (0: only endsWith hides it), endsWith (objects).

#include <vector>

#include "platform/engine/behaviour.h"

namespace hr {

class Caption : public Behaviour {
  public:
    float seconds = 3.0f;
    ObjectTable endsWith;

    void start() override;
    void update() override;
    void onActiveInSceneChanged(bool active) override;
    std::string validate() const override;

  private:
    double shownAt_ = -1.0;  ///< game time of the last show; below 0 before any
};

}  // namespace hr
