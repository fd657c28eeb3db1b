#pragma once
// Scenery seen only from afar, such as the cloud layer: its shapes (the object's and every
// descendant's) fade out as the camera in use comes close. A close-up camera that shows a
// small part of the world (the cut-scenes') would otherwise show a cloud as a flat grey
// blob across the road.
//
// Every frame each shape's colours are drawn at `zoomFadeShare` of the alpha they had when
// the layer started: their own alpha while the camera shows `fullAt` metres of height or
// more, none at `goneAt` metres or fewer, and in proportion in between. With no camera in
// use the layer keeps its own alpha.

#include <cstdint>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace hr {

class Shape;

/// The share (0 to 1) of its own alpha a fading layer keeps when the camera shows
/// `viewSize` metres of height.
float zoomFadeShare(float viewSize, float goneAt, float fullAt);

class ZoomFade : public Behaviour {
  public:
    /// View sizes in metres: at or below `goneAt` the layer is invisible, at or above
    /// `fullAt` it has its own alpha. goneAt < fullAt.
    float goneAt = 0.0f;
    float fullAt = 0.0f;

    void start() override;
    void update() override;
    /// Names a negative `goneAt` or a `fullAt` not above it.
    std::string validate() const override;

  private:
    struct Faded {
        Shape* shape;
        Color color;
        Color color2;
        Color outline;
        Color fadedColor;  ///< the three at the share last worked out
        Color fadedColor2;
        Color fadedOutline;
    };
    void collect(GameObject& object);
    std::vector<Faded> shapes_;
    std::uint32_t fadedFor_ = 0;  ///< the bits of the share the faded colours were worked out at
    bool fadedKept_ = false;
};

}  // namespace hr
