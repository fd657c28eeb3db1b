#pragma once
// Prefabs: an object of a scene written as `prefab: NAME` is the object of
// prefabs/NAME.yaml, with the keys, components and children the use gives laid over it.
//
// Within one load a prefab is read and expanded once, and kept unchanged until the scene is
// built. Its uses are made from that expansion one level deep: what a use leaves alone is a
// link to the kept value (SceneValue::shared), and only the objects, component lists and
// components the use changes are copied. The builder reads a value through resolved().

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_value.h"

namespace hr {

class SceneFileCache;

/// The value `v` stands for: itself, or the kept value it links to.
inline const SceneValue& resolved(const SceneValue& v) {
    return v.shared != nullptr ? *v.shared : v;
}

/// The entry `key` of the map `v` stands for, itself resolved, or nullptr.
inline const SceneValue* entryOf(const SceneValue& v, std::string_view key) {
    const SceneValue* e = resolved(v).get(key);
    return e != nullptr ? &resolved(*e) : nullptr;
}

/// The prefabs of one scene's load, expanded object by object. The expansions it keeps are
/// linked from the objects it expanded: it must outlive their use.
class PrefabExpansion {
  public:
    /// Prefabs are read from `prefabDir` through `files`; `filesRead`, when given, gets each
    /// prefab file read or tried.
    PrefabExpansion(std::filesystem::path prefabDir, SceneFileCache& files,
                    std::vector<std::filesystem::path>* filesRead);
    PrefabExpansion(const PrefabExpansion&) = delete;
    PrefabExpansion& operator=(const PrefabExpansion&) = delete;

    /// Expands the prefabs of `object` and of everything under it. False with a fault for a
    /// prefab that cannot be used, one that contains itself, prefabs nesting deeper than
    /// kMaxPrefabDepth and a scene growing past kMaxSceneObjects.
    bool expand(SceneValue& object, std::vector<SceneFault>& faults);
    /// The objects of the scene so far, each counted once, when it comes into being: an object
    /// written out, a prefab's objects at each use; a use's changes to the prefab's objects are
    /// not new objects.
    std::size_t objects() const { return objects_; }

  private:
    // A prefab read and expanded once in a load, for its other uses in the same load.
    struct Expanded {
        SceneValue object;               ///< its object with the prefabs under it expanded
        std::size_t objects = 0;         ///< objects in that expansion, its own object included
        std::size_t depth = 0;           ///< prefab levels it spans, itself included
        std::vector<std::string> names;  ///< the prefabs it is made of, itself included
    };

    bool expandList(SceneValue& children, std::vector<SceneFault>& faults);
    bool expandUse(SceneValue& object, const SceneValue& prefab, std::vector<SceneFault>& faults);
    bool mergeInto(SceneValue& base, SceneValue&& over, std::vector<SceneFault>& faults);
    bool mergeChildren(SceneValue& base, SceneValue&& over, std::vector<SceneFault>& faults);

    std::filesystem::path prefabDir_;
    SceneFileCache& files_;
    std::vector<std::filesystem::path>* filesRead_;
    std::vector<std::string> stack_;  ///< the prefabs being expanded, outermost first
    std::size_t objects_ = 0;
    std::size_t deepest_ = 0;        ///< the longest stack seen
    std::vector<std::string> used_;  ///< every prefab expanded, in order
    std::map<std::string, Expanded, std::less<>> done_;
    std::map<std::string, int, std::less<>> uses_;  ///< expansions from the file, by prefab
};

}  // namespace hr
