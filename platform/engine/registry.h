#pragma once
// The registry of component classes: each class registers its scene name, its fields (with
// the names the scene files use) and its button operations, in one function next to the
// class:
//
//   HR_REGISTER_COMPONENT(DayMode) {
//       registry.add<DayMode>("DayMode")
//           .field("failpanel", &DayMode::failpanel)
//           .field("levels", &DayMode::levels, IndexedBy::Level)
//           .op("pause", &DayMode::pause)
//           .phase("checkpoint", &DayMode::checkpoint);
//   }
//
// The scene loader creates components by name and fills their fields; buttons bind to
// operations through the same table.

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_ref.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/phase.h"
#include "platform/engine/scene_value.h"

namespace hr {

/// Which selection indexes a table field: the scenes must give it an entry for every value
/// that selection can take.
enum class IndexedBy { None, Level, Vehicle };

struct OpInfo {
    enum class Kind { Plain, IntArg, Phase };
    std::string name;
    Kind kind = Kind::Plain;
    /// Calls the operation (the int is ignored by plain ones; phases start on the object).
    std::function<void(Component&, int)> invoke;
    /// For phases: a new, unstarted run, for a caller that starts it on another host.
    std::function<Phase(Component&)> makePhase;
};

/// One button binding: "PATH.OP", "PATH.OP INT", "PATH.show" or "PATH.hide".
struct Binding {
    enum class Action { Operation, Show, Hide };
    Action action = Action::Operation;
    /// The object the binding acts on; empty once that object is destroyed.
    ObjectRef object;
    Component* target = nullptr;
    const OpInfo* op = nullptr;
    std::string className;
    std::optional<int> argument;
    /// "Controller.levelselec 3" as written, for messages.
    std::string text;
    /// Carries the binding out (one button operation).
    void invoke() const;
};

/// What the loader offers a field while it is being filled.
class FieldResolver {
  public:
    virtual ~FieldResolver() = default;
    /// An object reference: a path ("/A/B", "A/B", "./Child", "../Sibling"), or null for none.
    virtual bool object(const SceneValue& value, GameObject*& out, std::string& error) = 0;
    virtual bool binding(const SceneValue& value, Binding& out, std::string& error) = 0;
};

template <class M, class Enable = void>
struct FieldTraits;

bool parseInt(const SceneValue& v, int& out, std::string& error);
bool parseFloat(const SceneValue& v, float& out, std::string& error);
bool parseBool(const SceneValue& v, bool& out, std::string& error);

template <>
struct FieldTraits<int> {
    static constexpr const char* kKind = "a whole number";
    static bool assign(int& out, const SceneValue& v, FieldResolver&, std::string& e) {
        return parseInt(v, out, e);
    }
};
template <>
struct FieldTraits<float> {
    static constexpr const char* kKind = "a number";
    static bool assign(float& out, const SceneValue& v, FieldResolver&, std::string& e) {
        return parseFloat(v, out, e);
    }
};
template <>
struct FieldTraits<double> {
    static constexpr const char* kKind = "a number";
    static bool assign(double& out, const SceneValue& v, FieldResolver&, std::string& e) {
        float f = 0;
        if (!parseFloat(v, f, e)) return false;
        out = f;
        return true;
    }
};
template <>
struct FieldTraits<bool> {
    static constexpr const char* kKind = "true or false";
    static bool assign(bool& out, const SceneValue& v, FieldResolver&, std::string& e) {
        return parseBool(v, out, e);
    }
};
template <>
struct FieldTraits<std::string> {
    static constexpr const char* kKind = "a text";
    static bool assign(std::string& out, const SceneValue& v, FieldResolver&, std::string& e) {
        if (v.isNull()) {
            out.clear();
            return true;
        }
        if (!v.isScalar()) {
            e = "expected a text, got " + v.describe();
            return false;
        }
        out.assign(v.scalar.data(), v.scalar.size());
        return true;
    }
};
template <>
struct FieldTraits<Vec2> {
    static constexpr const char* kKind = "a pair [x, y]";
    static bool assign(Vec2& out, const SceneValue& v, FieldResolver&, std::string& e) {
        if (!v.isSequence() || v.items.size() != 2) {
            e = "expected a pair [x, y], got " + v.describe();
            return false;
        }
        return parseFloat(v.items[0], out.x, e) && parseFloat(v.items[1], out.y, e);
    }
};
template <>
struct FieldTraits<Vec3> {
    static constexpr const char* kKind = "a triple [x, y, z]";
    static bool assign(Vec3& out, const SceneValue& v, FieldResolver&, std::string& e) {
        if (!v.isSequence() || v.items.size() != 3) {
            e = "expected a triple [x, y, z], got " + v.describe();
            return false;
        }
        return parseFloat(v.items[0], out.x, e) && parseFloat(v.items[1], out.y, e) &&
               parseFloat(v.items[2], out.z, e);
    }
};
template <>
struct FieldTraits<Color> {
    static constexpr const char* kKind = "a colour \"#rrggbb\" or \"#rrggbbaa\"";
    static bool assign(Color& out, const SceneValue& v, FieldResolver&, std::string& e) {
        auto c = v.isScalar() ? Color::parse(v.scalar) : std::nullopt;
        if (!c) {
            e = std::string("expected ") + kKind + ", got " + v.describe();
            return false;
        }
        out = *c;
        return true;
    }
};
template <>
struct FieldTraits<GameObject*> {
    static constexpr const char* kKind = "an object path";
    static bool assign(GameObject*& out, const SceneValue& v, FieldResolver& r, std::string& e) {
        return r.object(v, out, e);
    }
};
template <>
struct FieldTraits<Binding> {
    static constexpr const char* kKind = "a binding \"PATH.OPERATION [INT]\"";
    static bool assign(Binding& out, const SceneValue& v, FieldResolver& r, std::string& e) {
        return r.binding(v, out, e);
    }
};
/// A reference to a component (a camera, an animator, a behaviour...) on the object at a path.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kKind = "an object path to a component";
    static bool assign(T*& out, const SceneValue& v, FieldResolver& r, std::string& e) {
        GameObject* object = nullptr;
        if (!r.object(v, object, e)) return false;
        if (object == nullptr) {
            out = nullptr;
            return true;
        }
        out = object->getComponent<T>();
        if (out == nullptr) {
            e = "the object " + object->path() + " has no " + componentName();
            return false;
        }
        return true;
    }
    static std::string componentName();
};
/// An object field, or a component field, that reads empty once its object is destroyed.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* kKind = FieldTraits<T*>::kKind;
    static bool assign(Ref<T>& out, const SceneValue& v, FieldResolver& r, std::string& e) {
        T* target = nullptr;
        if (!FieldTraits<T*>::assign(target, v, r, e)) return false;
        out = target;
        return true;
    }
};

