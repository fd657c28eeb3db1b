#pragma once
// The icons that images and controls show, by name ("pointer", "tick", "lock", "coin",
// "truck", ...): each a drawing of its own in a table. Icons are drawn in a square of 80% of
// the rect's shorter side, centred.

#include <string_view>

#include "platform/device/painter.h"

namespace hr::device {

/// Draws the icon `name` in `rect`. `turn` (degrees, counter-clockwise) turns the icons that
/// point somewhere ("pointer"); `across` squeezes an icon on a turning stand across
/// (negative: seen from behind). False, drawing nothing, when no icon has that name.
bool drawIcon(Painter& painter, std::string_view name, const Rect& rect, Color color, float turn = 0.0f,
              float across = 1.0f);

}  // namespace hr::device
