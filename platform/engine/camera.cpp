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

Camera::~Camera() {
    onDestroy();
}

void Camera::awake() {
    if (!listed_) engine().addCamera(*this);
    listed_ = true;
}

void Camera::onDestroy() {
    if (listed_) engine().removeCamera(*this);
    listed_ = false;
}

void Camera::update() {
    if (!enabled_) return;
    GameObject* target = follow != nullptr && !follow->isDestroyed() ? follow : nullptr;
    if (target == nullptr && !followTag.empty()) target = engine().findActiveTagged(followTag);
    if (target != nullptr) gameObject().setPosition(target->position() + offset);
}

std::string Camera::validate() const {
    return viewSize > 0.0f ? std::string() : "viewSize must be above 0";
}

namespace {
/// True when camera `a` comes after `b` in scene order (on one object: later in its list).
bool later(const Engine& engine, const Camera& a, const Camera& b) {
    const GameObject& oa = a.gameObject();
    const GameObject& ob = b.gameObject();
    if (&oa != &ob) return engine.comesBefore(ob, oa);
    for (const auto& c : oa.components()) {
        if (c.get() == &a) return false;
        if (c.get() == &b) return true;
    }
    return false;
}
}  // namespace

Camera* activeCamera(Engine& engine) {
    Camera* best = nullptr;
    for (Camera* cam : engine.cameras()) {
        if (!cam->enabled() || !cam->gameObject().activeInScene()) continue;
        if (best == nullptr || cam->depth > best->depth ||
            (cam->depth == best->depth && later(engine, *cam, *best)))
            best = cam;
    }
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
