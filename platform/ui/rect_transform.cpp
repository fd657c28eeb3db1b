/*
 * Works out a UI element's rect on the canvas from its anchor, offsets, size, the object's local
 * position and the rect of the nearest RectTransform above it. canvasRect and canvasRects open a
 * pass with a new number and ask rectIn, which returns the kept rect if keptHolds finds it still
 * good, and otherwise calls work, which asks the parent's rectIn first. A kept rect depends on the
 * tree revision, the element's own inputs and the parent's count of workings.
 */
#include "platform/ui/rect_transform.h"

#include <array>
#include <bit>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/registry.h"
#include "platform/engine/same_text.h"
#include "platform/engine/scene_value.h"

namespace hr {

namespace {
// validate() spells these names out again in its message, so the two lists must change together.
constexpr std::array<const char*, 10> kAnchors = {"center",      "top",     "bottom",   "left",
                                                  "right",       "topleft", "topright", "bottomleft",
                                                  "bottomright", "stretch"};
}

bool RectTransform::validAnchor(const std::string& anchor) {
    for (const char* a : kAnchors)
        if (anchor == a) return true;
    return false;
}

std::string RectTransform::validate() const {
    if (!validAnchor(anchor))
        return "unknown anchor " + quoteSceneText(anchor) +
               " (known: center, top, bottom, left, right, topleft, topright, bottomleft, bottomright, "
               "stretch)";
    if (w < 0 || h < 0) return "a rect cannot have a negative size";
    return {};
}

const RectTransform::Spot& RectTransform::spot() const {
    // The anchor is a plain field that can change without a call, so it is compared with the text
    // last read at each use.
    if (!sameAnchor()) readSpot();
    return spot_;
}

bool RectTransform::sameAnchor() const {
    return sameText(anchor, spotOf_);
}

void RectTransform::readSpot() const {
    Spot s;
    // Names combine a vertical and a horizontal part: "topright" gives ax 1 and ay 0. An axis the
    // name does not mention keeps the default of Spot.
    s.stretch = anchor == "stretch";
    // Relative spot (0..1) of the anchor in the parent, shared by the element's own pivot.
    if (anchor.find("left") != std::string::npos) s.ax = 0.0f;
    if (anchor.find("right") != std::string::npos) s.ax = 1.0f;
    if (anchor.starts_with("top")) s.ay = 0.0f;
    if (anchor.starts_with("bottom")) s.ay = 1.0f;
    spot_ = s;
    spotOf_ = anchor;
}

const RectTransform* RectTransform::up() const {
    const std::uint64_t revision = gameObject().engine().treeRevision();
    if (upRevision_ != revision) findUp(revision);
    return up_;
}

void RectTransform::findUp(std::uint64_t revision) const {
    up_ = nullptr;
    for (GameObject* p = gameObject().parent(); p != nullptr && up_ == nullptr; p = p->parent())
        up_ = p->getComponent<RectTransform>();
    // Noted even when nothing was found, so that a topmost rect does not search again until the
    // tree changes.
    upRevision_ = revision;
}

RectTransform::Inputs RectTransform::inputs() const {
    const Vec2 slide = gameObject().localPosition();
    // Compared as bits, a NaN equals itself and does not force new work each time; 0 and -0
    // differ, which costs one needless working.
    return {std::bit_cast<std::uint32_t>(x),       std::bit_cast<std::uint32_t>(y),
            std::bit_cast<std::uint32_t>(w),       std::bit_cast<std::uint32_t>(h),
            std::bit_cast<std::uint32_t>(slide.x), std::bit_cast<std::uint32_t>(slide.y)};
}

bool RectTransform::inputsAsKept() const {
    return inputs() == keptInputs_ && sameAnchor();  // the anchor worked from is kept as spotOf_
}

bool RectTransform::keptHolds(std::uint64_t tree, std::uint64_t pass) const {
    if (!hasKept_ || keptTree_ != tree) return false;
    // Every rect above was worked out or found kept at this tree revision while this one was
    // worked out: up_ is theirs. One that held in this pass holds with all above it.
    for (const RectTransform* rt = this; rt->heldIn_ != pass;) {
        if (!rt->hasKept_ || !rt->inputsAsKept()) return false;
        const RectTransform* above = rt->up_;
        if (above == nullptr) break;
        // The parent was worked out again since this rect was, so this one may rest on an old
        // parent rect.
        if (rt->keptAbove_ != above->workings_) return false;
        rt = above;
    }
    // Marked only once the whole chain has passed: a mark set earlier would vouch for a rect whose
    // ancestor then failed.
    for (const RectTransform* rt = this; rt != nullptr && rt->heldIn_ != pass; rt = rt->up_)
        rt->heldIn_ = pass;
    return true;
}

Rect RectTransform::canvasRect() const {
    return rectIn(++passes_);
}

void RectTransform::canvasRects(std::span<const RectTransform* const> rects, std::span<Rect> out) {
    // One pass for the whole list, so ancestors shared by several rects are checked once. A null
    // entry gives an empty rect, and the shorter span sets how many are done.
    const std::uint64_t pass = ++passes_;
    for (std::size_t i = 0; i < rects.size() && i < out.size(); ++i)
        out[i] = rects[i] != nullptr ? rects[i]->rectIn(pass) : Rect{};
}

Rect RectTransform::rectIn(std::uint64_t pass) const {
    const std::uint64_t tree = gameObject().engine().treeRevision();
    if (keptHolds(tree, pass)) return kept_;
    // Must come before the lines below: it brings up_ and the parent's workings_ up to date, and
    // keptAbove_ records that count.
    const Rect r = work(pass);
    kept_ = r;
    keptInputs_ = inputs();
    keptTree_ = tree;
    keptAbove_ = up_ != nullptr ? up_->workings_ : 0;
    // Makes the kept rects of the children stale, even if this rect came out the same.
    ++workings_;
    hasKept_ = true;
    heldIn_ = pass;
    return r;
}

Rect RectTransform::work(std::uint64_t pass) const {
    Rect parent{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};
    if (const RectTransform* rt = up()) parent = rt->rectIn(pass);
    const Vec2 slide = gameObject().localPosition();
    const Spot& s = spot();
    // Here x and y are margins on both sides and w and h are not used: in an 800 by 600 parent at
    // 0, 0, x 10 and y 20 give 10, 20, 780, 560. The slide moves the rect without resizing it.
    if (s.stretch)
        return {parent.x + x + slide.x, parent.y + y + slide.y, parent.w - 2 * x, parent.h - 2 * y};
    const float px = parent.x + parent.w * s.ax + x + slide.x;
    const float py = parent.y + parent.h * s.ay + y + slide.y;
    // The anchor's spot is also the element's pivot: with ax 1, a parent 800 wide at 0, x -10, w
    // 100 and no slide, px is 790 and the left edge 690.
    return {px - w * s.ax, py - h * s.ay, w, h};
}

HR_REGISTER_COMPONENT(RectTransform) {
    registry.add<RectTransform>("RectTransform")
        .field("anchor", &RectTransform::anchor)
        .field("x", &RectTransform::x)
        .field("y", &RectTransform::y)
        .field("w", &RectTransform::w)
        .field("h", &RectTransform::h);
}

}  // namespace hr
