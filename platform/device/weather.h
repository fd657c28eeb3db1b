#pragma once
// Draws the weather (Particles components on active objects) over the world view: flakes
// as small diamonds, rain as thin streaks, one batch of triangles per depth layer.

#include <vector>

#include "platform/device/painter.h"
#include "platform/device/world_view.h"

namespace hr {
class Engine;
}

namespace hr::device {

class WeatherPainter {
  public:
    /// Draws every active weather field of the scene over `view`.
    void draw(Painter& painter, const Engine& engine, const WorldView& view);

  private:
    std::vector<Vec2> corners_[3];
};

}  // namespace hr::device
