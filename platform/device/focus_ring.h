#pragma once
// The keyboard and controller focus, drawn: a ring around the focused button (UiModule), over
// the frame, so that a menu used without a mouse shows where Enter goes.

struct SDL_Renderer;

namespace hr {
class Engine;
}

namespace hr::device {

/// The ring's colour and its width in canvas pixels, a little outside the button's rect.
inline constexpr unsigned char kFocusRingRgb[3] = {255, 214, 10};
inline constexpr float kFocusRingCanvasWidth = 5.0f;

/// Draws the ring around the focused button of `engine`, if any, on an output of
/// `outputWidth` x `outputHeight` pixels holding the letterboxed canvas.
void drawFocusRing(SDL_Renderer* renderer, const Engine& engine, int outputWidth, int outputHeight);

}  // namespace hr::device
