#pragma once
// Weather over the view: falling snow or slanting rain, drawn over the world and under the
// interface while its object is active in the scene (hiding the object stops it the same
// frame). The field is a fixed set of particles laid out from the game time alone, so
// it costs no per-frame step, freezes while the time scale is 0 and draws the same picture
// every run. The device layer draws what layout() gives.
//
// The field moves with the ground as the camera moves (parallax 1: it drifts past as the
// road does), and falls across the screen on top of that.
//
// Scene fields: kind ("snow" or "rain"), count (particles over a full view), speed (canvas
// pixels a second), slant (degrees from straight down, positive leaning right), size (a
// flake's width or a drop's length, pixels), color, parallax.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Particles : public Component {
  public:
    struct Particle {
        Vec2 at;     ///< canvas pixels
        Vec2 along;  ///< unit direction of travel on the canvas (y down)
        float size;  ///< pixels: a flake's width or a streak's length
        int layer;   ///< 0 far (faint, slow) .. kLayers - 1 near
    };
    static constexpr int kLayers = 3;
    static constexpr int kMaxCount = 2000;

    std::string kind = "snow";
    int count = 220;
    float speed = 60.0f;
    float slant = 0.0f;
    float size = 4.0f;
    Color color{255, 255, 255, 220};
    float parallax = 1.0f;

    bool isRain() const { return kind == "rain"; }

    /// The particles at `time` seconds on a view `width` x `height` pixels whose ground has
    /// moved by `ground` pixels (where a world point at the origin now sits, relative to the
    /// middle of the view). Fills `out` (cleared first) with positions inside the view.
    void layout(double time, Vec2 ground, float width, float height, std::vector<Particle>& out) const;

    std::string validate() const override;
};

}  // namespace hr
