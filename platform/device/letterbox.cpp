/*
 * Computes the centred fit of the canvas and maps window points back through it.
 */
#include "platform/device/letterbox.h"

#include <algorithm>

namespace hr::device {

Letterbox Letterbox::fit(int width, int height) {
    Letterbox box;
    // An empty output keeps scale 1, so toCanvas never divides by zero.
    if (width <= 0 || height <= 0) return box;
    // For 1920x1200 the ratios are 1.5 and 1.67; the smaller wins, leaving bars of 60 pixels above
    // and below.
    box.scale =
        std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight);
    box.offsetX = (static_cast<float>(width) - kCanvasWidth * box.scale) * 0.5f;
    box.offsetY = (static_cast<float>(height) - kCanvasHeight * box.scale) * 0.5f;
    return box;
}

Vec2 windowToCanvas(Vec2 windowPoint, int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    const float pixelsX =
        windowWidth > 0 ? static_cast<float>(outputWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float pixelsY =
        windowHeight > 0 ? static_cast<float>(outputHeight) / static_cast<float>(windowHeight) : 1.0f;
    // Window units become output pixels first, because the fit is measured in those.
    return Letterbox::fit(outputWidth, outputHeight)
        .toCanvas({windowPoint.x * pixelsX, windowPoint.y * pixelsY});
}

}  // namespace hr::device