/// Whether entries of E are written as object paths (objects, object fields, components).
template <class E>
constexpr bool kTakesObjectPath = std::string_view(FieldTraits<E>::kKind).starts_with("an object path");

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr const char* kKind = "a list";
    static bool assign(std::vector<E>& out, const SceneValue& v, FieldResolver& r, std::string& e) {
        out.clear();
        if (v.isNull()) return true;
        if constexpr (kTakesObjectPath<E>)
            if (v.isMap()) return assignPattern(out, v, r, e);
        if (!v.isSequence()) {
            e = "expected a list, got " + v.describe();
            return false;
        }
        return assignEntries(out, v.items, r, e);
    }

  private:
    /// A table written as a pattern (expandTablePattern).
    static bool assignPattern(std::vector<E>& out, const SceneValue& v, FieldResolver& r, std::string& e) {
        std::vector<SceneValue> paths;
        if (!expandTablePattern(v, r, paths, e)) return false;
        return assignEntries(out, paths, r, e);
    }
    /// Fills `out` from `items`; every entry that does not fit is reported, not only the first
    /// (the first few by their index, then how many more).
    template <class Items>
    static bool assignEntries(std::vector<E>& out, const Items& items, FieldResolver& r, std::string& e) {
        constexpr std::size_t kNamed = 8;
        std::string faults;
        std::size_t count = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            E item{};
            std::string itemError;
            if (!FieldTraits<E>::assign(item, items[i], r, itemError) && count++ < kNamed)
                faults += (faults.empty() ? "entry " : "; entry ") + std::to_string(i) + ": " + itemError;
            out.push_back(std::move(item));
        }
        if (count == 0) return true;
        if (count > kNamed) faults += "; and " + std::to_string(count - kNamed) + " more entries";
        e = faults;
        return false;
    }
};

