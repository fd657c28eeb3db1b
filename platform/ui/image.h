#pragma once
// A UI panel or picture: a filled rect with optional rounded corners and outline. By default
// it catches taps, so a panel keeps taps from the buttons under it.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Image : public Component {
  public:
    Color color{255, 255, 255, 255};
    float radius = 0.0f;  ///< corner radius, canvas pixels
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.0f;
    /// A built-in picture drawn inside the rect: "lock", "coin", "truck", "driver", "police",
    /// "arrow-left", "arrow-right", "pause", "horn", "wheel", "pedal", "tilt", "sound-on",
    /// "sound-off", "star", "map", "tick", "pointer" (an arrow head turned with the object's
    /// rotation) or "" for none.
    std::string icon;
    Color iconColor{255, 255, 255, 255};
    /// Taps on this image stop here (true for panels; false for decorations).
    bool raycastTarget = true;
};

}  // namespace hr
