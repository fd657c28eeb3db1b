#pragma once
// Object fields of behaviours: `ObjectRef` (one object), `Ref<T>` (a component of one) and
// `ObjectTable` (a per-level or per-vehicle list of objects). A field reads as empty once the
// object it points at is destroyed,
// so a behaviour never reaches a freed object through a field. A field's name is the one its
// class registered it under (Registry::fieldName): warnings about a missing object find it
// there, and call sites do not spell it again.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/game_object.h"

namespace hr {

struct SceneValue;
class FieldResolver;

/// An object with the name it goes by in warnings (a field's name, "levels[2]"...).
struct NamedObject {
    GameObject* object = nullptr;
    std::string_view name;
    operator GameObject*() const { return object; }
    GameObject* operator->() const { return object; }
};

/// A field holding a T: an object, or a component (a camera, a text, a behaviour...) of one.
/// It reads as nullptr once that object is destroyed (a component goes with its object).
template <class T>
class Ref {
  public:
    Ref() = default;
    explicit Ref(T* target) { *this = target; }
    Ref& operator=(T* target) {
        target_ = target;
        life_ = target != nullptr ? objectOf(*target).lifeToken() : std::weak_ptr<const void>{};
        return *this;
    }
    /// The target, or nullptr when none was given or its object has been destroyed since.
    T* get() const {
        if (target_ == nullptr || life_.expired() || objectOf(*target_).isDestroyed()) return nullptr;
        return target_;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

  private:
    static const GameObject& objectOf(const T& target) {
        if constexpr (std::is_same_v<T, GameObject>)
            return target;
        else
            return target.gameObject();
    }
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

using ObjectRef = Ref<GameObject>;

class ObjectTable {
  public:
    ObjectTable() = default;
    ObjectTable(std::initializer_list<GameObject*> objects) { assign(objects.begin(), objects.end()); }
    ObjectTable& operator=(std::initializer_list<GameObject*> objects) {
        assign(objects.begin(), objects.end());
        return *this;
    }
    ObjectTable& operator=(const std::vector<GameObject*>& objects) {
        assign(objects.begin(), objects.end());
        return *this;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    /// Entry `index` (which must exist); nullptr for an empty or destroyed entry.
    GameObject* operator[](std::size_t index) const { return entries_[index].get(); }
    void push_back(GameObject* object) { entries_.emplace_back(object); }
    void clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    /// The entries as they read now.
    std::vector<GameObject*> objects() const {
        std::vector<GameObject*> out;
        out.reserve(entries_.size());
        for (const ObjectRef& r : entries_) out.push_back(r.get());
        return out;
    }
    using value_type = ObjectRef;

  private:
    template <class It>
    void assign(It first, It last) {
        entries_.clear();
        for (; first != last; ++first) entries_.emplace_back(*first);
    }
    std::vector<ObjectRef> entries_;
};

/// A table written as a pattern over the children of one object, so that a new level needs
/// no new entries in a controller's tables:
///
///   lastcam: {each: Levels, path: Destination/ArrivalCam}   # Levels/<child>/Destination/ArrivalCam
///   minimap: {each: Levels, path: /UI/Minimap}              # the same object for every child
///   levels: {each: Levels}                                  # the children themselves
///   levels: {each: Canvas/Levels, from: 1}                  # from the second child on
///
/// Gives the path of each entry, in the children's order, as a scalar carrying the pattern's
/// file and line. False (and `error`) when the pattern is malformed or `each` names no object.
bool expandTablePattern(const SceneValue& pattern, FieldResolver& resolver, std::vector<SceneValue>& paths,
                        std::string& error);

}  // namespace hr
