/*
 * Runs the engine's frame loop and owns the scene tree and the tree of kept objects beside it. A
 * load builds the new scene in full before tearing the old one down, then awakes and starts its
 * components. Code entered through call() may ask for a load, which waits until the outermost call
 * returns; loops over components compare the generation counter to notice that and stop touching
 * freed objects. Destroys are queued in the same spirit and carried out at the end of runFrame.
 * Tag answers, shown cameras and the step list are kept between looks and redone when the tree
 * revision or a stale flag says so.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_set>

#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file_cache.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "platform/engine/web_address.h"

#ifndef HAULROAD_PACKAGE_ID
// Used only when the build does not define the macro itself; packageId() returns whichever value
// is in force.
#define HAULROAD_PACKAGE_ID "com.haulroad.game"
#endif

namespace hr {

namespace {
// An object counts as under itself, so a test against a root also matches that root.
bool isUnder(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Appends parents before their children and leaves out `object` itself, so a caller that needs the
// top as well must add it first, as flushDestroys does.
void collectDepthFirst(GameObject& object, std::vector<GameObject*>& out) {
    for (const auto& c : object.children()) {
        out.push_back(c.get());
        collectDepthFirst(*c, out);
    }
}

// An inactive child is skipped together with everything below it. `object` itself is not tested.
void collectShown(GameObject& object, std::vector<GameObject*>& out) {
    for (const auto& c : object.children()) {
        if (!c->activeInScene()) continue;
        out.push_back(c.get());
        collectShown(*c, out);
    }
}

/// Lists lent to walks over the tree, per thread; a walk inside a walk takes the next one.
struct ObjectListPool {
    // Each list sits behind its own pointer because take() hands out references: growing the outer
    // vector moves the pointers, not the lists, so an outer walk's list stays put while an inner
    // walk adds one.
    std::vector<std::unique_ptr<std::vector<GameObject*>>> lists;
    std::size_t used = 0;
    std::vector<GameObject*>& take() {
        // With one list made and lent (used = 1, size = 1), a nested walk makes a second; later
        // walks of the same depth find both ready with their capacity kept.
        if (used == lists.size()) lists.push_back(std::make_unique<std::vector<GameObject*>>());
        std::vector<GameObject*>& list = *lists[used++];
        list.clear();
        return list;
    }
};
// One pool per thread, so lending needs no lock; an ObjectList must end on the thread that made
// it.
thread_local ObjectListPool gObjectLists;

constexpr std::string_view kUntagged = "Untagged";
}  // namespace

ObjectList::ObjectList() : objects(gObjectLists.take()) {}

// Giving back only lowers the count, so lists must be returned in the reverse order of taking.
// Scoped locals do this by themselves; an ObjectList that outlived a later one would have its list
// lent twice.
ObjectList::~ObjectList() {
    --gObjectLists.used;
}

// ---------------------------------------------------------------- Scene

Scene::Scene(Engine& engine, std::string name, int buildIndex, std::string file)
    : name_(std::move(name)),
      buildIndex_(buildIndex),
      file_(std::move(file)),
      root_(std::make_unique<GameObject>(engine, "")) {}

Scene::~Scene() = default;

GameObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // An empty path, or one of slashes only, finds nothing rather than the invisible root.
    if (path.empty()) return nullptr;
    return root_->find(path);
}

// ---------------------------------------------------------------- Engine

Engine::Engine()
    : sceneFiles_(std::make_unique<SceneFileCache>()),
      persistent_(std::make_unique<GameObject>(*this, "")),
      trace_(std::make_unique<Trace>()),
      phases_(*this) {}

Engine::~Engine() {
    // The scene goes first, while the modules still exist to hear onSceneUnloading.
    teardownScene();
    // Kept objects go last, with their phases.
    phases_.dropIf([](const GameObject&) { return true; });
    std::vector<GameObject*> all;
    collectDepthFirst(*persistent_, all);
    // Every onDestroy runs before anything is freed, so a handler can still reach the other kept
    // objects.
    for (GameObject* o : all)
        for (const auto& c : o->components()) c->onDestroy();
    // The kept objects are freed before the modules, so that their destructors can still find a
    // module. The slot table holds bare pointers into modules_ and is emptied before the modules
    // go.
    persistent_.reset();
    bySlot_.clear();
    modules_.clear();
}

// The count is shared by all engines of the process, and moduleSlot keeps the number drawn for
// each class: the first class asked for gets 0, the next 1. Relaxed order is enough because only
// uniqueness matters.
std::size_t Engine::nextModuleSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The directory and the list change together and only on success; after a failure the engine keeps
// the ones it had. Only the first fault is reported in `error`.
bool Engine::setScenesDir(const std::filesystem::path& dir, std::string& error) {
    std::vector<std::string> names;
    std::vector<SceneFault> faults;
    if (!readBuildList(dir / "build.yaml", names, faults)) {
        error = faults.empty() ? "cannot read " + (dir / "build.yaml").string() : faults.front().text();
        return false;
    }
    scenesDir_ = dir;
    buildList_ = std::move(names);
    return true;
}

// Gives the first match, or -1, which loadScene takes to mean that the scene may not be loaded.
int Engine::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

bool Engine::loadScene(std::string_view name) {
    if (buildIndexOf(name) < 0) {
        log::error("cannot load the scene \"" + std::string(name) + "\": it is not in " +
                   (scenesDir_ / "build.yaml").string() + "; staying in the current scene");
        return false;
    }
    // Here true means only that the request was accepted: the build may still fail later. A second
    // request within the same outermost call replaces the first, so the last one asked for is
    // loaded.
    if (dispatchDepth_ > 0) {
        pendingLoad_ = std::string(name);
        return true;
    }
    return performLoad(std::string(name));
}

// Goes through loadScene, so a reload asked for from inside a call is put off like any other load.
void Engine::reloadActiveScene() {
    if (scene_ == nullptr) return;
    const int index = scene_->buildIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= buildList_.size()) return;
    loadScene(buildList_[static_cast<std::size_t>(index)]);
}

bool Engine::performLoad(const std::string& name) {
    const int index = buildIndexOf(name);
    const std::filesystem::path file = scenesDir_ / (name + ".yaml");
    std::vector<SceneFault> faults;
    std::vector<std::filesystem::path> files;
    // Built while the old scene is still whole, so a failed build can return without having
    // changed the active scene.
    std::unique_ptr<Scene> next = SceneLoader::build(*this, name, index, file, faults, &files);
    if (next == nullptr) {
        for (const SceneFault& f : faults) log::error(f.text());
        log::error("the scene \"" + name + "\" could not be loaded; staying in the current scene");
        eachModule([&](EngineModule& m) { m.onSceneLoadFailed(name, faults, files); });
        return false;
    }
    next->setFiles(std::move(files));
    teardownScene();
    scene_ = std::move(next);
    // Loops that were walking the old scene compare this number after each call and stop when it
    // differs. It must change before control returns to them, as their component pointers are no
    // longer valid.
    ++generation_;
    bumpTreeRevision();
    warned_.clear();
    trace_->record("scene", {{"name", name}, {"index", index}});
    eachModule([&](EngineModule& m) { m.onSceneLoaded(*scene_); });
    // Every field is resolved: let components set themselves up, then start in file order.
    std::vector<GameObject*> objects;
    // The list is taken before the first awake, so objects that an awake adds are not visited by
    // this loop.
    collectDepthFirst(scene_->root(), objects);
    for (GameObject* o : objects)
        for (const auto& c : o->components()) c->awake();
    // All awakes are done by now, so a start can rely on every listed component having been set
    // up. The result stays true even if one of these starts has already loaded another scene.
    startScene();
    return true;
}

// Covers only the scene's own objects; components waiting on kept objects are left to
// startPending.
void Engine::startScene() {
    const std::uint64_t generation = generation_;
    std::vector<GameObject*> objects;
    collectDepthFirst(scene_->root(), objects);
    std::vector<Component*> toStart;
    for (GameObject* o : objects)
        if (o->activeInScene())
            for (const auto& c : o->components()) toStart.push_back(c.get());
    stepsStale_ = true;
    for (Component* c : toStart) {
        if (generation_ != generation) return;  // a start loaded another scene
        // An earlier start may have hidden this object. Its component then stays unstarted, to be
        // picked up by startPending after the object is shown again.
        if (c->started_ || !c->gameObject().activeInScene()) continue;
        // Set before the call, so a nested look for unstarted components does not start this one
        // twice.
        c->started_ = true;
        if (!call([c] { c->start(); })) return;
    }
}

// The order matters: modules are told first, while the objects exist; phases and queued destroys
// that point into the tree are dropped next; then each component gets onDestroy, and only then is
// the tree freed. Kept objects and their queued destroys are untouched.
void Engine::teardownScene() {
    if (scene_ == nullptr) return;
    eachModule([&](EngineModule& m) { m.onSceneUnloading(*scene_); });
    GameObject& root = scene_->root();
    phases_.dropIf([&](const GameObject& host) { return isUnder(host, root); });
    std::erase_if(pendingDestroy_, [&](GameObject* o) { return isUnder(*o, root); });
    std::vector<GameObject*> objects;
    collectDepthFirst(root, objects);
    for (GameObject* o : objects)
        for (const auto& c : o->components()) c->onDestroy();
    scene_.reset();
    bumpTreeRevision();
    stepsStale_ = true;
    // The list holds bare pointers to components just freed. It may also hold those of kept
    // objects, which the stale flag brings back at the next runSteps.
    steps_.clear();
}

GameObject& Engine::createObject(std::string name) {
    GameObject& parent = scene_ != nullptr ? scene_->root() : *persistent_;
    return parent.addChild(std::move(name));
}

void Engine::destroy(GameObject& object) {
    // A second destroy of the same object is ignored, which keeps it from being queued twice, and
    // a root, having no parent, cannot be destroyed.
    if (object.isDestroyed() || object.parent() == nullptr) return;
    trace_->record("destroy", {{"object", object.path()}});
    object.markDestroyed();
    pendingDestroy_.push_back(&object);
    phases_.dropInactiveHosts();
}

void Engine::flushDestroys() {
    if (pendingDestroy_.empty()) return;
    // Free only the top-most destroyed objects; their children go with them. They go in the
    // order their destroys were asked for (a child asked for before its parent goes with the
    // parent, at the child's turn), never by address: their bodies leave the physics world in
    // that order, the same in every run.
    std::vector<GameObject*> tops;
    std::unordered_set<const GameObject*> seen;
    for (GameObject* o : pendingDestroy_) {
        // Climbs while the parent is destroyed too. If B is destroyed and then its parent A, both
        // climb to A; the set lets A in once, so the subtree is freed once.
        GameObject* top = o;
        while (top->parent() != nullptr && top->parent()->isDestroyed()) top = top->parent();
        if (seen.insert(top).second) tops.push_back(top);
    }
    // Emptied before the handlers run, so a destroy asked for in an onDestroy joins a fresh list
    // for the next flush instead of changing this one.
    pendingDestroy_.clear();
    for (GameObject* top : tops) {
        std::vector<GameObject*> subtree{top};
        collectDepthFirst(*top, subtree);
        for (GameObject* o : subtree)
            for (const auto& c : o->components()) c->onDestroy();
        if (GameObject* parent = top->parent()) parent->release(*top);  // frees it
    }
}

// Ownership moves from the present parent to the kept root, with the children going along. An
// object already kept, or a root, is left as it is.
void Engine::keepAcrossLoads(GameObject& object) {
    if (isUnder(object, *persistent_)) return;
    GameObject* parent = object.parent();
    if (parent == nullptr) return;
    std::unique_ptr<GameObject> owned = parent->release(object);
    if (owned) persistent_->adopt(std::move(owned));
}

void Engine::collectObjects(std::vector<GameObject*>& out, bool shownOnly) const {
    // The scene comes before the kept objects; comesBefore must give the same answer for objects
    // in different trees.
    for (GameObject* root : {scene_ != nullptr ? &scene_->root() : nullptr, persistent_.get()}) {
        if (root == nullptr) continue;
        if (shownOnly)
            collectShown(*root, out);
        else
            collectDepthFirst(*root, out);
    }
}

GameObject* Engine::findActiveTagged(std::string_view tag) const {
    // Which object is found changes only with the tree (shown, hidden, retagged, moved in the
    // tree, added, destroyed, freed): an answer holds while the revision it was found at does.
    for (const FoundTagged& f : foundTagged_)
        if (f.at == treeRevision_ && f.tag == tag) return f.found;
    // The index lists objects in the order they were tagged, not in tree order, so every shown
    // candidate is compared and the earliest in the tree wins.
    GameObject* first = nullptr;
    if (auto it = tagged_.find(tag); it != tagged_.end())
        for (GameObject* o : it->second)
            if (o->activeInScene() && (first == nullptr || comesBefore(*o, *first))) first = o;
    // The slots are refilled in turn: four different tags fill 0 to 3 and a fifth overwrites 0. A
    // null answer is kept too, so asking again for a tag nobody shows costs no search.
    FoundTagged& kept = foundTagged_[nextFoundTagged_];
    nextFoundTagged_ = (nextFoundTagged_ + 1) % foundTagged_.size();
    kept.tag.assign(tag);
    kept.at = treeRevision_;
    kept.found = first;
    return first;
}

// The reference is to the live index entry, which retag changes and erases once its last object
// leaves. Do not hold it, or loop over it, across tag changes.
const std::vector<GameObject*>& Engine::taggedObjects(std::string_view tag) const {
    static const std::vector<GameObject*> kNone;
    auto it = tagged_.find(tag);
    return it == tagged_.end() ? kNone : it->second;
}

const std::vector<Camera*>& Engine::shownCameras() const {
    // addCamera and removeCamera set the mark to 0, which no revision equals, so a changed camera
    // list forces a new look even when the tree is the same.
    if (shownCamerasAt_ == treeRevision_) return shownCameras_;
    shownCameras_.clear();
    for (Camera* c : cameras_)
        if (c->gameObject().activeInScene()) shownCameras_.push_back(c);
    shownCamerasAt_ = treeRevision_;
    return shownCameras_;
}

bool Engine::comesBefore(const GameObject& a, const GameObject& b) const {
    if (&a == &b) return false;
    // A sort's comparison: walk up without allocating. Bring both to one depth; then up in step
    // to the children of their nearest shared ancestor, whose order decides.
    const auto depth = [](const GameObject* o) {
        std::size_t d = 0;
        for (; o->parent() != nullptr; o = o->parent()) ++d;
        return d;
    };
    const GameObject* x = &a;
    const GameObject* y = &b;
    std::size_t dx = depth(x), dy = depth(y);
    // Example: a = /A/B/C is at depth 3 and b = /A/D at depth 2. x climbs once to B, B and D share
    // the parent A, and whichever comes first among A's children decides.
    for (; dx > dy; --dx) x = x->parent();
    if (x == y) return false;  // `b` holds `a`: a parent comes before its children
    for (; dy > dx; --dy) y = y->parent();
    if (x == y) return true;  // `a` holds `b`
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    // Both walks ended at a root without meeting, so the objects are in different trees, and the
    // scene's tree goes first.
    if (x->parent() == nullptr) return scene_ != nullptr && x == &scene_->root();  // two trees
    for (const auto& c : x->parent()->children()) {
        if (c.get() == x) return true;
        if (c.get() == y) return false;
    }
    return false;
}

// "Untagged" is never indexed, so moving to or from it touches one side only. A newly tagged
// object goes to the end of its list.
void Engine::retag(GameObject& object, std::string_view from, std::string_view to) {
    bumpTreeRevision();
    if (from != kUntagged) {
        auto it = tagged_.find(from);
        if (it != tagged_.end()) {
            std::erase(it->second, &object);
            if (it->second.empty()) tagged_.erase(it);
        }
    }
    if (to != kUntagged) {
        auto it = tagged_.find(to);
        if (it == tagged_.end()) it = tagged_.emplace(std::string(to), std::vector<GameObject*>{}).first;
        it->second.push_back(&object);
    }
}

void Engine::setTimeScale(double scale) {
    // Written as a negation so that NaN is caught as well, since every comparison with NaN is
    // false: both -0.5 and NaN become 0. The trace gets the corrected value.
    if (!(scale >= 0.0)) {
        log::warning("a time scale below 0 is not possible; using 0");
        scale = 0.0;
    }
    timeScale_ = scale;
    trace_->record("timescale", {{"value", scale}});
}

bool Engine::dispatch(const std::function<void()>& fn) {
    return call(fn);
}

void Engine::loadPendingScene() {
    std::string name = std::move(*pendingLoad_);
    // Cleared before the load, because the new scene's starts run inside it: a stale request would
    // be loaded again after the first start, and clearing it afterwards would lose a request made
    // by one of them.
    pendingLoad_.reset();
    performLoad(name);
}

void Engine::startPending() {
    // Only a component attached or an object shown since the last look can be waiting.
    if (!startsPending_) return;
    // Lowered before the starts run, so anything they attach or show raises it again for the next
    // frame.
    startsPending_ = false;
    const std::uint64_t generation = generation_;
    std::vector<Component*> pending;
    {
        ObjectList shown;
        collectObjects(shown.objects, true);
        for (GameObject* o : shown.objects)
            for (const auto& c : o->components())
                if (!c->started_) pending.push_back(c.get());
    }
    if (pending.empty()) return;
    // Makes runSteps rebuild its list, so that components started here also get their step in this
    // same frame.
    stepsStale_ = true;
    for (Component* c : pending) {
        if (generation_ != generation) return;
        if (c->started_ || !c->gameObject().activeInScene()) continue;
        c->started_ = true;
        call([c] { c->start(); });
    }
}

void Engine::runSteps() {
    if (stepsStale_) {
        stepsStale_ = false;
        steps_.clear();
        ObjectList shown;
        collectObjects(shown.objects, true);
        for (GameObject* o : shown.objects)
            for (const auto& c : o->components())
                if (c->started_ && c->frameStep_) steps_.push_back(c.get());
    }
    if (steps_.empty()) return;
    // The frame's list as it stands now: steps may show, hide, add or destroy objects.
    const std::uint64_t generation = generation_;
    // A step can load a scene, which clears steps_, so the loop runs over a copy. The copy is a
    // member in order to reuse its memory from frame to frame.
    stepsRunning_ = steps_;
    for (Component* c : stepsRunning_) {
        if (generation_ != generation) break;
        // An object destroyed by an earlier step is still allocated, as flushDestroys runs later
        // in the frame, so it can be asked and skipped.
        if (!c->gameObject().activeInScene()) continue;
        call([c] { c->update(); });
    }
}

void Engine::runFrame(double realSeconds) {
    ++frame_;
    unscaledDeltaTime_ = realSeconds;
    deltaTime_ = realSeconds * timeScale_;
    gameTime_ += deltaTime_;
    trace_->setClock(frame_, gameTime_);

    // 1. input
    std::vector<InputEvent> events = input_.beginFrame();
    for (const InputEvent& e : events) eachModule([&](EngineModule& m) { m.onInput(e); });

    // 2. fixed physics steps
    fixedAccumulator_ += deltaTime_;
    // Time left over carries to the next frame: 0.04 s at scale 1 gives two steps and leaves about
    // 0.0067 s. The small tolerance lets a step run when rounding leaves the sum a hair under
    // 1/60; otherwise it would slip to the next frame.
    while (fixedAccumulator_ >= kFixedStep - 1e-9) {
        fixedAccumulator_ -= kFixedStep;
        eachModule([&](EngineModule& m) { m.fixedStep(kFixedStep); });
    }

    // 3. per-frame steps
    startPending();
    runSteps();
    eachModule([&](EngineModule& m) { m.lateUpdate(); });

    // 4. phases
    phases_.resumeDue(gameTime_, frame_);

    // 5. deferred destroys
    flushDestroys();
}

Store& Engine::store() {
    if (store_ == nullptr) {
        std::string error;
        std::unique_ptr<Store> memory = Store::open(":memory:", error);
        // Nothing can be read or written without a store: stop with the reason rather than
        // hand out a store that is not there.
        if (memory == nullptr) throw std::runtime_error("the engine has no store: " + error);
        setStore(std::move(memory));  // its writes are traced like those of a given store
    }
    return *store_;
}

void Engine::setStore(std::unique_ptr<Store> store) {
    // A null store is accepted; store() then makes an in-memory one when next asked. The observer
    // holds `this`, so the store must not outlive the engine.
    store_ = std::move(store);
    if (store_ != nullptr)
        store_->setWriteObserver([this](std::string_view key, int value) {
            trace_->record("store", {{"key", std::string(key)}, {"value", value}});
        });
}

void Engine::setListenerVolume(float volume) {
    // Clamped before it is traced: asking for 1.5 records 1.
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    trace_->record("volume", {{"value", listenerVolume_}});
}

void Engine::setSleepTimeout(SleepTimeout timeout) {
    sleepTimeout_ = timeout;
    trace_->record("sleeptimeout", {{"value", timeout == SleepTimeout::Never ? "never" : "system"}});
}

void Engine::setFullScreen(bool on) {
    // Without a switch the request itself becomes the state. With one, its answer counts: asked
    // for true and answered false, fullScreen() is false.
    fullScreen_ = fullScreenSwitch_ ? fullScreenSwitch_(on) : on;
    // What was asked, not what the window reached: a replay without a window writes the same.
    trace_->record("fullscreen", {{"value", on}});
}

void Engine::quit() {
    // Only raises a flag; the current frame still runs to its end.
    quitRequested_ = true;
    trace_->record("quit");
}

bool Engine::openUrl(const std::string& url) {
    // The address is checked before any opener is called, so a refused one never reaches the
    // device.
    if (const std::string problem = webAddressProblem(url); !problem.empty()) {
        if (!url.empty()) log::warning("refusing to open " + quoteSceneText(url, 200) + ": " + problem);
        trace_->record("openurl", {{"url", url}, {"opened", false}});
        return false;
    }
    // Recorded before the opener runs: it says the address was accepted, while the return value
    // carries the opener's own answer.
    trace_->record("openurl", {{"url", url}, {"opened", true}});
    if (urlOpener_) return urlOpener_(url);
    log::info("open " + url);
    return true;
}

std::string Engine::packageId() const {
    return HAULROAD_PACKAGE_ID;
}

void Engine::warnOnce(const std::string& key, const std::string& message) {
    // performLoad empties this list after a successful build, so the same key can warn again in
    // the next scene.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    log::warning(message);
}

void Engine::onObjectDeactivated() {
    phases_.dropInactiveHosts();
}

}  // namespace hr
