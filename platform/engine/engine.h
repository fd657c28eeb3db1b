#pragma once
// The engine: one scene at a time, the frame loop, time, phases, the store and the trace.
//
// Frame order, each frame:
//   1. input events, each turned into at most one button operation;
//   2. fixed physics steps of 1/60 s of scaled time, each followed by its contacts;
//   3. per-frame steps of active behaviours (components not yet started start first);
//   4. phases whose wait ran out;
//   5. deferred destroys.
// Drawing and sound follow, outside the engine (the device layer).
//
// Scene loads: a load asked for while the engine is calling into a scene (a button
// operation, a phase step, a contact handler, a start, a frame step) happens as soon as
// that call returns; nothing else of the old scene runs afterwards. Objects kept across
// loads (the ad manager, the music) go on running.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/phase.h"

namespace hr {

class Store;
class Trace;
class Scene;
class SceneFileCache;
class Registry;
struct SceneFault;

/// A part of the platform that takes part in the frame (physics, UI input, audio...).
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    /// Stage 1: one input event.
    virtual void onInput(const InputEvent& /*event*/) {}
    /// Stage 2: one fixed step of `seconds` (scaled game time, always 1/60).
    virtual void fixedStep(double /*seconds*/) {}
    /// After the per-frame steps of behaviours (stage 3), e.g. to move traffic.
    virtual void lateUpdate() {}
    /// The active scene is about to be torn down (its objects still exist).
    virtual void onSceneUnloading(Scene& /*scene*/) {}
    /// A new scene was built and is about to start.
    virtual void onSceneLoaded(Scene& /*scene*/) {}
    /// The scene `name` could not be built: `faults` say why, `files` are the files the load
    /// read or tried to read. The active scene, if any, goes on as it was.
    virtual void onSceneLoadFailed(const std::string& /*name*/, const std::vector<SceneFault>& /*faults*/,
                                   const std::vector<std::filesystem::path>& /*files*/) {}
    /// An object whose pose is followed (GameObject::followPose), or an ancestor of one,
    /// was moved, turned or given another parent. Told only to the modules that hear moves.
    virtual void onObjectMoved(GameObject& /*object*/) {}
    /// True for a module that hears moves (onObjectMoved), asked once when it is made: the
    /// bodies move their objects every step, and the other modules need not be called.
    virtual bool hearsMoves() const { return false; }
};

class Camera;

/// A list of objects borrowed from a per-thread pool for one walk over the tree, so that
/// walks do not allocate; walks inside walks get lists of their own.
class ObjectList {
  public:
    ObjectList();
    ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    std::vector<GameObject*>& objects;
};

/// A scene: the objects built from one scene file.
class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex, std::string file);
    ~Scene();
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& file() const { return file_; }
    /// The invisible root; its children are the scene's top objects.
    GameObject& root() const { return *root_; }
    /// "/A/B" or "A/B" from the scene's top; nullptr when not found.
    GameObject* find(std::string_view path) const;
    /// Every file its load read: the scene file first, then each prefab file once.
    const std::vector<std::filesystem::path>& files() const { return files_; }
    void setFiles(std::vector<std::filesystem::path> files) { files_ = std::move(files); }

  private:
    std::string name_;
    int buildIndex_;
    std::string file_;
    std::vector<std::filesystem::path> files_;
    std::unique_ptr<GameObject> root_;
};

