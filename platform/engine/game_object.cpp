#include "platform/engine/game_object.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/trace.h"

namespace hr {

namespace {
constexpr const char* kUntagged = "Untagged";
}

Engine& Component::engine() const {
    return owner_->engine();
}

int Component::typeSlotOf(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, int> slots;
    std::lock_guard lock(mutex);
    auto [it, added] = slots.try_emplace(std::type_index(type), static_cast<int>(slots.size()));
    return it->second;
}

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    if (tag_ != kUntagged) engine_->retag(*this, tag_, kUntagged);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    engine_->retag(*this, tag_, tag);
    tag_ = std::move(tag);
}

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
    owned->inScene_ = inScene_;
    children_.push_back(std::move(owned));
    engine_->onTreeChanged(false);
    return *children_.back();
}

void GameObject::adopt(std::unique_ptr<GameObject> child) {
    GameObject& c = *child;
    c.parent_ = this;
    children_.push_back(std::move(child));
    if (c.followers_ != 0)
        for (GameObject* o = this; o != nullptr; o = o->parent_) o->followers_ += c.followers_;
    c.refreshInScene();
    engine_->onTreeChanged(true);
    c.moved();
}

std::unique_ptr<GameObject> GameObject::release(GameObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    const Vec2 world = child.position();
    const float worldRot = child.rotation();
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    if (owned->followers_ != 0)
        for (GameObject* o = this; o != nullptr; o = o->parent_) o->followers_ -= owned->followers_;
    owned->parent_ = nullptr;
    owned->localPosition_ = world;
    owned->localEuler_.z = worldRot;
    owned->refreshInScene();
    engine_->onTreeChanged(false);
    return owned;
}

void GameObject::refreshInScene() {
    inScene_ = activeSelf_ && !destroyed_ && (parent_ == nullptr || parent_->inScene_);
    for (const auto& c : children_) c->refreshInScene();
}

void GameObject::initActive(bool active) {
    activeSelf_ = active;
    refreshInScene();
}

void GameObject::followPose(int delta) {
    for (GameObject* o = this; o != nullptr; o = o->parent_) o->followers_ += delta;
}

void GameObject::notifyMoved() {
    engine_->onObjectMoved(*this);
}

void GameObject::collectActiveStates(std::vector<std::pair<GameObject*, bool>>& out) const {
    out.emplace_back(const_cast<GameObject*>(this), inScene_);
    for (const auto& c : children_) c->collectActiveStates(out);
}

void GameObject::setActive(bool active) {
    if (engine_->trace().enabled())
        engine_->trace().record(active ? "show" : "hide", {{"object", path()}, {"was", activeSelf_}});
    if (activeSelf_ == active) return;
    const bool wasInScene = inScene_;
    const bool nowInScene = active && !destroyed_ && (parent_ == nullptr || parent_->inScene_);
    if (nowInScene == wasInScene) {  // under a hidden parent: nothing is shown or hidden
        activeSelf_ = active;
        return;
    }
    std::vector<std::pair<GameObject*, bool>> before;
    collectActiveStates(before);  // the states as they were
    activeSelf_ = active;
    refreshInScene();
    engine_->onTreeChanged(active);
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
    for (auto& [object, wasActive] : before) object->destroyed_ = true;
    refreshInScene();
    engine_->onTreeChanged(false);
    for (auto& [object, wasActive] : before)
        if (wasActive)
            for (const auto& c : object->components_) c->onActiveInSceneChanged(false);
}

void GameObject::rotateLocal(Vec3 degrees) {
    const Quat q = Quat::fromEuler(localEuler_) * Quat::fromEuler(degrees);
    localEuler_ = q.normalized().toEuler();
    moved();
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
    localPosition_ = parent_ == nullptr ? world : (world - parent_->position()).rotated(-parent_->rotation());
    moved();
}

void GameObject::setRotation(float worldDegrees) {
    localEuler_.z = parent_ == nullptr ? worldDegrees : worldDegrees - parent_->rotation();
    moved();
}

Component& GameObject::attach(std::unique_ptr<Component> component, std::string typeName, std::string origin,
                              bool runAwake) {
    component->owner_ = this;
    component->typeSlot_ = Component::typeSlotOf(typeid(*component));
    if (!typeName.empty()) component->typeName_ = std::move(typeName);
    component->origin_ = std::move(origin);
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_->onComponentAttached();
    if (runAwake) ref.awake();
    return ref;
}

}  // namespace hr
