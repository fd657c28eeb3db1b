#pragma once
// Ad sizes and screen positions of the simulated ad network. Sizes are in density-independent
// pixels (dp); the simulated device has one dp per canvas pixel, so a banner's rect is given
// directly in the 1280x720 canvas the UI draws on (origin top-left, y down).

#include <string>
#include <string_view>

namespace hr::adsdk {

class Network;

/// The screen the ads are laid out on, in dp (= canvas pixels).
struct ScreenSize {
    int width = 1280;  ///< dp
    int height = 720;  ///< dp
    bool operator==(const ScreenSize&) const = default;
};

enum class Orientation { Portrait, Landscape };

/// Orientation of a screen: landscape when it is wider than it is tall.
Orientation orientationOf(ScreenSize screen);

/// An axis-aligned rect in canvas pixels (origin top-left, y down).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// Where a banner view sits on the screen.
enum class AdPosition {
    Top,          ///< top edge, centred horizontally
    Bottom,       ///< bottom edge, centred horizontally
    BottomLeft,   ///< bottom-left corner
    BottomRight,  ///< bottom-right corner
};

/// "top", "bottom", "bottom-left" or "bottom-right".
std::string_view positionName(AdPosition position);

/// The size of a banner. Fixed sizes are known at once; a smart banner takes its size from the
/// screen it is laid out on (see resolvedFor).
class AdSize {
  public:
    enum class Type { Fixed, Smart, AnchoredAdaptive };

    /// Standard banner, 320x50.
    static AdSize banner() { return AdSize(Type::Fixed, 320, 50); }
    /// Medium rectangle, 300x250.
    static AdSize mediumRectangle() { return AdSize(Type::Fixed, 300, 250); }
    /// IAB full-size banner, 468x60.
    static AdSize iabBanner() { return AdSize(Type::Fixed, 468, 60); }
    /// Smart banner: 320x50 on screens up to 400 dp tall, 468x60 up to 720 dp, 728x90 above.
    static AdSize smartBanner() { return AdSize(Type::Smart, 0, 0); }
    /// Any fixed size; a width or height below 0 is refused with a warning and made 0.
    static AdSize custom(int widthDp, int heightDp);

    /// Anchored adaptive banner of `widthDp`. Its height is a fixed share of the width, clamped to
    /// 50..90 dp: 15% of the width in portrait, 7% in landscape (1280 wide in landscape: 1280x90).
    /// A width below 1 is refused with a warning and gives a 0x0 size, which draws nothing.
    static AdSize anchoredAdaptive(int widthDp, Orientation orientation);
    /// Anchored adaptive banner of `widthDp` in the orientation of the screen of `network`.
    static AdSize currentOrientationAnchoredAdaptive(int widthDp, const Network& network);

    Type type() const { return type_; }
    /// Width in dp; 0 for a smart banner until resolved for a screen.
    int width() const { return width_; }
    /// Height in dp; 0 for a smart banner until resolved for a screen.
    int height() const { return height_; }
    /// Orientation an anchored adaptive size was made for (Landscape for the other types).
    Orientation orientation() const { return orientation_; }

    /// The fixed size drawn on `screen`: a smart banner picks its size, the others are themselves.
    AdSize resolvedFor(ScreenSize screen) const;
    /// For records and logs: "320x50", "smart", "adaptive 1280x90 landscape".
    std::string describe() const;

    bool operator==(const AdSize&) const = default;

  private:
    AdSize(Type type, int width, int height, Orientation orientation = Orientation::Landscape)
        : type_(type), width_(width), height_(height), orientation_(orientation) {}

    Type type_;
    int width_;
    int height_;
    Orientation orientation_;
};

/// The on-screen rect of a banner of `size` at `position` on `screen`. Centred positions round
/// the left edge down when the free width is odd.
PixelRect bannerRect(const AdSize& size, AdPosition position, ScreenSize screen);

}  // namespace hr::adsdk
