#pragma once
// A minimap: a UI rect that shows the world from above. The device layer draws the level
// from a picture of its shapes made once (and again when the shown level changes), scaled
// into the rect over the element's own Image as background, then the truck and the mark.

#include <optional>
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

    /// A spot to mark on the map (the next stop), world metres; none by default.
    const std::optional<Vec2>& mark() const { return mark_; }
    void setMark(std::optional<Vec2> world) { mark_ = world; }

    std::string validate() const override;

  private:
    std::optional<Vec2> mark_;
};

}  // namespace hr
