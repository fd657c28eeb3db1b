#pragma once
// A minimap: a UI rect that shows the world from above. The device layer draws the level
// from a picture of its shapes made once (and again when the shown level changes), scaled
// into the rect over the element's own Image as background, then the truck and the mark.
// The game names what the map follows and what of the tagged world stays in its picture.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class GameObject;

class Minimap : public Component {
  public:
    /// World point at the middle of the map, metres (used when not following the truck).
    Vec2 centre;
    /// Metres of world across the map's width.
    float metresAcross = 200.0f;
    /// Keep the truck (the active object tagged followTag) in the middle.
    bool followTruck = true;
    /// The tag of the truck the map follows and marks; none when empty. The truck and all
    /// under it (its load) are left out of the picture.
    std::string followTag;
    /// Tags whose objects lie still through play and stay in the picture (zones that are
    /// always there). Every other tagged object comes and goes as play runs (coins, stops)
    /// and is left out; untagged ones stay.
    std::vector<std::string> lastingTags;

    /// True for what the picture leaves out: the followed truck and what it carries, and
    /// tagged objects whose tag is not a lasting one.
    bool changesDuringPlay(const GameObject& object) const;

    /// A spot to mark on the map (the next stop), world metres; none by default.
    const std::optional<Vec2>& mark() const { return mark_; }
    void setMark(std::optional<Vec2> world) { mark_ = world; }

    std::string validate() const override;

  private:
    std::optional<Vec2> mark_;
};

}  // namespace hr
