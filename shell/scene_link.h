#pragma once
// SceneLink: a button target that loads one scene, for screens that need a way somewhere no
// screen operation goes (the mode selection's parking button loads "ParkingLevel").

#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class SceneLink : public Behaviour {
  public:
    /// The scene that open loads, by its name in scenes/build.yaml.
    std::string scene;

    /// Loads `scene` at once (an unknown scene logs an error and the screen stays).
    void open();
    /// The name buttons bind `open` by.
    static constexpr const char* kOpenOp = "open";

    /// Refuses an empty scene name when the scene is loaded.
    std::string validate() const override;
};

}  // namespace hr
