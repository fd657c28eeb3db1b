#pragma once
// Components are what an object is made of: its behaviours (the game's classes) and the
// engine's own parts (bodies, cameras, animators, images, texts, buttons...).

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace hr {

class Engine;
class GameObject;
class Component;

/// True when T has a per-frame step of its own (it or a base between it and Component
/// overrides update()); the engine steps only such components each frame.
template <class T>
constexpr bool kHasFrameStep = !std::is_same_v<decltype(&T::update), void (Component::*)()>;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *owner_; }
    /// The engine running the scene of this component.
    Engine& engine() const;

    /// The registered class name ("DayMode", "Rigidbody"...); empty for unregistered types.
    const std::string& typeName() const { return typeName_; }
    /// "file:line" of the scene entry that made this component, or "" for runtime ones. Made
    /// on the first call (messages only): a scene gives the file and the line. Not to be asked
    /// for from two threads at once.
    const std::string& origin() const;

    /// Called once the whole scene is built and every field resolved, before any start,
    /// and for components added at run time right after they are added.
    virtual void awake() {}
    /// Called once, when the component is first active in the scene: at scene start in file
    /// order, or before the first frame step after its object is shown.
    virtual void start() {}
    /// The per-frame step, for active, started components.
    virtual void update() {}
    /// Trigger contacts, delivered after the physics step with the other object.
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}
    /// The object became active or inactive in the scene (shown/hidden, or destroyed).
    virtual void onActiveInSceneChanged(bool /*active*/) {}
    /// Called once before the component is freed (scene unload or destroy).
    virtual void onDestroy() {}
    /// Checked by the scene loader once the fields are filled: an empty text when the
    /// values make sense, else what is wrong with them.
    virtual std::string validate() const { return {}; }

    bool started() const { return started_; }
    /// Tells the engine whether this component has a per-frame step; made components of a
    /// known class are marked by makeComponent. Unmarked ones are stepped.
    void setHasFrameStep(bool steps) { frameStep_ = steps; }

    /// A small number for the component's class, the same for every component of that class
    /// (set when it is attached); -1 before.
    int typeSlot() const { return typeSlot_; }
    /// The slot of a class, given its type_info (assigned on first use).
    static int typeSlotOf(const std::type_info& type);

  private:
    friend class GameObject;
    friend class Engine;
    friend class SceneBuilder;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    mutable std::string origin_;               ///< the origin as text, once made or given
    const std::string* originFile_ = nullptr;  ///< or the file of its scene entry, kept for the process
    int originLine_ = 0;
    int typeSlot_ = -1;
    bool started_ = false;
    bool frameStep_ = true;
};

/// A new component of class T, marked with whether it has a per-frame step.
template <class T, class... Args>
std::unique_ptr<T> makeComponent(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    made->setHasFrameStep(kHasFrameStep<T>);
    return made;
}

/// Whether a component is a T (or derived from it), by its class slot: the answer for each
/// class is found once with dynamic_cast and kept, so that lookups by type cost a load and
/// a compare per component.
template <class T>
bool componentIs(const Component& c) {
    constexpr int kSlots = 1024;
    static std::atomic<signed char> known[kSlots] = {};  // 0 not yet known, 1 is a T, -1 is not
    const int slot = c.typeSlot();
    if (slot < 0 || slot >= kSlots) return dynamic_cast<const T*>(&c) != nullptr;
    signed char answer = known[slot].load(std::memory_order_relaxed);
    if (answer == 0) {
        answer = dynamic_cast<const T*>(&c) != nullptr ? 1 : -1;
        known[slot].store(answer, std::memory_order_relaxed);
    }
    return answer > 0;
}

}  // namespace hr
