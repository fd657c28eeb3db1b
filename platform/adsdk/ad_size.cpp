/*
 * Works out how large a banner is and where it lies on the screen, without keeping any state. An
 * AdSize is made by one of its factories, which replace bad input with zero sizes and a warning. A
 * smart size stays 0x0 until resolvedFor picks its fixed size for a screen, and bannerRect does
 * that before it places the banner.
 */
#include "platform/adsdk/ad_size.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/network.h"
#include "platform/engine/log.h"

namespace hr::adsdk {

Orientation orientationOf(ScreenSize screen) {
    return screen.width > screen.height ? Orientation::Landscape : Orientation::Portrait;
}

std::string_view positionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
    }
    // Reached only by a value outside the enum; bannerRect falls back to the top in the same way.
    return "top";
}

AdSize AdSize::custom(int widthDp, int heightDp) {
    if (widthDp < 0 || heightDp < 0) {
        log::warning("ad SDK: refused ad size " + std::to_string(widthDp) + "x" + std::to_string(heightDp) +
                     "; using 0 for the negative side");
    }
    return AdSize(Type::Fixed, std::max(widthDp, 0), std::max(heightDp, 0));
}

AdSize AdSize::anchoredAdaptive(int widthDp, Orientation orientation) {
    if (widthDp < 1) {
        log::warning("ad SDK: anchored adaptive banner width " + std::to_string(widthDp) +
                     " is below 1 dp; the banner draws nothing");
        return AdSize(Type::AnchoredAdaptive, 0, 0, orientation);
    }
    const double share = orientation == Orientation::Portrait ? 0.15 : 0.07;
    // Rounded first, then clamped: 1280 in landscape gives 89.6, so 90; 400 in portrait gives 60;
    // 320 in portrait gives 48, which is raised to 50.
    const int height = std::clamp(static_cast<int>(std::lround(widthDp * share)), 50, 90);
    return AdSize(Type::AnchoredAdaptive, widthDp, height, orientation);
}

AdSize AdSize::currentOrientationAnchoredAdaptive(int widthDp, const Network& net) {
    return anchoredAdaptive(widthDp, orientationOf(net.screenSize()));
}

AdSize AdSize::resolvedFor(ScreenSize screen) const {
    if (type_ != Type::Smart) return *this;
    if (screen.height <= 400) return AdSize(Type::Fixed, 320, 50);
    // Both limits are inclusive, so the default 720 dp screen gets 468x60, not 728x90.
    if (screen.height <= 720) return AdSize(Type::Fixed, 468, 60);
    return AdSize(Type::Fixed, 728, 90);
}

std::string AdSize::describe() const {
    const std::string dims = std::to_string(width_) + "x" + std::to_string(height_);
    switch (type_) {
        case Type::Fixed:
            return dims;
        case Type::Smart:
            return "smart";
        case Type::AnchoredAdaptive:
            return "adaptive " + dims + (orientation_ == Orientation::Portrait ? " portrait" : " landscape");
    }
    return dims;
}

PixelRect bannerRect(const AdSize& size, AdPosition position, ScreenSize screen) {
    // Must come first: an unresolved smart size would give an empty rect.
    const AdSize drawn = size.resolvedFor(screen);
    const int w = drawn.width();
    const int h = drawn.height();
    // Floor division, so a banner wider than the screen still rounds its left edge down.
    const int freeWidth = screen.width - w;
    // Plain integer division rounds towards zero, so negative values need their own form: a free
    // width of -5 gives -(6 / 2) = -3, where -5 / 2 would give -2.
    const int centredX = freeWidth >= 0 ? freeWidth / 2 : -((1 - freeWidth) / 2);
    switch (position) {
        case AdPosition::Top:
            return {centredX, 0, w, h};
        case AdPosition::Bottom:
            return {centredX, screen.height - h, w, h};
        case AdPosition::BottomLeft:
            return {0, screen.height - h, w, h};
        case AdPosition::BottomRight:
            return {screen.width - w, screen.height - h, w, h};
    }
    return {centredX, 0, w, h};
}

}  // namespace hr::adsdk
