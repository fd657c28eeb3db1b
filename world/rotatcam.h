#pragma once
// A turntable the player turns by dragging, which spins on by itself while left alone (the
// garages' show stands). Every frame, with the primary pointer in screen pixels (x to the
// right, y upward; the 1280x720 canvas):
//   - the frame the pointer goes down, `mouseReference` takes its position;
//   - while it is held, the object turns about its own y axis by -(dx + dy) x `sensitivity`
//     degrees, (dx, dy) being the pointer's movement since the last frame: moving right or
//     up turns it one way, left or down the other, and a drag along the diagonal from top
//     left to bottom right turns nothing;
//   - otherwise it turns by `sensitivity` degrees a frame, frame time or not (it idles on
//     while play is frozen, at the frame rate).

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace hr {

class Rotatcam : public Behaviour {
  public:
    /// Degrees per pixel of drag, and degrees per frame of the idle turn.
    float sensitivity = 0.0f;
    /// The pointer's position at the previous frame of a drag, pixels.
    Vec3 mouseReference;
    /// The pointer's movement since mouseReference, pixels.
    Vec3 mouseOffset;
    /// The turn of a drag frame; only its y changes.
    Vec3 rotation;

    void start() override;
    void update() override;
};

}  // namespace hr
