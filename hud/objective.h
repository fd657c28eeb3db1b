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
// minimap (marked with the stop), hideWhile (objects: while any is shown, line and arrow are
// hidden, as under a panel or a fade).

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace hr {

class Minimap;
class Text;

class Objective : public Behaviour {
  public:
    std::vector<std::string> tags;
    std::vector<std::string> texts;
    Text* line = nullptr;
    GameObject* arrow = nullptr;
    Minimap* minimap = nullptr;
    std::vector<GameObject*> hideWhile;

    /// The next stop as the scene stands now, or nullptr when no stop is shown.
    GameObject* nextStop() const;
    /// The index in `tags` of `stop`'s tag, or -1.
    int rowOf(const GameObject& stop) const;

    void update() override;
    std::string validate() const override;

  private:
    void setShown(GameObject* object, bool shown);
    void pointArrow(const GameObject& stop);
};

}  // namespace hr
