#pragma once
// DestinationCaption: a caption that names the shown level's destination. Each time its
// object is shown it sets its Text `line` to `text` with "{destination}" filled in from
// `destinations` (DestinationName), so the arrival's caption reads "The driver reports the
// cargo at the barn" where the level delivers to a barn. Who shows and hides the caption, and
// when, is its scene's affair.
//
// Scene fields: line (a Text), text, destinations (per level, the objects carrying the
// DestinationName; the first shown one counts).

#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class Text;

class DestinationCaption : public Behaviour {
  public:
    Ref<Text> line;
    std::string text;
    ObjectTable destinations;

    void onActiveInSceneChanged(bool active) override;
    std::string validate() const override;
};

}  // namespace hr