template <>
struct FieldTraits<ObjectTable> {
    static constexpr const char* kKind = "a list";
    static bool assign(ObjectTable& out, const SceneValue& v, FieldResolver& r, std::string& e) {
        std::vector<GameObject*> objects;
        const bool ok = FieldTraits<std::vector<GameObject*>>::assign(objects, v, r, e);
        out = objects;
        return ok;
    }
};

/// A button's bindings: a list, or a single binding on its own.
template <>
struct FieldTraits<std::vector<Binding>> {
    static constexpr const char* kKind = "a binding or a list of bindings";
    static bool assign(std::vector<Binding>& out, const SceneValue& v, FieldResolver& r, std::string& e) {
        out.clear();
        if (v.isNull()) return true;
        if (v.isScalar()) {
            Binding b;
            if (!r.binding(v, b, e)) return false;
            out.push_back(std::move(b));
            return true;
        }
        if (!v.isSequence()) {
            e = "expected a binding or a list of bindings, got " + v.describe();
            return false;
        }
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            Binding b;
            std::string itemError;
            if (!r.binding(v.items[i], b, itemError)) {
                e = "binding " + std::to_string(i) + ": " + itemError;
                return false;
            }
            out.push_back(std::move(b));
        }
        return true;
    }
};

struct FieldInfo {
    std::string name;
    std::string kind;
    IndexedBy indexedBy = IndexedBy::None;
    std::function<bool(Component&, const SceneValue&, FieldResolver&, std::string&)> assign;
    /// For lists of objects: the entries as filled in (nullptr for an empty entry).
    std::function<std::vector<GameObject*>(const Component&)> objectTable;
    /// For single object references.
    std::function<GameObject*(const Component&)> objectRef;
    /// The object a reference field points at (entry `index` of a list); nullptr when the
    /// field holds no such object. Works for objects, components and lists of either.
    std::function<GameObject*(const Component&, int index)> objectAt;
    /// Where the field lies in a component of the class, to find a field's name by its address.
    std::function<const void*(const Component&)> address;
};

struct ClassInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OpInfo* op(std::string_view n) const {
        for (const auto& o : ops)
            if (o.name == n) return &o;
        return nullptr;
    }
    /// The phase operation called `n`, or nullptr when the class has none of that name.
    const OpInfo* phase(std::string_view n) const {
        const OpInfo* o = op(n);
        return o != nullptr && o->kind == OpInfo::Kind::Phase ? o : nullptr;
    }
};

class Registry;

namespace detail {
template <class M>
GameObject* objectOfValue(const M& value) {
    if constexpr (std::is_same_v<M, GameObject*>) {
        return value;
    } else if constexpr (requires { value.get(); }) {
        return objectOfValue(value.get());
    } else if constexpr (std::is_pointer_v<M>) {
        if constexpr (std::is_base_of_v<Component, std::remove_pointer_t<M>>)
            return value != nullptr ? &value->gameObject() : nullptr;
        else
            return nullptr;
    } else {
        return nullptr;
    }
}
}  // namespace detail

/// The object held by a reference field (entry `index` of a list field).
template <class M>
GameObject* objectOf(const M& value, int index) {
    if constexpr (requires {
                      value.size();
                      value[0];
                      typename M::value_type;
                  } &&
                  !std::is_same_v<M, std::string>) {
        if (index < 0 || static_cast<std::size_t>(index) >= value.size()) return nullptr;
        return detail::objectOfValue(value[static_cast<std::size_t>(index)]);
    } else {
        return index == 0 ? detail::objectOfValue(value) : nullptr;
    }
}

template <class T>
class ClassBuilder {
  public:
    ClassBuilder(Registry& registry, ClassInfo& info) : registry_(registry), info_(info) {}

