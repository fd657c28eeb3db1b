#include "platform/engine/camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"

namespace hr {

void Camera::setEnabled(bool enabled) {
    enabled_ = enabled;
    engine().trace().record("camera", {{"object", gameObject().path()}, {"enabled", enabled}});
}

Vec2 Camera::centre() const {
    return gameObject().position();
}

void Camera::update() {
    if (!enabled_) return;
    GameObject* target = follow != nullptr && !follow->isDestroyed() ? follow : nullptr;
    if (target == nullptr && !followTag.empty())
        engine().forEachObject([&](GameObject& o) {
            if (target == nullptr && o.activeInScene() && o.tag() == followTag) target = &o;
        });
    if (target != nullptr) gameObject().setPosition(target->position() + offset);
}

std::string Camera::validate() const {
    return viewSize > 0.0f ? std::string() : "viewSize must be above 0";
}

Camera* activeCamera(Engine& engine) {
    Camera* best = nullptr;
    engine.forEachObject([&](GameObject& o) {
        if (!o.activeInScene()) return;
        for (const auto& c : o.components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam != nullptr && cam->enabled())
                if (best == nullptr || cam->depth >= best->depth) best = cam;
    });
    return best;
}

HR_REGISTER_COMPONENT(Camera) {
    registry.add<Camera>("Camera")
        .field("enabled", &Camera::enabled_)
        .field("viewSize", &Camera::viewSize)
        .field("depth", &Camera::depth)
        .field("follow", &Camera::follow)
        .field("followTag", &Camera::followTag)
        .field("offset", &Camera::offset);
}

}  // namespace hr
