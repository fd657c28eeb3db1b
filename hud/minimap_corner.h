#pragma once
// MinimapCorner: keeps the minimap off the road. It sits on the minimap's object, which is
// drawn at its own rect or at the rect of `spare` (another corner); when the shown road runs
// under the spot the map is at and not under the other, the map moves there, and then stays
// put for `holdSeconds` so that a winding road does not make it jump about. A place tagged
// with one of `keepClear` (the loading bay, a checkpoint's booth) under a spot counts as the
// road does.
//
// Scene fields: spare (a UI object whose rect is the other spot; it draws nothing itself),
// holdSeconds (scaled game time), keepClear (zone tags).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/ui/rect_transform.h"

namespace hr {

class BoxCollider;
class Camera;
class Route;

class MinimapCorner : public Behaviour {
  public:
    ObjectRef spare;
    float holdSeconds = 1.5f;
    std::vector<std::string> keepClear;

    /// True while the map stands at the spare spot.
    bool atSpare() const { return atSpare_; }

    void update() override;
    std::string validate() const override;

  private:
    /// True when the road or a kept-clear place lies under `rect`.
    bool blocked(const Route& route, const Camera& camera, const Rect& rect) const;

    /// A place carrying one of `keepClear`'s tags and shown in the scene, with the parts of
    /// it that say how far it reaches.
    struct Place {
        const GameObject* object;
        const BoxCollider* box;  ///< null: none
        bool hasRect;
    };
    /// The kept-clear places, tag by tag in the order of the engine's index; looked for again
    /// only when the tree changed (a retag, an object added, gone, shown or hidden, a
    /// component attached) or `keepClear` did.
    const std::vector<Place>& keptClearPlaces() const;

    bool atSpare_ = false;
    double movedAt_ = -1e9;
    mutable std::vector<Place> places_;
    mutable std::vector<std::string> placesFor_;
    mutable std::uint64_t placesAt_ = 0;
};

}  // namespace hr
