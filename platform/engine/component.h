#pragma once
// Components are what an object is made of: its behaviours (the game's classes) and the
// engine's own parts (bodies, cameras, animators, images, texts, buttons...).

#include <string>
#include <string_view>

namespace hr {

class Engine;
class GameObject;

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
    /// "file:line" of the scene entry that made this component, or "" for runtime ones.
    const std::string& origin() const { return origin_; }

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

  private:
    friend class GameObject;
    friend class Engine;
    friend class SceneBuilder;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    std::string origin_;
    bool started_ = false;
};

}  // namespace hr
