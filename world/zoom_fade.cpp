/*
 * Fades a tree of shapes by the camera's view size. start() records each shape's colours once, and
 * update() scales the alpha of those records and writes the result to the shapes.
 */
#include "world/zoom_fade.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/registry.h"
#include "platform/engine/shape.h"

namespace hr {

namespace {

// A share within 0 to 1 keeps the result in a byte; an alpha of 200 at 0.25 becomes 50.
Color withShare(Color c, float share) {
    c.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(c.a) * share));
    return c;
}

}  // namespace

float zoomFadeShare(float viewSize, float goneAt, float fullAt) {
    // Without a rising range the fade becomes a step at `fullAt`, which also avoids a division by
    // zero.
    if (!(fullAt > goneAt)) return viewSize >= fullAt ? 1.0f : 0.0f;
    // With goneAt 10 and fullAt 30, a view of 15 gives 0.25.
    return std::clamp((viewSize - goneAt) / (fullAt - goneAt), 0.0f, 1.0f);
}

// Walks the tree once, so shapes added after start() don't fade. The pointers are held without
// ownership.
void ZoomFade::collect(GameObject& object) {
    if (auto* shape = object.getComponent<Shape>())
        shapes_.push_back({shape, shape->color, shape->color2, shape->outline, {}, {}, {}});
    for (const auto& child : object.children()) collect(*child);
}

void ZoomFade::start() {
    shapes_.clear();
    collect(gameObject());
    fadedKept_ = false;
    // Applies the share at once; it needs the list collected above.
    update();
}

void ZoomFade::update() {
    const Camera* camera = activeCamera(engine());
    const float share = camera == nullptr ? 1.0f : zoomFadeShare(camera->viewSize, goneAt, fullAt);
    // The faded colours are worked out again only when the share changed (the camera's view
    // seldom does); they are written every frame, over whatever else wrote the shapes.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(share);
    // The flag is needed because a share of 0 has the bits 0, the initial value of fadedFor_, and
    // would pass for already worked out.
    if (!fadedKept_ || bits != fadedFor_) {
        for (Faded& f : shapes_) {
            // Scaling the recorded colour, not the shape's current one, keeps the fade from
            // compounding frame after frame.
            f.fadedColor = withShare(f.color, share);
            f.fadedColor2 = withShare(f.color2, share);
            f.fadedOutline = withShare(f.outline, share);
        }
        fadedFor_ = bits;
        fadedKept_ = true;
    }
    for (const Faded& f : shapes_) {
        f.shape->color = f.fadedColor;
        f.shape->color2 = f.fadedColor2;
        f.shape->outline = f.fadedOutline;
    }
}

std::string ZoomFade::validate() const {
    if (goneAt < 0.0f) return "a ZoomFade needs goneAt of 0 or more";
    // Written as a negation so that a NaN is refused too.
    if (!(fullAt > goneAt)) return "a ZoomFade needs fullAt above goneAt";
    return {};
}

HR_REGISTER_COMPONENT(ZoomFade) {
    registry.add<ZoomFade>("ZoomFade").field("goneAt", &ZoomFade::goneAt).field("fullAt", &ZoomFade::fullAt);
}

}  // namespace hr
