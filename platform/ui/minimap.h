#pragma once
// A minimap: a UI rect that shows the world from above. The device layer draws every world
// shape scaled into the rect (under the element's own Image, if it has one, as background).

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Minimap : public Component {
  public:
    /// World point at the middle of the map, metres (used when not following the truck).
    Vec2 centre;
    /// Metres of world across the map's width.
    float metresAcross = 200.0f;
    /// Keep the truck (the active object tagged followTag) in the middle.
    bool followTruck = true;
    /// The tag of the truck the map follows and marks.
    std::string followTag = "Player";

    std::string validate() const override;
};

}  // namespace hr
