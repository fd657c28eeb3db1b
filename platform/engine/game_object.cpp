/*
 * Keeps the tree of game objects: who owns whom, what is shown, and where things stand. Parents
 * own children through unique_ptr, while poses are stored relative to the parent and turned into
 * world values by walking up. Chains turned only about z take a cheap flat path whose result is
 * kept until poseEpoch_ moves on; a tipped ancestor sends the work through 3D rotations. Changes
 * to the tree or to visibility update the stored flags first and only then tell the engine and the
 * components, so callbacks meet a finished state.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/trace.h"

namespace hr {

namespace {
constexpr const char* kUntagged = "Untagged";

/// `v` turned by `degrees`; most ancestors are not turned, and turning by 0 changes nothing.
Vec2 turned(Vec2 v, float degrees) {
    return degrees == 0.0f ? v : v.rotated(degrees);
}
}  // namespace

Engine& Component::engine() const {
    return owner_->engine();
}

int Component::typeSlotOf(const std::type_info& type) {
    // Scenes attach runs of one class (shapes above all): the last class asked for on this
    // thread is answered without the lock and the search.
    thread_local const std::type_info* lastType = nullptr;
    thread_local int lastSlot = -1;
    if (lastType != nullptr && *lastType == type) return lastSlot;
    static std::mutex mutex;
    static std::unordered_map<std::type_index, int> slots;
    std::lock_guard lock(mutex);
    // Slots count up from 0 in the order classes are first asked for, so a number holds only for
    // this run. A slot never changes once given, which is why the per-thread shortcut above can't
    // go stale.
    auto [it, added] = slots.try_emplace(std::type_index(type), static_cast<int>(slots.size()));
    lastType = &type;
    lastSlot = it->second;
    return it->second;
}

const std::string& Component::origin() const {
    if (originFile_ != nullptr && origin_.empty()) {
        origin_ = *originFile_;
        origin_ += ':';
        origin_ += std::to_string(originLine_);
    }
    return origin_;
}

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    if (tag_ != kUntagged) engine_->retag(*this, tag_, kUntagged);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The engine hears of the change while tag_ still holds the old tag, and before `tag` is moved
    // from.
    engine_->retag(*this, tag_, tag);
    tag_ = std::move(tag);
}

// The root adds nothing, so B under A under the root reads `/A/B`.
std::string GameObject::path() const {
    if (parent_ == nullptr) return "";  // an invisible root
    return parent_->path() + "/" + name_;
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Walks one step at a time from this object. Empty steps are skipped, so `/A` and `A` find the
// same child and a leading slash does not jump to the root; an empty path gives the object itself,
// and `..` above the root gives nullptr.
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
        // Among children of the same name the first one not destroyed wins, so a replacement is
        // found even while the destroyed one is still in the list.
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
    ++poseEpoch_;
    owned->inScene_ = inScene_;
    children_.push_back(std::move(owned));
    engine_->onTreeChanged(false);
    return *children_.back();
}

// The child's local pose is kept as it is and now counts from this object: a child at (2,0)
// adopted by an unturned parent at (10,0) stands at (12,0). The move is announced last, once the
// parent link, follower counts and scene flags agree.
void GameObject::adopt(std::unique_ptr<GameObject> child) {
    GameObject& c = *child;
    c.parent_ = this;
    ++poseEpoch_;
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
    // World values have to be read while the parent link stands. A child at (2,0) under an
    // unturned parent at (10,0) leaves with (12,0) as its local position, which without a parent
    // is its world position.
    const Vec2 world = child.position();
    const float worldRot = child.rotation();
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    // The counts of the former ancestors include the leaving subtree, so its share is taken off up
    // to the root; adopt adds it to the new chain.
    if (owned->followers_ != 0)
        for (GameObject* o = this; o != nullptr; o = o->parent_) o->followers_ -= owned->followers_;
    owned->parent_ = nullptr;
    owned->localPosition_ = world;
    ++poseEpoch_;
    owned->setLocalEuler({owned->euler().x, owned->euler().y, worldRot});
    owned->refreshInScene();
    engine_->onTreeChanged(false);
    return owned;
}

// Reads the parent's flag, not the whole chain, so the parent must already be up to date; going
// from the top down keeps that true for the subtree.
void GameObject::refreshInScene() {
    inScene_ = activeSelf_ && !destroyed_ && (parent_ == nullptr || parent_->inScene_);
    for (const auto& c : children_) c->refreshInScene();
}

void GameObject::initActive(bool active) {
    activeSelf_ = active;
    refreshInScene();
}

// followers_ counts the followers of an object and of what lies below it, so a single test at a
// moved object tells whether a notice is needed. Each positive delta needs its matching negative
// one.
void GameObject::followPose(int delta) {
    for (GameObject* o = this; o != nullptr; o = o->parent_) o->followers_ += delta;
}

void GameObject::notifyMoved(const EngineModule* placer) {
    engine_->onObjectMoved(*this, placer);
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
    // Example: with a hidden parent both flags are false whatever `active` says, so only the
    // object's own flag changes and no component is called.
    if (nowInScene == wasInScene) {  // under a hidden parent: nothing is shown or hidden
        activeSelf_ = active;
        engine_->bumpTreeRevision();  // but a walk by own flags sees it
        return;
    }
    std::vector<std::pair<GameObject*, bool>> before;
    collectActiveStates(before);  // the states as they were
    activeSelf_ = active;
    refreshInScene();
    engine_->onTreeChanged(active);
    bool anyDeactivated = false;
    for (auto& [object, wasActive] : before) {
        // The state is read afresh for each object, so one that an earlier callback has switched
        // back to its former state is passed over.
        const bool now = object->activeInScene();
        if (now == wasActive) continue;
        if (!now) anyDeactivated = true;
        for (const auto& c : object->components_) c->onActiveInSceneChanged(now);
    }
    if (anyDeactivated) engine_->onObjectDeactivated();
}

// Marks the subtree but frees nothing. The flags of the subtree are set before the first callback,
// and only objects that were in the scene are told, so a second call notifies nobody.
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

Quat GameObject::turnFromEuler(Vec3 e) {
    return e.x == 0.0f && e.y == 0.0f ? Quat::axisAngle({0, 0, 1}, e.z) : Quat::fromEuler(e);
}

void GameObject::setLocalEuler(Vec3 e) {
    turnTo(e);
    moved();
}

// The local turn is held both as Euler angles and as a quaternion, and the stale flags say which
// one must be rebuilt from the other. This sends no move notice; the caller does, which lets
// placePose announce position and turn together.
void GameObject::turnTo(Vec3 e) {
    localEuler_ = e;
    eulerStale_ = false;
    turnStale_ = true;
    poseChanged();
}

// The step multiplies from the right, so it turns the object about its own, already turned axes.
// Normalising each time keeps rounding errors from building up over many frames.
void GameObject::rotateLocal(Vec3 degrees) {
    // Spinners turn by the same step every frame: the step's rotation is made once for each
    // of the last few steps seen (the same bits in, the same rotation out).
    struct Step {
        std::array<std::uint32_t, 3> bits{};
        Quat turn;
    };
    thread_local std::array<Step, 4> steps{};
    thread_local std::size_t filled = 0, next = 0;
    const std::array<std::uint32_t, 3> bits = {std::bit_cast<std::uint32_t>(degrees.x),
                                               std::bit_cast<std::uint32_t>(degrees.y),
                                               std::bit_cast<std::uint32_t>(degrees.z)};
    const Step* step = nullptr;
    for (std::size_t i = 0; i < filled && step == nullptr; ++i)
        if (steps[i].bits == bits) step = &steps[i];
    if (step == nullptr) {
        steps[next] = {bits, Quat::fromEuler(degrees)};
        step = &steps[next];
        // The slots are refilled in a ring: a fifth distinct step overwrites the first one.
        next = (next + 1) % steps.size();
        filled = std::min(filled + 1, steps.size());
    }
    // The rotation is kept and the Euler angles read from it, so that nothing is lost at
    // the poles of the Euler angles (a spin about x passes 90 degrees twice a turn). They are
    // read from it when next asked for: a spinner nobody looks at between two turns (a
    // headless frame, a turbine off screen) pays for no read-back (bench_engine,
    // HeadlessFrame: 2.4k instructions a frame on DayLevel4).
    localTurn_ = (localTurn() * step->turn).normalized();
    turnStale_ = false;
    eulerStale_ = true;
    poseChanged();
    moved();
}

bool GameObject::turnedOutOfPlane() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_)
        if (o->tippedSelf()) return true;
    return false;
}

// With no tipped link the z angles simply add up to one turn about z; otherwise the parent's turn
// is applied on the outside of the local one.
Quat GameObject::worldTurn() const {
    if (const FlatTurn flat = flatTurn(); !flat.tipped) return Quat::axisAngle({0, 0, 1}, flat.rotation);
    return parent_ == nullptr ? localTurn() : (parent_->worldTurn() * localTurn()).normalized();
}

Vec3 GameObject::origin3() const {
    if (parent_ == nullptr) return {localPosition_.x, localPosition_.y, 0.0f};
    return parent_->origin3() + parent_->worldTurn().rotate({localPosition_.x, localPosition_.y, 0.0f});
}

Vec2 GameObject::toWorld(Vec2 localPoint) const {
    if (const FlatPose flat = flatPose(); !flat.tipped)
        return flat.position + turned(localPoint, flat.rotation);
    // A tipped parent lifts points out of the plane, and dropping z projects them back: under a
    // parent tipped 60 degrees about x, a local (0,2) lands 1 from the origin instead of 2.
    const Vec3 p = origin3() + worldTurn().rotate({localPoint.x, localPoint.y, 0.0f});
    return {p.x, p.y};
}

Vec2 GameObject::positionUp() const {
    // Needs a parent; a root must not get here.
    const FlatPose up = parent_->flatPose();
    if (up.tipped) return parent_->toWorld(localPosition_);
    return up.position + turned(localPosition_, up.rotation);
}

float GameObject::rotationUp() const {
    if (const FlatTurn flat = flatTurn(); !flat.tipped) return flat.rotation;
    return worldTurn().twistAboutZ();
}

// The stamp 0 means nothing is kept. Computing a flat pose also fills in the ancestors' poses, so
// a child without a current one has no descendants with one, and the walk can stop there.
void GameObject::dropKeptPoses() {
    keptEpoch_ = 0;
    for (const auto& c : children_)
        if (c->keptEpoch_ == poseEpoch_) c->dropKeptPoses();
}

GameObject::FlatPose GameObject::flatPose() const {
    if (keptEpoch_ != poseEpoch_) {
        keptPose_ = computeFlatPose();
        keptEpoch_ = poseEpoch_;
    }
    return keptPose_;
}

// Position and rotation are worked out as if the chain were flat, so callers must look at `tipped`
// before using them. Under a parent at (10,0) turned 180, a child at (2,0) turned 30 gives (8,0)
// and 210; the sum is not wrapped.
GameObject::FlatPose GameObject::computeFlatPose() const {
    if (parent_ == nullptr) return {localPosition_, euler().z, tippedSelf()};
    const FlatPose up = parent_->flatPose();
    return {up.position + turned(localPosition_, up.rotation), up.rotation + euler().z,
            up.tipped || tippedSelf()};
}

// Uses the kept pose when it is current, else adds up angles alone without storing anything, which
// spares the position work.
GameObject::FlatTurn GameObject::flatTurn() const {
    if (keptEpoch_ == poseEpoch_) return {keptPose_.rotation, keptPose_.tipped};
    if (parent_ == nullptr) return {euler().z, tippedSelf()};
    const FlatTurn up = parent_->flatTurn();
    return {up.rotation + euler().z, up.tipped || tippedSelf()};
}

void GameObject::setPosition(Vec2 world) {
    placeAt(world);
    moved();
}

void GameObject::placeAt(Vec2 world) {
    solveLocalPosition(world);
    poseChanged();
}

void GameObject::solveLocalPosition(Vec2 world) {
    if (parent_ == nullptr) {
        localPosition_ = world;
        return;
    }
    if (const FlatPose up = parent_->flatPose(); !up.tipped) {
        // Undoes computeFlatPose: for a parent at (10,0) turned 180, the world point (8,0) is
        // offset by (-2,0) and turns back to (2,0).
        localPosition_ = turned(world - up.position, -up.rotation);
        return;
    }
    // Solve for the local point whose ground point is `world`, in the parent's tipped axes.
    const Vec2 o = parent_->toWorld({0, 0});
    // ax and ay are where the parent's unit axes land on the ground, and the offset is solved as a
    // mix of the two. For a parent at the origin tipped 60 degrees about x they are (1,0) and
    // (0,0.5), det is 0.5, and world (0,1) gives local (0,2).
    const Vec2 ax = parent_->toWorld({1, 0}) - o, ay = parent_->toWorld({0, 1}) - o;
    const float det = ax.x * ay.y - ax.y * ay.x;
    if (std::abs(det) > 1e-6f) {
        const Vec2 d = world - o;
        localPosition_ = {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
        return;
    }
    // Seen edge-on, the parent's plane covers only a line of the ground and the division would
    // blow up. This ignores the tipping, so the result stays finite but may miss `world`.
    localPosition_ = (world - parent_->position()).rotated(-parent_->rotation());
}

void GameObject::setPose(Vec2 world, float worldDegrees) {
    placePose(world, worldDegrees, nullptr);
}

void GameObject::setPoseFor(const EngineModule& placer, Vec2 world, float worldDegrees) {
    placePose(world, worldDegrees, &placer);
}

// Under a flat parent both values are written before a single notice goes out; a root or a tipped
// parent takes two steps with a notice after each. `placer` is handed on with the notice and is
// null when setPose is the caller.
void GameObject::placePose(Vec2 world, float worldDegrees, const EngineModule* placer) {
    const FlatPose up = parent_ != nullptr ? parent_->flatPose() : FlatPose{};
    if (parent_ == nullptr || up.tipped) {
        // As setPosition, then setRotation.
        placeAt(world);
        if (followers_ != 0) notifyMoved(placer);
        const float z = parent_ == nullptr ? worldDegrees : worldDegrees - parent_->rotation();
        turnTo({euler().x, euler().y, z});
        if (followers_ != 0) notifyMoved(placer);
        return;
    }
    // As placeAt and setRotation find them: the parent's rotation is the sum of its flat pose.
    localPosition_ = turned(world - up.position, -up.rotation);
    poseChanged();
    turnTo({euler().x, euler().y, worldDegrees - up.rotation});
    if (followers_ != 0) notifyMoved(placer);  // tells of both
}

void GameObject::setRotation(float worldDegrees) {
    // Only z is solved for, x and y stay: 120 asked for under a parent turned 90 stores 30.
    const float z = parent_ == nullptr ? worldDegrees : worldDegrees - parent_->rotation();
    setLocalEuler({euler().x, euler().y, z});
}

Component& GameObject::attach(std::unique_ptr<Component> component, std::string typeName, std::string origin,
                              bool runAwake) {
    component->owner_ = this;
    component->typeSlot_ = Component::typeSlotOf(typeid(*component));
    if (!typeName.empty()) component->typeName_ = std::move(typeName);
    component->origin_ = std::move(origin);
    component->originFile_ = nullptr;
    component->originLine_ = 0;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_->onComponentAttached();
    // Runs last, so awake() finds the owner, the slot and the origin set and the component already
    // in the list.
    if (runAwake) ref.awake();
    return ref;
}

Component& GameObject::attach(std::unique_ptr<Component> component, std::string typeName,
                              const std::string* originFile, int originLine, bool runAwake) {
    // awake() is held back here because the other overload clears the file and line; they must be
    // in place before it runs. The file name is kept as a pointer, not copied.
    Component& ref = attach(std::move(component), std::move(typeName), std::string(), /*runAwake=*/false);
    ref.originFile_ = originFile;
    ref.originLine_ = originLine;
    if (runAwake) ref.awake();
    return ref;
}

}  // namespace hr
