/*
 * Outlines the focused button on the renderer: takes its canvas rect, maps the corners to output
 * pixels through the letterbox, and draws nested rectangles outwards from a small gap.
 */
#include "platform/device/focus_ring.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/device/letterbox.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"

namespace hr::device {

void drawFocusRing(SDL_Renderer* renderer, const Engine& engine, int outputWidth, int outputHeight) {
    const UiModule* ui = engine.findModule<UiModule>();
    const Button* focused = ui != nullptr ? ui->focused() : nullptr;
    if (focused == nullptr) return;
    const Rect r = focused->gameObject().getComponent<RectTransform>()->canvasRect();
    const Letterbox box = Letterbox::fit(outputWidth, outputHeight);
    const float gap = box.toOutput(3.0f);
    const Vec2 topLeft = box.toOutput(Vec2{r.x, r.y});
    const Vec2 bottomRight = box.toOutput(Vec2{r.x + r.w, r.y + r.h});
    // At least one pixel, so that the ring does not vanish on a tiny output where the scaled width
    // rounds to 0.
    const int width = std::max(1, static_cast<int>(std::lround(box.toOutput(kFocusRingCanvasWidth))));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, kFocusRingRgb[0], kFocusRingRgb[1], kFocusRingRgb[2], 255);
    for (int i = 0; i < width; ++i) {
        // Each pass moves the corner out by i and adds 2 * i to the size, which keeps the
        // rectangles concentric: i = 2 shifts by 2 and widens by 4.
        const SDL_Rect ring{static_cast<int>(std::lround(topLeft.x - gap)) - i,
                            static_cast<int>(std::lround(topLeft.y - gap)) - i,
                            static_cast<int>(std::lround(bottomRight.x - topLeft.x + 2 * gap)) + 2 * i,
                            static_cast<int>(std::lround(bottomRight.y - topLeft.y + 2 * gap)) + 2 * i};
        SDL_RenderDrawRect(renderer, &ring);
    }
}

}  // namespace hr::device
