#pragma once
// The builder: a scene's objects, their components and every field, made from the values of
// its file with the prefabs expanded (prefab_expansion.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/registry.h"
#include "platform/engine/scene_value.h"

namespace hr {

class Engine;
class GameObject;
class Scene;

class SceneBuilder final : public FieldResolver {
  public:
    /// Builds into `scene`; every fault goes to `faults`, and building goes on after one, so
    /// that a file's faults are all listed.
    SceneBuilder(Engine& engine, Scene& scene, std::vector<SceneFault>& faults)
        : engine_(engine), scene_(scene), faults_(faults) {}

    /// Makes the objects of `list` (a scene's "objects" or an object's "children") under
    /// `parent`, with their keys and components; the components' fields wait for
    /// resolveFields, when every object exists.
    void buildObjects(const SceneValue& list, GameObject& parent);
    /// Fills the fields of every component made so far, in file order, and validates each.
    void resolveFields();

    bool object(const SceneValue& value, GameObject*& out, std::string& error) override;
    bool binding(const SceneValue& value, Binding& out, std::string& error) override;

  private:
    struct Pending {
        Component* component;
        const ClassInfo* info;
        const SceneValue* node;
        GameObject* object;
    };

    static std::string describeParent(const GameObject& parent);
    GameObject* lookup(const std::string& path) const;
    void buildObject(const SceneValue& node, GameObject& object);
    void addComponent(GameObject& object, std::string_view type, const SceneValue& node);

    Engine& engine_;
    Scene& scene_;
    std::vector<SceneFault>& faults_;
    std::vector<Pending> pending_;
    /// The object whose component's fields are being filled: where relative paths start.
    GameObject* current_ = nullptr;
};

}  // namespace hr
