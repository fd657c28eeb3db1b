#pragma once
// How the 1280x720 canvas sits in the window: scaled to fit, centred, with bars on the two
// sides that are left over. The renderer draws in output pixels through this transform, so
// that text and lines are drawn at the window's own resolution and stay crisp at any size;
// window events are mapped back to canvas pixels through the same numbers.
//
// SDL_RenderSetLogicalSize does the same fit, but it also rewrites mouse and finger events
// behind our back (mouse positions rounded to whole canvas pixels) and scales glyph textures;
// owning the transform keeps drawing and input on one rule that the tests can check.

#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace hr::device {

struct Letterbox {
    /// Output pixels per canvas pixel.
    float scale = 1.0f;
    /// Top-left corner of the canvas in output pixels.
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    /// The fit of the canvas into an output of `width` x `height` pixels.
    static Letterbox fit(int width, int height);

    Vec2 toOutput(Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + canvas.y * scale}; }
    Vec2 toCanvas(Vec2 output) const { return {(output.x - offsetX) / scale, (output.y - offsetY) / scale}; }
    float toOutput(float canvasLength) const { return canvasLength * scale; }
};

/// A window event position (window coordinates, which differ from output pixels on high-DPI
/// screens) to canvas pixels. Points on the bars map outside 0..1280 x 0..720.
Vec2 windowToCanvas(Vec2 windowPoint, int windowWidth, int windowHeight, int outputWidth, int outputHeight);

}  // namespace hr::device
