#include "platform/engine/game_object.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/trace.h"

namespace hr {

Engine& Component::engine() const {
    return owner_->engine();
}

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    if (parent_ == nullptr) return "";  // an invisible root
    return parent_->path() + "/" + name_;
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::find(std::string_view relativePath) const {
    const GameObject* at = this;
    while (!relativePath.empty()) {
        const std::size_t slash = relativePath.find('/');
        const std::string_view step = relativePath.substr(0, slash);
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            at = at->parent_;
            if (at == nullptr) return nullptr;
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == step && !c->destroyed_) {
                next = c.get();
                break;
            }
        if (next == nullptr) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

GameObject& GameObject::addChild(std::string name) {
    auto owned = std::make_unique<GameObject>(*engine_, std::move(name));
    owned->parent_ = this;
    children_.push_back(std::move(owned));
    return *children_.back();
}

void GameObject::adopt(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::release(GameObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    const Vec2 world = child.position();
    const float worldRot = child.rotation();
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->localPosition_ = world;
    owned->setLocalEuler({owned->localEuler_.x, owned->localEuler_.y, worldRot});
    return owned;
}

bool GameObject::activeInScene() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void GameObject::collectActiveStates(std::vector<std::pair<GameObject*, bool>>& out) const {
    out.emplace_back(const_cast<GameObject*>(this), activeInScene());
    for (const auto& c : children_) c->collectActiveStates(out);
}

void GameObject::setActive(bool active) {
    if (engine_->trace().enabled())
        engine_->trace().record(active ? "show" : "hide", {{"object", path()}, {"was", activeSelf_}});
    if (activeSelf_ == active) return;
    std::vector<std::pair<GameObject*, bool>> before;
    collectActiveStates(before);
    activeSelf_ = active;
    bool anyDeactivated = false;
    for (auto& [object, wasActive] : before) {
        const bool now = object->activeInScene();
        if (now == wasActive) continue;
        if (!now) anyDeactivated = true;
        for (const auto& c : object->components_) c->onActiveInSceneChanged(now);
    }
    if (anyDeactivated) engine_->onObjectDeactivated();
}

void GameObject::markDestroyed() {
    std::vector<std::pair<GameObject*, bool>> before;
    collectActiveStates(before);
    for (auto& [object, wasActive] : before) {
        object->destroyed_ = true;
        if (wasActive)
            for (const auto& c : object->components_) c->onActiveInSceneChanged(false);
    }
}

void GameObject::setLocalEuler(Vec3 e) {
    localEuler_ = e;
    localTurn_ = e.x == 0.0f && e.y == 0.0f ? Quat::axisAngle({0, 0, 1}, e.z) : Quat::fromEuler(e);
}

void GameObject::rotateLocal(Vec3 degrees) {
    // The rotation is kept and the Euler angles read from it, so that nothing is lost at
    // the poles of the Euler angles (a spin about x passes 90 degrees twice a turn).
    localTurn_ = (localTurn_ * Quat::fromEuler(degrees)).normalized();
    localEuler_ = localTurn_.toEuler();
}

bool GameObject::turnedOutOfPlane() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_)
        if (o->localEuler_.x != 0.0f || o->localEuler_.y != 0.0f) return true;
    return false;
}

Quat GameObject::worldTurn() const {
    if (!turnedOutOfPlane()) return Quat::axisAngle({0, 0, 1}, flatRotation());
    return parent_ == nullptr ? localTurn_ : (parent_->worldTurn() * localTurn_).normalized();
}

Vec3 GameObject::origin3() const {
    if (parent_ == nullptr) return {localPosition_.x, localPosition_.y, 0.0f};
    return parent_->origin3() + parent_->worldTurn().rotate({localPosition_.x, localPosition_.y, 0.0f});
}

Vec2 GameObject::toWorld(Vec2 localPoint) const {
    if (!turnedOutOfPlane()) return flatPosition() + localPoint.rotated(flatRotation());
    const Vec3 p = origin3() + worldTurn().rotate({localPoint.x, localPoint.y, 0.0f});
    return {p.x, p.y};
}

Vec2 GameObject::position() const {
    if (parent_ == nullptr) return localPosition_;
    if (parent_->turnedOutOfPlane()) return parent_->toWorld(localPosition_);
    return flatPosition();
}

float GameObject::rotation() const {
    if (turnedOutOfPlane()) return worldTurn().twistAboutZ();
    return flatRotation();
}

Vec2 GameObject::flatPosition() const {
    if (parent_ == nullptr) return localPosition_;
    return parent_->flatPosition() + localPosition_.rotated(parent_->flatRotation());
}

float GameObject::flatRotation() const {
    if (parent_ == nullptr) return localEuler_.z;
    return parent_->flatRotation() + localEuler_.z;
}

void GameObject::setPosition(Vec2 world) {
    if (parent_ == nullptr) {
        localPosition_ = world;
        return;
    }
    if (parent_->turnedOutOfPlane()) {
        // Solve for the local point whose ground point is `world`, in the parent's tipped axes.
        const Vec2 o = parent_->toWorld({0, 0});
        const Vec2 ax = parent_->toWorld({1, 0}) - o, ay = parent_->toWorld({0, 1}) - o;
        const float det = ax.x * ay.y - ax.y * ay.x;
        if (std::abs(det) > 1e-6f) {
            const Vec2 d = world - o;
            localPosition_ = {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
            return;
        }
    }
    localPosition_ = (world - parent_->position()).rotated(-parent_->rotation());
}

void GameObject::setRotation(float worldDegrees) {
    const float z = parent_ == nullptr ? worldDegrees : worldDegrees - parent_->rotation();
    setLocalEuler({localEuler_.x, localEuler_.y, z});
}

Component& GameObject::attach(std::unique_ptr<Component> component, std::string typeName, std::string origin,
                              bool runAwake) {
    component->owner_ = this;
    if (!typeName.empty()) component->typeName_ = std::move(typeName);
    component->origin_ = std::move(origin);
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (runAwake) ref.awake();
    return ref;
}

}  // namespace hr
