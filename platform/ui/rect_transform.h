#pragma once
// Where a UI object sits on the 1280x720 canvas: an anchor in its parent's rect (or the
// canvas), an offset in canvas pixels (y down) and a size. The element's own matching point
// sits on the anchor: with "topleft" its top-left corner, with "center" its centre.
// "stretch" fills the parent rect inset by x on the left and right and y at top and bottom.
// The object's local position moves the rect further, in canvas pixels (y down), so that an
// Animator can slide a UI element in and out.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

struct Rect {
    float x = 0.0f;  ///< left, canvas pixels
    float y = 0.0f;  ///< top, canvas pixels
    float w = 0.0f;
    float h = 0.0f;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class RectTransform : public Component {
  public:
    /// center, top, bottom, left, right, topleft, topright, bottomleft, bottomright, stretch
    std::string anchor = "center";
    float x = 0.0f;
    float y = 0.0f;
    float w = 100.0f;
    float h = 100.0f;

    /// The rect on the canvas, following the anchors of every UI ancestor.
    Rect canvasRect() const;
    /// The rects of `rects` (out[i] for rects[i]; an empty rect for a null one), each as
    /// canvasRect gives it. Nothing is written between them, so a rect above several of them
    /// is checked once: a HUD's buttons share the panels above them.
    static void canvasRects(std::span<const RectTransform* const> rects, std::span<Rect> out);
    static bool validAnchor(const std::string& anchor);
    std::string validate() const override;

  private:
    /// The anchor's text read once: where in the parent it sits (0..1 across and down), or
    /// "stretch". Read again only when the text has changed.
    struct Spot {
        float ax = 0.5f;
        float ay = 0.5f;
        bool stretch = false;
    };
    const Spot& spot() const;
    void readSpot() const;
    /// The nearest UI ancestor's rect transform (null: the canvas), looked for again only
    /// when the engine's tree has changed (a parent changed, a component was attached).
    const RectTransform* up() const;
    void findUp(std::uint64_t revision) const;
    mutable const RectTransform* up_ = nullptr;
    mutable std::uint64_t upRevision_ = 0;
    mutable std::string spotOf_ = "center";
    mutable Spot spot_;

    /// The rect last worked out, kept while nothing it came from has changed: the engine's
    /// tree (its revision), this rect's fields and its object's position and those of every
    /// rect above it (compared with what they were, bit for bit: the game writes the fields
    /// directly), each rect worked out from the one above as that one is now (its count of
    /// workings-out). The objective arrow and the driving controls ask for the same rects
    /// every frame, of a HUD that seldom moves (bench_engine, HeadlessFrame).
    ///
    /// Lookups come in passes (one canvasRect, or one canvasRects): within a pass nothing is
    /// written, and a rect found to hold (or worked out) in it is not checked again.
    Rect rectIn(std::uint64_t pass) const;
    Rect work(std::uint64_t pass) const;
    bool keptHolds(std::uint64_t tree, std::uint64_t pass) const;
    bool inputsAsKept() const;
    bool sameAnchor() const;
    /// The bits of x, y, w, h and the object's local position when the rect was worked out.
    using Inputs = std::array<std::uint32_t, 6>;
    Inputs inputs() const;
    mutable Rect kept_;
    mutable Inputs keptInputs_{};
    mutable std::uint64_t keptTree_ = 0;
    mutable std::uint64_t workings_ = 0;   ///< how often this rect was worked out
    mutable std::uint64_t keptAbove_ = 0;  ///< the rect above's workings_ when this one was
    mutable bool hasKept_ = false;
    mutable std::uint64_t heldIn_ = 0;  ///< the last pass this rect held or was worked out in
    static inline thread_local std::uint64_t passes_ = 0;
};

}  // namespace hr
