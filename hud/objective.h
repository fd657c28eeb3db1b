#pragma once
// Objective: what the player is to do next, and where. The stops of the road are zone tags in
// road order, each with its line ("Load" with "Drive to the loading bay"); the next stop is
// the first tag that has a zone in the scene and shown, so the line and the arrow follow the
// road as the phases show its stretches and the router removes the zones it has passed. Among
// several zones of that tag the one first along the shown route (else the nearest) is next.
//
// Scene fields: tags and texts (one text per tag), line (the Text of the objective line; its
// object is hidden while no stop is shown), arrow (a UI object moved towards the screen edge
// and turned towards the stop, or set over the stop when it is on screen; hidden with the line),
// minimap (marked with the stop), hideWhile (objects: while any is shown on the canvas, line and
// arrow are hidden, as under a panel, a fade or the police post's bubble; one parked off the
// canvas hides nothing), avoid (the HUD's buttons: the arrow is kept out of a shown one's rect),
// streets (per level, the object whose rect shapes are the level's streets: while one is shown
// the arrow follows the way along them, StreetPlan, instead of the straight line to the stop),
// destinations (per level, the objects carrying the level's DestinationName: a text holding
// "{destination}" names the first shown one's, "Deliver to the {destination}"; such a text needs
// destinations, which the scene check holds).
//
// Along streets the arrow rides the ring the way the truck is to drive now (along its street,
// or back along it), and once the next turn is near or on screen it stands over the corner
// pointing into the street to take; a truck that leaves the way gets a way planned afresh from
// where it is. The arrow never covers the truck.

#include <cstdint>
#include <string>
#include <vector>

#include "hud/street_plan.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace hr {

class Minimap;
class Text;

class Objective : public Behaviour {
  public:
    std::vector<std::string> tags;
    std::vector<std::string> texts;
    Ref<Text> line;
    ObjectRef arrow;
    Ref<Minimap> minimap;
    ObjectTable hideWhile;
    ObjectTable avoid;
    ObjectTable streets;
    ObjectTable destinations;

    /// The next stop as the scene stands now, or nullptr when no stop is shown.
    GameObject* nextStop() const;
    /// The index in `tags` of `stop`'s tag, or -1.
    int rowOf(const GameObject& stop) const;

    void update() override;
    std::string validate() const override;

  private:
    void setShown(GameObject* object, bool shown);
    void pointArrow(const GameObject& stop);
    /// The plan of the first shown entry of `streets`, made once per streets object; nullptr
    /// when none is shown.
    StreetPlan* shownStreets();
    /// The shown stops of the first row that has any, in scene order.
    std::vector<GameObject*> findCandidates() const;

    // What nextStop found, kept while the tree (and the tags) stay as they were; and the
    // choice among several, kept while the stops, the road and (without a road) the truck
    // stay where they were.
    mutable std::uint64_t candidatesAt_ = 0;
    mutable std::vector<std::string> candidatesFor_;
    mutable std::vector<GameObject*> candidates_;
    mutable bool chosen_ = false;
    mutable GameObject* choice_ = nullptr;
    mutable std::vector<Vec2> choiceStops_;
    mutable const void* choiceRoute_ = nullptr;
    mutable std::vector<Vec2> choicePoints_;
    mutable const GameObject* choiceTruck_ = nullptr;
    mutable Vec2 choiceTruckAt_;

    // The rects of `avoid`'s shown entries (null: hidden or without a rect), as last read.
    std::vector<const RectTransform*> avoidRects_;
    std::vector<Rect> avoidCanvas_;

    const GameObject* planFor_ = nullptr;
    StreetPlan plan_;
    int planEdge_ = -1;
};

}  // namespace hr
