#include "platform/engine/game_object.h"

#include <algorithm>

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
    owned->localEuler_.z = worldRot;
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

void GameObject::rotateLocal(Vec3 degrees) {
    const Quat q = Quat::fromEuler(localEuler_) * Quat::fromEuler(degrees);
    localEuler_ = q.normalized().toEuler();
}

Vec2 GameObject::position() const {
    if (parent_ == nullptr) return localPosition_;
    return parent_->position() + localPosition_.rotated(parent_->rotation());
}

float GameObject::rotation() const {
    if (parent_ == nullptr) return localEuler_.z;
    return parent_->rotation() + localEuler_.z;
}

void GameObject::setPosition(Vec2 world) {
    if (parent_ == nullptr) {
        localPosition_ = world;
        return;
    }
    localPosition_ = (world - parent_->position()).rotated(-parent_->rotation());
}

void GameObject::setRotation(float worldDegrees) {
    localEuler_.z = parent_ == nullptr ? worldDegrees : worldDegrees - parent_->rotation();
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
