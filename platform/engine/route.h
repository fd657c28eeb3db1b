#pragma once
// A level's road as a line of points in world metres, start to finish: the way a player is
// meant to drive it. The minimap draws it and the autoplay bot follows it.
//
// Scene fields: points ([[x, y], ...]), width (metres of road).

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Route : public Component {
  public:
    std::vector<Vec2> points;
    float width = 10.0f;

    /// Length along the line, metres.
    float length() const;
    /// The point `distance` metres along the line (clamped to its ends).
    Vec2 pointAt(float distance) const;
    /// How far along the line the point nearest to `p` lies, searching only from `from` to
    /// `from + window` metres (so that a road that passes near itself is not confused).
    float progressOf(Vec2 p, float from = 0.0f, float window = 80.0f) const;
    std::string validate() const override;
};

}  // namespace hr
