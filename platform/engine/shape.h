#pragma once
// What a world object looks like: a filled shape with an outline, drawn in the order of the
// object's z. The engine only holds it; the device layer draws it through the active camera.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Shape : public Component {
  public:
    /// "rect" (size, centred on the object), "circle" (radius), "polygon" (points, local
    /// metres) or "polyline" (points joined by a band `width` metres wide: roads).
    std::string kind = "rect";
    Vec2 size{1.0f, 1.0f};
    float radius = 0.5f;
    std::vector<Vec2> points;
    float width = 1.0f;
    Color color{200, 200, 200, 255};
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.0f;  ///< metres; 0 draws no outline
    std::string label;          ///< a short word drawn on the shape ("GOAL", "LOAD")
};

}  // namespace hr
