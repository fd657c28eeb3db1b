#include "world/zoom_fade.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/registry.h"
#include "platform/engine/shape.h"

namespace hr {

namespace {

Color withShare(Color c, float share) {
    c.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(c.a) * share));
    return c;
}

}  // namespace

float zoomFadeShare(float viewSize, float goneAt, float fullAt) {
    if (!(fullAt > goneAt)) return viewSize >= fullAt ? 1.0f : 0.0f;
    return std::clamp((viewSize - goneAt) / (fullAt - goneAt), 0.0f, 1.0f);
}

void ZoomFade::collect(GameObject& object) {
    if (auto* shape = object.getComponent<Shape>())
        shapes_.push_back({shape, shape->color, shape->color2, shape->outline});
    for (const auto& child : object.children()) collect(*child);
}

void ZoomFade::start() {
    shapes_.clear();
    collect(gameObject());
    update();
}

void ZoomFade::update() {
    const Camera* camera = activeCamera(engine());
    const float share = camera == nullptr ? 1.0f : zoomFadeShare(camera->viewSize, goneAt, fullAt);
    for (const Faded& f : shapes_) {
        f.shape->color = withShare(f.color, share);
        f.shape->color2 = withShare(f.color2, share);
        f.shape->outline = withShare(f.outline, share);
    }
}

std::string ZoomFade::validate() const {
    if (goneAt < 0.0f) return "a ZoomFade needs goneAt of 0 or more";
    if (!(fullAt > goneAt)) return "a ZoomFade needs fullAt above goneAt";
    return {};
}

HR_REGISTER_COMPONENT(ZoomFade) {
    registry.add<ZoomFade>("ZoomFade").field("goneAt", &ZoomFade::goneAt).field("fullAt", &ZoomFade::fullAt);
}

}  // namespace hr