    /// A field; `member` may belong to a base class of T.
    template <class M, class C>
    ClassBuilder& field(std::string name, M C::*member, IndexedBy indexedBy = IndexedBy::None) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<M>::kKind;
        f.indexedBy = indexedBy;
        f.assign = [member](Component& c, const SceneValue& v, FieldResolver& r, std::string& e) {
            return FieldTraits<M>::assign(static_cast<T&>(c).*member, v, r, e);
        };
        if constexpr (std::is_same_v<M, std::vector<GameObject*>>)
            f.objectTable = [member](const Component& c) { return static_cast<const T&>(c).*member; };
        if constexpr (std::is_same_v<M, ObjectTable>)
            f.objectTable = [member](const Component& c) {
                return (static_cast<const T&>(c).*member).objects();
            };
        if constexpr (std::is_same_v<M, GameObject*>)
            f.objectRef = [member](const Component& c) { return static_cast<const T&>(c).*member; };
        if constexpr (std::is_same_v<M, ObjectRef>)
            f.objectRef = [member](const Component& c) { return (static_cast<const T&>(c).*member).get(); };
        f.objectAt = [member](const Component& c, int index) -> GameObject* {
            return objectOf(static_cast<const T&>(c).*member, index);
        };
        f.address = [member](const Component& c) -> const void* {
            return &(static_cast<const T&>(c).*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    ClassBuilder& op(std::string name, void (T::*fn)()) {
        info_.ops.push_back(
            {std::move(name), OpInfo::Kind::Plain, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    ClassBuilder& op(std::string name, void (T::*fn)(int)) {
        info_.ops.push_back({std::move(name), OpInfo::Kind::IntArg,
                             [fn](Component& c, int a) { (static_cast<T&>(c).*fn)(a); }});
        return *this;
    }
    /// A phase operation: invoking it (from a script) starts a new run on the object.
    ClassBuilder& phase(std::string name, Phase (T::*fn)());

  private:
    Registry& registry_;
    ClassInfo& info_;
};

class Registry {
  public:
    /// The registry of this process; classes add themselves at static initialisation.
    static Registry& global();

    template <class T>
    ClassBuilder<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ClassInfo& info = classes_[name];
        info.name = name;
        info.type = std::type_index(typeid(T));
        info.create = [] { return makeComponent<T>(); };
        byType_[info.type] = &info;
        return ClassBuilder<T>(*this, info);
    }
    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* findByType(std::type_index type) const;
    /// The class of a live component (by the name it was made under, or its type).
    const ClassInfo* classOf(const Component& component) const;
    const std::map<std::string, ClassInfo, std::less<>>& classes() const { return classes_; }
    /// The registered name of the field at `member` in `component`, or nullptr when the
    /// component's class registers no field there.
    const std::string* fieldName(const Component& component, const void* member) const;

    /// A class-wide selection field (the garages' _index, the level screens' levelno),
    /// so that scripts and tools can read it by its class name.
    void addSelection(std::string className, int* field) { selections_[std::move(className)] = field; }
    int* selection(std::string_view className) const {
        auto it = selections_.find(className);
        return it == selections_.end() ? nullptr : it->second;
    }
    const std::map<std::string, int*, std::less<>>& selections() const { return selections_; }

  private:
    std::map<std::string, int*, std::less<>> selections_;
    std::map<std::string, ClassInfo, std::less<>> classes_;
    std::map<std::type_index, ClassInfo*> byType_;
};

/// Starts `phase` with the component's object as host.
void startPhaseOn(Component& host, Phase phase);

template <class T>
ClassBuilder<T>& ClassBuilder<T>::phase(std::string name, Phase (T::*fn)()) {
    info_.ops.push_back({std::move(name), OpInfo::Kind::Phase,
                         [fn](Component& c, int) { startPhaseOn(c, (static_cast<T&>(c).*fn)()); },
                         [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
}

template <class T>
std::string FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>>::componentName() {
    const ClassInfo* info = Registry::global().findByType(std::type_index(typeid(T)));
    return info != nullptr ? info->name : std::string("component of the expected kind");
}

}  // namespace hr

#define HR_REGISTER_COMPONENT(Type)                         \
    static void hrRegister##Type(::hr::Registry& registry); \
    [[maybe_unused]] static const bool hrRegistered##Type = \
        (hrRegister##Type(::hr::Registry::global()), true); \
    static void hrRegister##Type(::hr::Registry& registry)