enum class SleepTimeout { SystemSetting, Never };

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- content
    /// Reads `dir`/build.yaml, the scenes in build order. Returns false with `error`.
    bool setScenesDir(const std::filesystem::path& dir, std::string& error);
    const std::filesystem::path& scenesDir() const { return scenesDir_; }
    /// Scene names in build order; the first is the one the app opens with.
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const;
    /// The scene and prefab files this engine's loads have parsed, kept for its next loads.
    SceneFileCache& sceneFiles() { return *sceneFiles_; }

    // ---- scenes
    /// Loads the scene named `name`: at once when called from outside the scene, else as soon
    /// as the current call into the scene returns. An unknown or broken scene logs an error
    /// and leaves the current scene as it is. Returns false when that is already known.
    bool loadScene(std::string_view name);
    /// Loads the active scene again by its build index.
    void reloadActiveScene();
    Scene* activeScene() const { return scene_.get(); }
    /// Counts scene loads; a call into the scene that sees it change must stop.
    std::uint64_t sceneGeneration() const { return generation_; }
    /// Changes whenever an object is added, removed, shown, hidden, destroyed or retagged, a
    /// component is attached, or a scene is loaded: what is kept from a look over the tree (a
    /// search by tag, the shown road) holds for as long as this stays the same. Poses are
    /// not part of it. No two engines of the process ever share a revision.
    std::uint64_t treeRevision() const { return treeRevision_; }
    /// Invisible root of the objects kept across loads.
    GameObject& persistentRoot() const { return *persistent_; }

    // ---- objects
    /// A new empty object at the top of the active scene (or of the kept objects when no
    /// scene is loaded).
    GameObject& createObject(std::string name);
    /// Destroys `object` and its children: at once it counts as gone (no contacts, no steps,
    /// no phases, not found by tag); it is freed at the end of the frame. The objects destroyed
    /// in a frame get their onDestroy and are freed in the order the destroys were asked for
    /// (an object whose parent is destroyed too goes with the parent), whatever their addresses.
    void destroy(GameObject& object);
    /// Keeps a top object across scene loads.
    void keepAcrossLoads(GameObject& object);
    /// Every object of the scene and the kept objects, depth first in file order. The list
    /// is taken before the first call, so `fn` may change the tree.
    template <class F>
    void forEachObject(F&& fn) const {
        ObjectList list;
        collectObjects(list.objects, false);
        for (GameObject* o : list.objects) fn(*o);
    }
    /// The same walk over the objects shown in the scene only (hidden subtrees are skipped
    /// as a whole); each is still shown when `fn` gets it, unless `fn` hid it meanwhile.
    template <class F>
    void forEachActiveObject(F&& fn) const {
        ObjectList list;
        collectObjects(list.objects, true);
        for (GameObject* o : list.objects)
            if (o->activeInScene()) fn(*o);
    }
    /// The first object active in the scene that carries `tag`, in the order of
    /// forEachObject (kept objects last), or nullptr. Found through an index of tagged
    /// objects, without a walk.
    GameObject* findActiveTagged(std::string_view tag) const;
    /// Every object carrying `tag` (shown or not, the scene's and the kept ones), in the order
    /// they were tagged; empty for "Untagged". From the tag index, without a walk.
    const std::vector<GameObject*>& taggedObjects(std::string_view tag) const;
    /// True when `a` comes before `b` in the order of forEachObject.
    bool comesBefore(const GameObject& a, const GameObject& b) const;
    /// The cameras of the scene and the kept objects (shown or not), as they were awoken.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    /// Those of cameras() whose objects are shown in the scene, in the same order; looked for
    /// again only when the tree or the list of cameras changed (the screen asks for the camera
    /// in use many times a frame).
    const std::vector<Camera*>& shownCameras() const;

    // ---- time
    /// Process-wide factor of game time: 1 in play, 0 while a panel freezes it.
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale);
    /// Scaled length of the current frame in seconds (0 while the time scale is 0).
    double deltaTime() const { return deltaTime_; }
    /// Real length of the current frame in seconds.
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled game time since the engine started, in seconds.
    double gameTime() const { return gameTime_; }
    std::uint64_t frameCount() const { return frame_; }
    static constexpr double kFixedStep = 1.0 / 60.0;

    /// Runs one frame of `realSeconds` of real time.
    void runFrame(double realSeconds);

    // ---- calls into the scene
    /// Runs `fn` as one call into the scene. A scene load asked for inside happens when it
    /// returns. Returns false when the active scene changed (the caller must stop iterating
    /// the old scene's objects).
    bool dispatch(const std::function<void()>& fn);
    bool insideDispatch() const { return dispatchDepth_ > 0; }
    /// True between a call that asked for a scene load and the load itself.
    bool loadPending() const { return pendingLoad_.has_value(); }

    PhaseScheduler& phases() { return phases_; }
    Input& input() { return input_; }

    // ---- store
    /// The saved progress store. The engine makes an in-memory one if none was given; if even
    /// that cannot be opened it throws std::runtime_error with the reason.
    Store& store();
    void setStore(std::unique_ptr<Store> store);
    /// The store if one was given or made, else null (for readers that must not make one).
    const Store* storeIfAny() const { return store_.get(); }

    // ---- trace
    Trace& trace() { return *trace_; }

    // ---- sound
    /// Master volume of everything heard, 0..1 (the audio listener's volume).
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    // ---- device and app
    void setSleepTimeout(SleepTimeout timeout);
    SleepTimeout sleepTimeout() const { return sleepTimeout_; }
    void quit();
    bool quitRequested() const { return quitRequested_; }
    /// Opens a web address with the system browser. Only http and https addresses with a full
    /// domain name or IPv4 host are opened (webAddressProblem); anything else is refused with a
    /// log line naming the reason (an empty address quietly).
    bool openUrl(const std::string& url);
    /// The device's way of opening an address (SDL_OpenURL in the app); by default a log line.
    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    /// Full screen or a window: asks the device (when it has a window) and records the state
    /// the device reports back. Headless, only the state changes.
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    /// The device's way of switching: returns the state it reached.
    void setFullScreenSwitch(std::function<bool(bool)> change) { fullScreenSwitch_ = std::move(change); }
    /// The device says what the window is now (at opening, after a switch of its own).
    void noteFullScreen(bool on) { fullScreen_ = on; }
    /// The app's package identifier, a build setting.
    std::string packageId() const;

    // ---- modules
    template <class T>
    T& module() {
        if (T* found = findModule<T>()) return *found;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        moduleOrder_.push_back(owned.get());
        if (ref.hearsMoves()) moveListeners_.push_back(owned.get());
        const std::size_t slot = moduleSlot<T>();
        if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
        bySlot_[slot] = owned.get();
        modules_.emplace(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    /// Found by the class's slot: an index, not a search (vehicles ask at every step).
    template <class T>
    T* findModule() const {
        const std::size_t slot = moduleSlot<T>();
        return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
    }

    /// Logs `message` as a warning once per `key` for the life of the scene.
    void warnOnce(const std::string& key, const std::string& message);

    // ---- called by GameObject and Camera
    void onObjectDeactivated();
    /// Objects were added, removed, shown (`shown`) or hidden: the frame's lists are redone.
    void onTreeChanged(bool shown) {
        stepsStale_ = true;
        bumpTreeRevision();
        if (shown) startsPending_ = true;
    }
    void onComponentAttached() {
        stepsStale_ = true;
        bumpTreeRevision();
        startsPending_ = true;
    }
    /// Tells the modules that hear moves, all but `placer` (when not null), of a move.
    void onObjectMoved(GameObject& object, const EngineModule* placer = nullptr) {
        // As eachModule: a module made meanwhile is told from the next move on.
        const std::size_t count = moveListeners_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (moveListeners_[i] != placer) moveListeners_[i]->onObjectMoved(object);
    }
    void retag(GameObject& object, std::string_view from, std::string_view to);
    void addCamera(Camera& camera) {
        cameras_.push_back(&camera);
        shownCamerasAt_ = 0;
    }
    void removeCamera(Camera& camera) {
        std::erase(cameras_, &camera);
        shownCamerasAt_ = 0;
    }

  private:
    friend class GameObject;
    bool performLoad(const std::string& name);
    void startScene();
    void startPending();
    void runSteps();
    void flushDestroys();
    void teardownScene();
    /// Depth first in file order: the scene's objects, then the kept ones; with `shownOnly`
    /// hidden subtrees are left out.
    void collectObjects(std::vector<GameObject*>& out, bool shownOnly) const;
    /// Runs `fn` as one call into the scene (see dispatch).
    template <class F>
    bool call(F&& fn) {
        const std::uint64_t generation = generation_;
        ++dispatchDepth_;
        fn();
        --dispatchDepth_;
        if (dispatchDepth_ == 0 && pendingLoad_) loadPendingScene();
        return generation_ == generation;
    }
    void loadPendingScene();
    /// Calls `fn` on every module made so far, in the order they were made. A module made while
    /// it runs (a behaviour's first ask from a contact handler) is not called until the next
    /// time; the list may grow meanwhile.
    template <class F>
    void eachModule(F&& fn) {
        const std::size_t count = moduleOrder_.size();
        for (std::size_t i = 0; i < count; ++i) fn(*moduleOrder_[i]);
    }

    // Declared before the objects: objects leave the tag index as they are freed.
    std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
    /// The last few answers of findActiveTagged, each with the tree revision it was found at:
    /// the camera and the driving screen ask for the shown truck every frame.
    struct FoundTagged {
        std::string tag;
        std::uint64_t at = 0;  ///< 0: empty (no revision is 0)
        GameObject* found = nullptr;
    };
    mutable std::array<FoundTagged, 4> foundTagged_;
    mutable std::size_t nextFoundTagged_ = 0;
    std::vector<Camera*> cameras_;
    mutable std::vector<Camera*> shownCameras_;
    mutable std::uint64_t shownCamerasAt_ = 0;  ///< the tree revision of shownCameras_; 0: none
    /// Started components with a per-frame step on shown objects, in scene order; redone
    /// before the frame's steps when the tree changed.
    std::vector<Component*> steps_;
    std::vector<Component*> stepsRunning_;
    bool stepsStale_ = true;
    void bumpTreeRevision() { treeRevision_ = treeRevisions_.fetch_add(1, std::memory_order_relaxed); }
    /// Revisions are drawn from one count for every engine.
    static inline std::atomic<std::uint64_t> treeRevisions_{1};
    std::uint64_t treeRevision_ = treeRevisions_.fetch_add(1, std::memory_order_relaxed);
    /// Something was attached or shown since the last look for components to start.
    bool startsPending_ = true;

    std::filesystem::path scenesDir_;
    std::vector<std::string> buildList_;
    std::unique_ptr<SceneFileCache> sceneFiles_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<GameObject> persistent_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Store> store_;
    PhaseScheduler phases_;
    Input input_;
    std::map<std::type_index, std::unique_ptr<EngineModule>> modules_;
    /// The modules by the slot of their class (moduleSlot), null where none was made.
    std::vector<EngineModule*> bySlot_;
    /// A small number for each module class, the same in every engine, given on first use.
    static std::size_t nextModuleSlot();
    template <class T>
    static std::size_t moduleSlot() {
        static const std::size_t slot = nextModuleSlot();
        return slot;
    }
    std::vector<EngineModule*> moduleOrder_;
    /// The modules that hear moves, in the order they were made.
    std::vector<EngineModule*> moveListeners_;
    std::vector<GameObject*> pendingDestroy_;
    std::optional<std::string> pendingLoad_;
    std::function<bool(const std::string&)> urlOpener_;
    std::function<bool(bool)> fullScreenSwitch_;
    bool fullScreen_ = false;
    std::vector<std::string> warned_;
    std::uint64_t generation_ = 0;
    std::uint64_t frame_ = 0;
    double timeScale_ = 1.0;
    float listenerVolume_ = 1.0f;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double gameTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    int dispatchDepth_ = 0;
    SleepTimeout sleepTimeout_ = SleepTimeout::SystemSetting;
    bool quitRequested_ = false;
};

}  // namespace hr
