#include "platform/engine/scene_loader.h"

#include <yaml.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <new>
#include <set>
#include <tuple>
#include <unordered_set>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/registry.h"

namespace hr {

const std::string* sceneSourceName(const std::string& file) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;  // a node per name: its address stays
    std::lock_guard lock(mutex);
    return &*names.insert(file).first;
}

LoadMemory::~LoadMemory() {
    for (void* b : blocks_) ::operator delete(b);
}

void* LoadMemory::do_allocate(std::size_t bytes, std::size_t align) {
    if (bytes > kLarge || align > alignof(std::max_align_t)) {
        void* large = ::operator new(bytes + align);
        blocks_.push_back(large);
        void* p = large;
        std::size_t room = bytes + align;
        return std::align(align, bytes, p, room);
    }
    const std::size_t skip = (align - reinterpret_cast<std::uintptr_t>(at_) % align) % align;
    if (at_ == nullptr || skip + bytes > static_cast<std::size_t>(end_ - at_)) {
        at_ = static_cast<char*>(::operator new(kBlock));
        end_ = at_ + kBlock;
        blocks_.push_back(at_);
        return std::exchange(at_, at_ + bytes);
    }
    at_ += skip;
    return std::exchange(at_, at_ + bytes);
}

std::string SceneFault::text() const {
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

namespace {

void fault(std::vector<SceneFault>& faults, const SceneValue& at, std::string message) {
    faults.push_back({at.file(), at.line, std::move(message)});
}

// ---------------------------------------------------------------- prefabs

// A prefab read and expanded once in a load, for its other uses in the same load.
struct ExpandedPrefab {
    SceneValue object;               ///< its object with the prefabs under it expanded
    std::size_t objects = 0;         ///< objects in that expansion, its own object included
    std::size_t depth = 0;           ///< prefab levels it spans, itself included
    std::vector<std::string> names;  ///< the prefabs it is made of, itself included
};

// What expanding the prefabs of one scene has used so far.
struct Expansion {
    std::filesystem::path prefabDir;
    std::vector<std::string> stack;  ///< the prefabs being expanded, outermost first
    std::size_t objects = 0;         ///< objects of the scene so far, each counted once
    std::size_t deepest = 0;         ///< the longest stack seen
    std::vector<std::string> used;   ///< every prefab expanded, in order
    std::map<std::string, ExpandedPrefab, std::less<>> done;
    std::map<std::string, int, std::less<>> uses;         ///< expansions from the file, by prefab
    std::vector<std::filesystem::path>* files = nullptr;  ///< files read, when asked for
};

bool expandPrefabs(SceneValue& object, Expansion& state, std::vector<SceneFault>& faults);

// The value `v` stands for: itself, or the kept value it links to.
const SceneValue& resolved(const SceneValue& v) {
    return v.shared != nullptr ? *v.shared : v;
}

// The entry `key` of the map `v` stands for, itself resolved, or nullptr.
const SceneValue* entryOf(const SceneValue& v, std::string_view key) {
    const SceneValue* e = resolved(v).get(key);
    return e != nullptr ? &resolved(*e) : nullptr;
}

// Makes a link into a value a use of a prefab may change: a copy of the value it stands for,
// one level deep (its items and entries link to the kept ones). Anything else is left as it is.
void open(SceneValue& v) {
    if (v.shared == nullptr) return;
    const SceneValue& kept = *v.shared;
    v.shared = nullptr;
    v.kind = kept.kind;
    v.line = kept.line;
    v.source = kept.source;
    v.scalar = kept.scalar;
    v.items.resize(kept.items.size());
    for (std::size_t i = 0; i < kept.items.size(); ++i) v.items[i].shared = &resolved(kept.items[i]);
    v.entries.reserve(kept.entries.size());
    for (const auto& [k, e] : kept.entries) {
        v.entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(k), std::forward_as_tuple());
        v.entries.back().second.shared = &resolved(e);
    }
}

bool expandList(SceneValue& children, Expansion& state, std::vector<SceneFault>& faults) {
    if (children.isSequence())
        for (SceneValue& child : children.items)
            if (!expandPrefabs(child, state, faults)) return false;
    return true;
}

void mergeComponents(SceneValue& base, SceneValue&& over) {
    if (!over.isSequence() || !base.isSequence()) {
        base = std::move(over);
        return;
    }
    std::vector<bool> used(base.items.size(), false);
    for (SceneValue& comp : over.items) {
        const SceneValue* type = comp.get("type");
        bool merged = false;
        if (type != nullptr && type->isScalar()) {
            for (std::size_t i = 0; i < used.size(); ++i) {
                const SceneValue* baseType = used[i] ? nullptr : entryOf(base.items[i], "type");
                if (baseType != nullptr && baseType->scalar == type->scalar) {
                    open(base.items[i]);
                    for (auto& [k, v] : comp.entries) {
                        if (SceneValue* existing = base.items[i].get(k))
                            *existing = std::move(v);
                        else
                            base.items[i].entries.emplace_back(k, std::move(v));
                    }
                    used[i] = true;
                    merged = true;
                    break;
                }
            }
        }
        if (!merged) base.items.push_back(std::move(comp));
    }
}

bool mergeInto(SceneValue& base, SceneValue&& over, Expansion& state, std::vector<SceneFault>& faults);

// A use's children: those named like one of the prefab's (and not prefabs themselves) change
// it, the others are added. `base` is expanded and counted; what the use adds is expanded and
// counted here.
bool mergeChildren(SceneValue& base, SceneValue&& over, Expansion& state, std::vector<SceneFault>& faults) {
    if (!over.isSequence() || !base.isSequence()) {
        base = std::move(over);
        return expandList(base, state, faults);
    }
    for (SceneValue& child : over.items) {
        const SceneValue* name = child.get("name");
        SceneValue* target = nullptr;
        if (name != nullptr && name->isScalar() && child.get("prefab") == nullptr)
            for (SceneValue& b : base.items)
                if (const SceneValue* bn = entryOf(b, "name"); bn != nullptr && bn->scalar == name->scalar)
                    target = &b;
        if (target != nullptr) {
            open(*target);
            if (!mergeInto(*target, std::move(child), state, faults)) return false;
        } else {
            base.items.push_back(std::move(child));
            if (!expandPrefabs(base.items.back(), state, faults)) return false;
        }
    }
    return true;
}

// Lays a use of a prefab (`over`, not expanded yet) over the prefab's expanded object.
bool mergeInto(SceneValue& base, SceneValue&& over, Expansion& state, std::vector<SceneFault>& faults) {
    for (auto& [k, v] : over.entries) {
        if (k == "prefab") continue;
        SceneValue* existing = base.get(k);
        if (existing == nullptr) {
            base.entries.emplace_back(k, std::move(v));
            if (k == "children" && !expandList(base.entries.back().second, state, faults)) return false;
        } else if (k == "components") {
            open(*existing);
            mergeComponents(*existing, std::move(v));
        } else if (k == "children") {
            open(*existing);
            if (!mergeChildren(*existing, std::move(v), state, faults)) return false;
        } else {
            *existing = std::move(v);
        }
    }
    return true;
}

void noteFile(std::vector<std::filesystem::path>* files, const std::filesystem::path& file) {
    if (files != nullptr && std::find(files->begin(), files->end(), file) == files->end())
        files->push_back(file);
}

std::string prefabChain(const std::vector<std::string>& stack, const std::string& last) {
    std::string out;
    for (const std::string& name : stack) out += name + " -> ";
    return out + last;
}

// Expands the prefabs of `object` and of everything under it. Every object of the scene is
// counted once, when it comes into being: an object written out, a prefab's objects at each
// use; a use's changes to the prefab's objects are not new objects.
bool expandPrefabs(SceneValue& object, Expansion& state, std::vector<SceneFault>& faults) {
    if (!object.isMap()) return true;  // reported by the builder
    const SceneValue* prefab = object.get("prefab");
    if (prefab == nullptr) {
        if (++state.objects > kMaxSceneObjects) {
            fault(faults, object,
                  "the scene grows past " + std::to_string(kMaxSceneObjects) +
                      " objects (prefabs multiplying?)");
            return false;
        }
        SceneValue* children = object.get("children");
        return children == nullptr || expandList(*children, state, faults);
    }
    if (!prefab->isScalar() || prefab->scalar.empty()) {
        fault(faults, *prefab, "expected a prefab name, got " + prefab->describe());
        return false;
    }
    const std::string name(prefab->scalar);
    if (std::find(state.stack.begin(), state.stack.end(), name) != state.stack.end()) {
        fault(faults, *prefab, "the prefab " + quoteSceneText(name) + " contains itself");
        return false;
    }
    if (static_cast<int>(state.stack.size()) >= kMaxPrefabDepth) {
        fault(faults, *prefab,
              "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) +
                  " levels: " + prefabChain(state.stack, name));
        return false;
    }
    // A prefab used again in the same load is made from its first expansion, when that meets
    // the same limits the expansion would (else it is expanded again, for the fault): what the
    // use leaves alone links to the kept expansion, and only what it changes is copied.
    if (auto it = state.done.find(name); it != state.done.end()) {
        const ExpandedPrefab& known = it->second;
        const bool fits =
            state.stack.size() + known.depth <= static_cast<std::size_t>(kMaxPrefabDepth) &&
            state.objects + known.objects <= kMaxSceneObjects &&
            std::none_of(known.names.begin(), known.names.end(), [&](const std::string& n) {
                return std::find(state.stack.begin(), state.stack.end(), n) != state.stack.end();
            });
        if (fits) {
            state.objects += known.objects;
            state.deepest = std::max(state.deepest, state.stack.size() + known.depth);
            state.used.insert(state.used.end(), known.names.begin(), known.names.end());
            SceneValue expanded(object.get_allocator());
            expanded.shared = &known.object;
            open(expanded);
            if (!mergeInto(expanded, std::move(object), state, faults)) return false;
            object = std::move(expanded);
            return true;
        }
    }
    const std::filesystem::path file = state.prefabDir / (name + ".yaml");
    noteFile(state.files, file);
    SceneValue doc(object.get_allocator());
    std::vector<SceneFault> readFaults;
    if (!readSceneValue(file, doc, readFaults)) {
        fault(faults, *prefab,
              "cannot use the prefab " + quoteSceneText(name) + ": " + readFaults.front().text());
        return false;
    }
    SceneValue* root = doc.isMap() ? doc.get("object") : nullptr;
    if (root == nullptr || !root->isMap()) {
        // Point at the reference too: the prefab file may be used from many places.
        fault(faults, *prefab,
              "the prefab " + quoteSceneText(name) + " is not usable: " + file.string() + ":" +
                  std::to_string(doc.line) + ": a prefab file holds one object under \"object:\", got " +
                  (root != nullptr ? root->describe() : doc.describe()));
        return false;
    }
    SceneValue expanded = std::move(*root);  // the document is not used again
    const std::size_t objectsBefore = state.objects;
    const std::size_t deepestBefore = state.deepest;
    const std::size_t usedBefore = state.used.size();
    state.stack.push_back(name);
    state.used.push_back(name);
    state.deepest = state.stack.size();
    const bool ok = expandPrefabs(expanded, state, faults);
    const std::size_t depth = state.deepest - (state.stack.size() - 1);
    state.stack.pop_back();
    state.deepest = std::max(state.deepest, deepestBefore);
    if (!ok) return false;
    // Kept from its second use on, a small one from its first: most prefabs used once are a
    // whole level, and keeping a small one costs less than reading it again.
    const bool small = state.objects - objectsBefore <= 100;
    // The kept expansion is never changed: this use, like the later ones, links to it.
    if ((++state.uses[name] >= 2 || small) && !state.done.contains(name)) {
        const SceneValue::allocator_type memory = expanded.get_allocator();
        ExpandedPrefab known{std::move(expanded), state.objects - objectsBefore, depth, {}};
        known.names.assign(state.used.begin() + static_cast<std::ptrdiff_t>(usedBefore), state.used.end());
        std::sort(known.names.begin(), known.names.end());
        known.names.erase(std::unique(known.names.begin(), known.names.end()), known.names.end());
        const ExpandedPrefab& kept = state.done.emplace(name, std::move(known)).first->second;
        expanded = SceneValue(memory);
        expanded.shared = &kept.object;
        open(expanded);
    }
    if (!mergeInto(expanded, std::move(object), state, faults)) return false;
    object = std::move(expanded);
    return true;
}

// ---------------------------------------------------------------- building

// The keys of an object.
enum class ObjectKey {
    Unknown,
    Name,
    Tag,
    Active,
    Position,
    Rotation,
    Euler,
    Z,
    Scale,
    Rect,
    Components,
    Children
};

ObjectKey objectKey(std::string_view key) {
    static constexpr std::pair<std::string_view, ObjectKey> kKeys[] = {{"name", ObjectKey::Name},
                                                                       {"tag", ObjectKey::Tag},
                                                                       {"active", ObjectKey::Active},
                                                                       {"position", ObjectKey::Position},
                                                                       {"rotation", ObjectKey::Rotation},
                                                                       {"euler", ObjectKey::Euler},
                                                                       {"z", ObjectKey::Z},
                                                                       {"scale", ObjectKey::Scale},
                                                                       {"rect", ObjectKey::Rect},
                                                                       {"components", ObjectKey::Components},
                                                                       {"children", ObjectKey::Children}};
    if (key.empty()) return ObjectKey::Unknown;
    for (const auto& [name, k] : kKeys)
        if (name[0] == key[0] && name == key) return k;  // most keys told apart by their first letter
    return ObjectKey::Unknown;
}

class Builder final : public FieldResolver {
  public:
    Builder(Engine& engine, Scene& scene, std::vector<SceneFault>& faults)
        : engine_(engine), scene_(scene), faults_(faults) {}

    void buildObjects(const SceneValue& list, GameObject& parent) {
        if (list.isNull()) return;
        if (!list.isSequence()) {
            fault(faults_, list, "expected a list of objects, got " + list.describe());
            return;
        }
        // Siblings with the same name are rare: look for them one by one only when a sorted
        // list of the names shows some.
        std::vector<std::string_view> sorted;
        sorted.reserve(list.items.size());
        for (const SceneValue& node : list.items)
            if (const SceneValue* name = entryOf(node, "name"); name != nullptr && name->isScalar())
                sorted.push_back(name->scalar);
        std::sort(sorted.begin(), sorted.end());
        const bool twins = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
        std::unordered_set<std::string_view> names;
        for (const SceneValue& item : list.items) {
            const SceneValue& node = resolved(item);
            if (!node.isMap()) {
                fault(faults_, node, "expected an object (a map with a name), got " + node.describe());
                continue;
            }
            const SceneValue* name = entryOf(node, "name");
            if (name == nullptr || !name->isScalar() || name->scalar.empty()) {
                fault(faults_, node, "an object needs a name");
                continue;
            }
            if (std::any_of(name->scalar.begin(), name->scalar.end(), [](char c) {
                    return c == '/' || c == '.' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
                })) {
                fault(faults_, *name,
                      "the object name " + quoteSceneText(name->scalar) +
                          " may not contain '/', '.' or control characters");
                continue;
            }
            if (twins && !names.insert(name->scalar).second) {
                fault(
                    faults_, *name,
                    "two objects named " + quoteSceneText(name->scalar) + " under " + describeParent(parent));
                continue;
            }
            buildObject(node, parent.addChild(std::string(name->scalar)));
        }
    }

    void resolveFields() {
        // The components of a class mostly give their fields in the same order: the field at
        // each place of the last component of the class is tried before a search.
        const ClassInfo* lastInfo = nullptr;
        std::vector<const FieldInfo*> lastFields;
        for (const Pending& p : pending_) {
            current_ = p.object;
            if (p.info != lastInfo) {
                lastInfo = p.info;
                lastFields.clear();
            }
            lastFields.resize(std::max(lastFields.size(), p.node->entries.size()), nullptr);
            for (std::size_t i = 0; i < p.node->entries.size(); ++i) {
                const auto& [key, entry] = p.node->entries[i];
                if (key == "type") continue;
                const SceneValue& value = resolved(entry);
                const FieldInfo* field =
                    lastFields[i] != nullptr && std::string_view(lastFields[i]->name) == key
                        ? lastFields[i]
                        : p.info->field(key);
                lastFields[i] = field;
                if (field == nullptr) {
                    fault(faults_, value,
                          p.info->name + " on " + p.object->path() + " has no field " + quoteSceneText(key));
                    continue;
                }
                std::string error;
                if (!field->assign(*p.component, value, *this, error))
                    fault(faults_, value,
                          p.info->name + "." + std::string(key) + " on " + p.object->path() + ": " + error);
            }
            if (const std::string problem = p.component->validate(); !problem.empty())
                fault(faults_, *p.node, p.info->name + " on " + p.object->path() + ": " + problem);
        }
    }

    bool object(const SceneValue& value, GameObject*& out, std::string& error) override {
        out = nullptr;
        if (value.isNull()) return true;
        if (!value.isScalar() || value.scalar.empty()) {
            error = "expected an object path, got " + value.describe();
            return false;
        }
        out = lookup(std::string(value.scalar));
        if (out == nullptr) {
            error = "no object at " + quoteSceneText(value.scalar);
            return false;
        }
        return true;
    }

    bool binding(const SceneValue& value, Binding& out, std::string& error) override {
        if (!value.isScalar()) {
            error = "expected a binding \"PATH.OPERATION [INT]\", got " + value.describe();
            return false;
        }
        std::string text(value.scalar);
        out = Binding{};
        out.text = text;
        if (const std::size_t space = text.find(' '); space != std::string::npos) {
            const std::string arg = text.substr(space + 1);
            int a = 0;
            auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), a);
            if (ec != std::errc() || end != arg.data() + arg.size()) {
                error = "the argument of " + quoteSceneText(value.scalar) + " is not a whole number";
                return false;
            }
            out.argument = a;
            text = text.substr(0, space);
        }
        const std::size_t dot = text.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size() || text[dot - 1] == '.' ||
            text[dot - 1] == '/') {
            error = "expected a binding \"PATH.OPERATION [INT]\", got " + quoteSceneText(value.scalar);
            return false;
        }
        const std::string path = text.substr(0, dot);
        const std::string op = text.substr(dot + 1);
        out.object = lookup(path);
        if (out.object == nullptr) {
            error = "no object at " + quoteSceneText(path);
            return false;
        }
        if (op == "show" || op == "hide") {
            out.action = op == "show" ? Binding::Action::Show : Binding::Action::Hide;
            if (out.argument) {
                error = quoteSceneText(op) + " takes no argument";
                return false;
            }
            return true;
        }
        for (const auto& c : out.object->components()) {
            const ClassInfo* info = Registry::global().classOf(*c);
            if (info == nullptr) continue;
            if (const OpInfo* o = info->op(op)) {
                out.target = c.get();
                out.op = o;
                out.className = info->name;
                break;
            }
        }
        if (out.op == nullptr) {
            error = "nothing on " + out.object->path() + " has an operation " + quoteSceneText(op);
            return false;
        }
        if (out.op->kind == OpInfo::Kind::IntArg && !out.argument) {
            error = out.className + "." + op + " takes a whole number: \"" + path + "." + op + " 3\"";
            return false;
        }
        if (out.op->kind != OpInfo::Kind::IntArg && out.argument) {
            error = out.className + "." + op + " takes no argument";
            return false;
        }
        return true;
    }

  private:
    struct Pending {
        Component* component;
        const ClassInfo* info;
        const SceneValue* node;
        GameObject* object;
    };

    static std::string describeParent(const GameObject& parent) {
        return parent.parent() == nullptr ? std::string("the scene's top") : parent.path();
    }

    GameObject* lookup(const std::string& path) const {
        if (path.starts_with("./") || path.starts_with("../") || path == "." || path == "..")
            return current_ != nullptr ? current_->find(path) : nullptr;
        return scene_.find(path);
    }

    void buildObject(const SceneValue& node, GameObject& object) {
        const SceneValue* children = nullptr;
        for (const auto& [key, entry] : node.entries) {
            const SceneValue& value = resolved(entry);
            const ObjectKey which = objectKey(key);
            if (which == ObjectKey::Unknown) {
                fault(faults_, value,
                      "an object has no key " + quoteSceneText(key) +
                          " (known: name, tag, active, position, "
                          "rotation, euler, z, scale, rect, components, children, prefab)");
                continue;
            }
            std::string error;
            bool ok = true;
            if (which == ObjectKey::Tag) {
                ok = value.isScalar() && !value.scalar.empty();
                if (ok)
                    object.setTag(std::string(value.scalar));
                else
                    error = "expected a tag, got " + value.describe();
            } else if (which == ObjectKey::Active) {
                bool active = true;
                ok = parseBool(value, active, error);
                if (ok) object.initActive(active);
            } else if (which == ObjectKey::Position) {
                Vec2 p;
                ok = FieldTraits<Vec2>::assign(p, value, *this, error);
                if (ok) object.setLocalPosition(p);
            } else if (which == ObjectKey::Rotation) {
                float r = 0;
                ok = parseFloat(value, r, error);
                if (ok) object.setLocalEuler({object.localEuler().x, object.localEuler().y, r});
            } else if (which == ObjectKey::Euler) {
                Vec3 e;
                ok = FieldTraits<Vec3>::assign(e, value, *this, error);
                if (ok) object.setLocalEuler(e);
            } else if (which == ObjectKey::Z) {
                float z = 0;
                ok = parseFloat(value, z, error);
                if (ok) object.setZ(z);
            } else if (which == ObjectKey::Scale) {
                Vec2 s;
                ok = FieldTraits<Vec2>::assign(s, value, *this, error);
                if (ok) object.setScale(s);
            } else if (which == ObjectKey::Rect) {
                if (!value.isMap()) {
                    ok = false;
                    error = "expected a rect {anchor, x, y, w, h}, got " + value.describe();
                } else {
                    addComponent(object, "RectTransform", value);
                }
            } else if (which == ObjectKey::Components) {
                if (!value.isSequence()) {
                    ok = false;
                    error = "expected a list of components, got " + value.describe();
                } else {
                    for (const SceneValue& item : value.items) {
                        const SceneValue& comp = resolved(item);
                        const SceneValue* type = comp.isMap() ? entryOf(comp, "type") : nullptr;
                        if (type == nullptr || !type->isScalar()) {
                            fault(faults_, comp, "a component needs a type");
                            continue;
                        }
                        addComponent(object, type->scalar, comp);
                    }
                }
            } else if (which == ObjectKey::Children && children == nullptr) {
                children = &value;
            }
            if (!ok) fault(faults_, value, quoteSceneText(key) + " of " + object.path() + ": " + error);
        }
        if (children != nullptr) buildObjects(*children, object);
    }

    void addComponent(GameObject& object, std::string_view type, const SceneValue& node) {
        // A scene uses a few classes over and over (shapes above all): classNamed keeps those
        // met so far in this load, in front of the registry's map.
        const ClassInfo* info = classNamed(type);
        if (info == nullptr) {
            fault(faults_, node, "unknown component class " + quoteSceneText(type) + " on " + object.path());
            return;
        }
        // The origin as the file and the line, made into "file:line" only for a message.
        Component& c =
            node.source != nullptr
                ? object.attach(info->create(), info->name, node.source, node.line, /*runAwake=*/false)
                : object.attach(info->create(), info->name, node.where(), /*runAwake=*/false);
        pending_.push_back({&c, info, &node, &object});
    }

    Engine& engine_;
    Scene& scene_;
    std::vector<SceneFault>& faults_;
    std::vector<Pending> pending_;
    GameObject* current_ = nullptr;
    // The classes met so far in this build, most recent first: a scene uses a few dozen, in
    // runs and turns (a shape, a collider, a shape...), and the registry's search is longer.
    std::vector<const ClassInfo*> seen_;

    const ClassInfo* classNamed(std::string_view type) {
        for (std::size_t i = 0; i < seen_.size(); ++i) {
            const std::string& name = seen_[i]->name;
            if (!type.empty() && name.size() == type.size() && name[0] == type[0] &&
                std::string_view(name) == type) {
                if (i > 0) std::swap(seen_[i], seen_[i - 1]);  // the common ones move to the front
                return seen_[i > 0 ? i - 1 : 0];
            }
        }
        const ClassInfo* info = Registry::global().find(type);
        if (info != nullptr) seen_.insert(seen_.begin(), info);
        return info;
    }
};

}  // namespace

namespace {

// ---------------------------------------------------------------- YAML

// Reads YAML with libyaml's event parser straight into SceneValues. Aliases are copied where
// they are used, so every copy counts against the file's node limit: a few lines of nested
// aliases cannot grow into gigabytes.
class YamlReader {
  public:
    YamlReader(const std::string& text, std::string file)
        : text_(text), file_(std::move(file)), source_(sceneSourceName(file_)) {
        yaml_parser_initialize(&parser_);
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
    }
    ~YamlReader() {
        if (haveEvent_) yaml_event_delete(&event_);
        yaml_parser_delete(&parser_);
    }
    YamlReader(const YamlReader&) = delete;
    YamlReader& operator=(const YamlReader&) = delete;

    // The first document of the text; an empty text is one null value at line 1.
    bool read(SceneValue& out, std::vector<SceneFault>& faults) {
        faults_ = &faults;
        out = SceneValue{};
        out.source = source_;
        out.line = 1;
        if (!next() || !expect(YAML_STREAM_START_EVENT)) return false;
        if (!next()) return false;
        if (event_.type == YAML_STREAM_END_EVENT) return true;
        if (!expect(YAML_DOCUMENT_START_EVENT) || !next()) return false;
        return node(out, 0);
    }

  private:
    bool next() {
        if (haveEvent_) yaml_event_delete(&event_);
        haveEvent_ = yaml_parser_parse(&parser_, &event_) == 1;
        if (!haveEvent_) {
            std::string message = "YAML syntax: ";
            message += parser_.problem != nullptr ? parser_.problem : "unreadable text";
            if (parser_.context != nullptr) message += std::string(" ") + parser_.context;
            int line = static_cast<int>(parser_.problem_mark.line) + 1;
            if (parser_.error == YAML_READER_ERROR) {
                // The reader (bad UTF-8, a NUL byte) reports a byte offset, not a mark.
                const std::size_t at = std::min(parser_.problem_offset, text_.size());
                line = 1 + static_cast<int>(std::count(
                               text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
                if (parser_.problem_value >= 0) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    const int b = parser_.problem_value & 0xff;
                    message += std::string(" (byte 0x") + kHex[b >> 4] + kHex[b & 0xf] + ")";
                }
            }
            faults_->push_back({file_, line, message});
        }
        return haveEvent_;
    }
    bool expect(yaml_event_type_t type) {
        if (event_.type == type) return true;
        failAt(event_.start_mark, "unexpected YAML structure");
        return false;
    }
    void failAt(const yaml_mark_t& mark, std::string message) {
        faults_->push_back({file_, static_cast<int>(mark.line) + 1, std::move(message)});
    }
    bool count(const yaml_mark_t& mark, std::size_t nodes) {
        nodes_ += nodes;
        if (nodes_ <= kMaxSceneFileNodes) return true;
        failAt(mark, "the file grows past " + std::to_string(kMaxSceneFileNodes) +
                         " values (aliases expanding too far?)");
        return false;
    }
    static std::size_t size(const SceneValue& v) {
        std::size_t n = 1;
        for (const SceneValue& item : v.items) n += size(item);
        for (const auto& [k, e] : v.entries) n += size(e);
        return n;
    }

    // Reads the node that starts with the current event; on return the current event is its
    // last one.
    bool node(SceneValue& out, int depth) {
        out.source = source_;
        out.line = static_cast<int>(event_.start_mark.line) + 1;
        if (depth > kMaxSceneFileDepth) {
            failAt(event_.start_mark,
                   "values nest deeper than " + std::to_string(kMaxSceneFileDepth) + " levels");
            return false;
        }
        if (!count(event_.start_mark, 1)) return false;
        const char* anchor = nullptr;
        switch (event_.type) {
            case YAML_ALIAS_EVENT: {
                const std::string name = reinterpret_cast<const char*>(event_.data.alias.anchor);
                const auto it = anchors_.find(name);
                if (it == anchors_.end()) {
                    failAt(event_.start_mark, "no anchor &" + name + " before this alias");
                    return false;
                }
                if (!count(event_.start_mark, size(it->second))) return false;
                const int line = out.line;
                out = it->second;
                out.line = line;
                return true;
            }
            case YAML_SCALAR_EVENT: {
                anchor = reinterpret_cast<const char*>(event_.data.scalar.anchor);
                const std::string_view text(reinterpret_cast<const char*>(event_.data.scalar.value),
                                            event_.data.scalar.length);
                const bool plain = event_.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
                if (plain &&
                    (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL")) {
                    out.kind = SceneValue::Kind::Null;
                } else {
                    out.kind = SceneValue::Kind::Scalar;
                    out.scalar = text;
                }
                break;
            }
            case YAML_SEQUENCE_START_EVENT: {
                anchor = reinterpret_cast<const char*>(event_.data.sequence_start.anchor);
                const std::string name = anchor != nullptr ? anchor : "";
                out.kind = SceneValue::Kind::Sequence;
                for (;;) {
                    if (!next()) return false;
                    if (event_.type == YAML_SEQUENCE_END_EVENT) break;
                    out.items.emplace_back();
                    if (!node(out.items.back(), depth + 1)) return false;
                }
                if (!name.empty()) anchors_[name] = out;
                return true;
            }
            case YAML_MAPPING_START_EVENT: {
                anchor = reinterpret_cast<const char*>(event_.data.mapping_start.anchor);
                const std::string name = anchor != nullptr ? anchor : "";
                out.kind = SceneValue::Kind::Map;
                for (;;) {
                    if (!next()) return false;
                    if (event_.type == YAML_MAPPING_END_EVENT) break;
                    SceneValue key;
                    if (!node(key, depth + 1)) return false;
                    if (!next()) return false;
                    out.entries.emplace_back(std::piecewise_construct,
                                             std::forward_as_tuple(key.isScalar() ? key.scalar : "?"),
                                             std::forward_as_tuple());
                    if (!node(out.entries.back().second, depth + 1)) return false;
                }
                if (!name.empty()) anchors_[name] = out;
                return true;
            }
            default:
                failAt(event_.start_mark, "unexpected YAML structure");
                return false;
        }
        if (anchor != nullptr) anchors_[anchor] = out;
        return true;
    }

    yaml_parser_t parser_{};
    yaml_event_t event_{};
    bool haveEvent_ = false;
    std::string_view text_;
    std::string file_;
    const std::string* source_;
    std::vector<SceneFault>* faults_ = nullptr;
    std::map<std::string, SceneValue> anchors_;
    std::size_t nodes_ = 0;
};

// ---------------------------------------------------------------- plain YAML

// A reader for the plain YAML that the level tools and designers write: maps and lists
// indented with spaces, one-line flow lists and maps, plain and simply quoted scalars and
// comments, in ASCII. For such text it gives exactly what the full reader gives (values,
// lines, the same limits), several times faster. Anything else (anchors, tags, block or
// multi-line scalars, flows over several lines, escapes, empty values, odd indentation, other
// bytes, any fault) makes it give up, and the full reader reads the file and words the faults.
class PlainYamlReader {
  public:
    PlainYamlReader(std::string_view text, const std::string* source) : text_(text), source_(source) {}

    // False when the text is not plain YAML; `out` is then unspecified.
    bool read(SceneValue& out) {
        entries_.reserve(kMaxSceneFileDepth + 2);
        items_.reserve(kMaxSceneFileDepth + 2);
        for (int i = 0; i < kMaxSceneFileDepth + 2; ++i) {
            entries_.emplace_back(out.get_allocator());
            items_.emplace_back(out.get_allocator());
        }
        if (!splitLines()) return false;
        if (lines_.empty()) return false;
        const Line& first = lines_[0];
        if (!isKeyAt(first, first.indent)) return false;
        if (!blockMap(first.indent, out, 0)) return false;
        return at_ == lines_.size();
    }

  private:
    struct Line {
        const char* begin;  ///< the first byte of the line
        const char* end;    ///< its end, before the line break
        std::size_t indent;
        int number;
    };

    // True when every byte of [p, end) is printable ASCII, a space to a tilde; eight at a time.
    static bool printable(const char* p, const char* end) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
        for (; end - p >= 8; p += 8) {
            std::uint64_t x = 0;
            std::memcpy(&x, p, sizeof x);
            // A byte below 0x20, or above 0x7e.
            if ((((x - kOnes * 0x20) & ~x) | (x + kOnes) | x) & kHigh) return false;
        }
        for (; p < end; ++p)
            if (static_cast<unsigned char>(*p - 0x20) > 0x5e) return false;
        return true;
    }

    // Lines that hold something, comments and blank lines left out.
    bool splitLines() {
        lines_.reserve(text_.size() / 24);
        const char* p = text_.data();
        const char* const stop = p + text_.size();
        int number = 0;
        while (p < stop) {
            ++number;
            const auto* found =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
            const char* end = found != nullptr ? found : stop;
            if (!printable(p, end)) return false;  // tabs, CRs, control bytes, non-ASCII
            std::size_t indent = 0;
            while (p + indent < end && p[indent] == ' ') ++indent;
            if (p + indent < end && p[indent] != '#') {
                if (indent == 0 && (*p == '%' || (end - p >= 3 && (std::string_view(p, 3) == "---" ||
                                                                   std::string_view(p, 3) == "..."))))
                    return false;  // directives and document markers
                lines_.push_back({p, end, indent, number});
            }
            p = end < stop ? end + 1 : end;
        }
        return true;
    }

    bool count(int depth) { return ++nodes_ <= kMaxSceneFileNodes && depth <= kMaxSceneFileDepth; }
    void start(SceneValue& v, SceneValue::Kind kind, int line) {
        v.kind = kind;
        v.source = source_;
        v.line = line;
    }

    // What each byte may be: a letter of a key, a byte of a plain scalar in a flow, the end of
    // a plain scalar in a flow.
    enum : unsigned char { kKey = 1, kFlowPlain = 2, kFlowEnd = 4 };
    static constexpr std::array<unsigned char, 256> kBytes = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const bool key =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            const bool plain = key || c == ' ' || c == '.' || c == '-' || c == '+' || c == '/' || c == '(' ||
                               c == ')' || c == '%' || c == '$' || c == '=' || c == '~' || c == ';' ||
                               c == '<' || c == '>' || c == '^';
            t[static_cast<std::size_t>(c)] =
                static_cast<unsigned char>((key ? kKey : 0) | (plain ? kFlowPlain : 0) |
                                           (c == ',' || c == ']' || c == '}' ? kFlowEnd : 0));
        }
        return t;
    }();
    static unsigned char kindOf(char c) { return kBytes[static_cast<unsigned char>(c)]; }
    static bool keyChar(char c) { return (kindOf(c) & kKey) != 0; }
    // The length of a key "name:" followed by a space or the end at `p`, or 0.
    static std::size_t keyLength(const char* p, const char* end) {
        const char* k = p;
        while (k < end && keyChar(*k)) ++k;
        // Longer keys are not simple keys to the full reader.
        if (k == p || k == end || *k != ':' || k - p > 1000) return 0;
        if (k + 1 < end && k[1] != ' ') return 0;
        return static_cast<std::size_t>(k - p);
    }
    static bool isKeyAt(const Line& line, std::size_t column) {
        return keyLength(line.begin + column, line.end) > 0;
    }
    static bool isDashAt(const Line& line, std::size_t column) {
        const char* p = line.begin + column;
        return p < line.end && *p == '-' && (p + 1 == line.end || p[1] == ' ');
    }
    static const char* skipSpaces(const char* p, const char* end) {
        while (p < end && *p == ' ') ++p;
        return p;
    }
    // Only spaces and a comment may follow a value.
    static bool restIsEmpty(const char* p, const char* end) {
        const char* q = skipSpaces(p, end);
        return q == end || (*q == '#' && q > p);
    }

    // A map whose first key starts at `indent` of the current line; its other keys start the
    // lines after it at the same indent.
    bool blockMap(std::size_t indent, SceneValue& out, int depth) {
        if (!count(depth)) return false;
        start(out, SceneValue::Kind::Map, lines_[at_].number);
        auto& entries = entries_[static_cast<std::size_t>(depth)];
        entries.clear();
        for (;;) {
            const Line& line = lines_[at_];
            const char* p = line.begin + indent;
            const std::size_t length = keyLength(p, line.end);
            if (length == 0 || !count(depth + 1)) return false;
            // Made in place: the value takes the memory of the list it is in.
            entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(p, length),
                                 std::forward_as_tuple());
            SceneValue& value = entries.back().second;
            const char* rest = skipSpaces(p + length + 1, line.end);
            if (rest == line.end || *rest == '#') {
                // The value is on the lines below; none there is an empty value.
                if (++at_ == lines_.size()) return false;
                const Line& next = lines_[at_];
                if (next.indent > indent) {
                    if (!blockNode(next.indent, value, depth + 1)) return false;
                } else if (next.indent == indent && isDashAt(next, indent)) {
                    if (!blockList(indent, value, depth + 1, /*underKey=*/true)) return false;
                } else {
                    return false;
                }
            } else {
                if (!inlineValue(rest, line, value, depth + 1)) return false;
                ++at_;
            }
            if (at_ == lines_.size() || lines_[at_].indent < indent) break;
            if (lines_[at_].indent > indent) return false;  // a scalar over several lines, or a fault
        }
        settle(entries, out.entries);
        return true;
    }

    // A node that starts the current line at `indent`: a map or a list.
    bool blockNode(std::size_t indent, SceneValue& out, int depth) {
        const Line& line = lines_[at_];
        if (isDashAt(line, indent)) return blockList(indent, out, depth, false);
        if (isKeyAt(line, indent)) return blockMap(indent, out, depth);
        return false;
    }

    // A list whose items are lines "- " at `indent`. Under a key it may stand at the key's own
    // indent, and then ends where the map goes on.
    bool blockList(std::size_t indent, SceneValue& out, int depth, bool underKey) {
        if (!count(depth)) return false;
        start(out, SceneValue::Kind::Sequence, lines_[at_].number);
        auto& items = items_[static_cast<std::size_t>(depth)];
        items.clear();
        while (at_ < lines_.size() && lines_[at_].indent == indent && isDashAt(lines_[at_], indent)) {
            const Line& line = lines_[at_];
            const char* item = skipSpaces(line.begin + indent + 1, line.end);
            if (item == line.end || *item == '#') return false;  // the item on the lines below
            items.emplace_back();
            SceneValue& value = items.back();
            const auto column = static_cast<std::size_t>(item - line.begin);
            if (keyLength(item, line.end) > 0) {
                if (!blockMap(column, value, depth + 1)) return false;
            } else {
                if (!inlineValue(item, line, value, depth + 1)) return false;
                ++at_;
            }
        }
        if (at_ < lines_.size()) {
            const std::size_t nextIndent = lines_[at_].indent;
            if (nextIndent > indent || (nextIndent == indent && !underKey)) return false;
        }
        settle(items, out.items);
        return true;
    }

    // A value that fills the rest of its line from `p`: a flow list or map, a quoted or a
    // plain scalar.
    bool inlineValue(const char* p, const Line& line, SceneValue& out, int depth) {
        const char* end = line.end;
        if (*p == '[' || *p == '{' || *p == '"' || *p == '\'') {
            if (!flowNode(p, end, line.number, out, depth)) return false;
            return restIsEmpty(p, end);
        }
        if (!count(depth)) return false;
        if (!plainStart(p, end)) return false;
        const char* q = p;
        const char* last = p;  // past the last byte that is not a space
        while (q < end) {
            if (*q == ':' && (q + 1 == end || q[1] == ' ')) return false;
            if (*q == '#' && q[-1] == ' ') break;
            if (*q != ' ') last = q + 1;
            ++q;
        }
        plainScalar(std::string_view(p, static_cast<std::size_t>(last - p)), line.number, out);
        return true;
    }

    static bool plainStart(const char* p, const char* end) {
        switch (*p) {
            case '-':
                return p + 1 < end && (keyChar(p[1]) || p[1] == '.');
            case '?':
            case ':':
            case ',':
            case '[':
            case ']':
            case '{':
            case '}':
            case '#':
            case '&':
            case '*':
            case '!':
            case '|':
            case '>':
            case '\'':
            case '"':
            case '%':
            case '@':
            case '`':
            case ' ':
                return false;
            default:
                return true;
        }
    }
    void plainScalar(std::string_view text, int line, SceneValue& out) {
        const char first = text.empty() ? '\0' : text[0];
        if ((first == '~' || first == 'n' || first == 'N') &&
            (text == "~" || text == "null" || text == "Null" || text == "NULL")) {
            start(out, SceneValue::Kind::Null, line);
        } else {
            start(out, SceneValue::Kind::Scalar, line);
            out.scalar = text;
        }
    }

    // A flow node at `p` that ends on the same line; `p` is left past it.
    bool flowNode(const char*& p, const char* end, int line, SceneValue& out, int depth) {
        if (!count(depth)) return false;
        if (*p == '"' || *p == '\'') {
            const char quote = *p;
            const char* q = p + 1;
            while (q < end && *q != quote) {
                if (*q == '\\') return false;  // escapes
                ++q;
            }
            if (q == end) return false;                                      // over several lines
            if (quote == '\'' && q + 1 < end && q[1] == '\'') return false;  // a doubled quote
            start(out, SceneValue::Kind::Scalar, line);
            out.scalar.assign(p + 1, q);
            p = q + 1;
            return true;
        }
        if (*p == '[') {
            start(out, SceneValue::Kind::Sequence, line);
            p = skipSpaces(p + 1, end);
            if (p < end && *p == ']') {
                ++p;
                return true;
            }
            out.items.reserve(commasBefore(p, end, ']') + 1);
            for (;;) {
                out.items.emplace_back();
                if (!flowItem(p, end, line, out.items.back(), depth + 1)) return false;
                p = skipSpaces(p, end);
                if (p == end) return false;
                if (*p == ']') {
                    ++p;
                    return true;
                }
                if (*p != ',') return false;
                p = skipSpaces(p + 1, end);
                if (p == end || *p == ']') return false;  // a trailing comma
            }
        }
        if (*p == '{') {
            start(out, SceneValue::Kind::Map, line);
            p = skipSpaces(p + 1, end);
            if (p < end && *p == '}') {
                ++p;
                return true;
            }
            out.entries.reserve(commasBefore(p, end, '}') + 1);
            for (;;) {
                const std::size_t length = keyLength(p, end);
                if (length == 0 || p + length + 1 == end) return false;
                if (!count(depth + 1)) return false;
                out.entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(p, length),
                                         std::forward_as_tuple());
                p = skipSpaces(p + length + 1, end);
                if (p == end || *p == ',' || *p == '}') return false;  // an empty value
                if (!flowItem(p, end, line, out.entries.back().second, depth + 1)) return false;
                p = skipSpaces(p, end);
                if (p == end) return false;
                if (*p == '}') {
                    ++p;
                    return true;
                }
                if (*p != ',') return false;
                p = skipSpaces(p + 1, end);
                if (p == end || *p == '}') return false;
            }
        }
        return false;
    }

    // The commas before the first `close` from `p`: what a flow list or map is sized for before
    // it is read (exact for flat ones, one more for each list in a map).
    static std::size_t commasBefore(const char* p, const char* end, char close) {
        std::size_t commas = 0;
        for (; p < end && *p != close; ++p) commas += *p == ',' ? 1 : 0;
        return commas;
    }

    // An item of a flow list or a value of a flow map.
    bool flowItem(const char*& p, const char* end, int line, SceneValue& out, int depth) {
        if (*p == '[' || *p == '{' || *p == '"' || *p == '\'') return flowNode(p, end, line, out, depth);
        if (!count(depth)) return false;
        if (!plainStart(p, end)) return false;
        const char* q = p;
        const char* last = p;
        for (; q < end; ++q) {
            const unsigned char kind = kindOf(*q);
            if ((kind & kFlowEnd) != 0) break;
            if ((kind & kFlowPlain) == 0) return false;
            if (*q != ' ') last = q + 1;
        }
        plainScalar(std::string_view(p, static_cast<std::size_t>(last - p)), line, out);
        p = q;
        return true;
    }

    // The items and entries of the lists and maps being read, one list per depth, moved into
    // their value once it is complete: each value's vector is allocated once, at its size.
    template <class T>
    static void settle(std::pmr::vector<T>& scratch, std::pmr::vector<T>& out) {
        out.assign(std::make_move_iterator(scratch.begin()), std::make_move_iterator(scratch.end()));
        scratch.clear();
    }

    std::string_view text_;
    const std::string* source_;
    std::vector<Line> lines_;
    std::size_t at_ = 0;
    std::size_t nodes_ = 0;
    // Lists and maps being read, one of each for each depth, in the memory of the value read:
    // moving them into it then takes no copy.
    std::vector<std::pmr::vector<std::pair<std::pmr::string, SceneValue>>> entries_;
    std::vector<std::pmr::vector<SceneValue>> items_;
};

}  // namespace

bool parseSceneTextWith(SceneReader reader, const std::string& text, const std::string& file, SceneValue& out,
                        std::vector<SceneFault>& faults) {
    if (reader == SceneReader::Quick) {
        out = SceneValue{};
        PlainYamlReader quick(text, sceneSourceName(file));
        return quick.read(out);
    }
    YamlReader full(text, file);
    return full.read(out, faults);
}

bool parseSceneText(const std::string& text, const std::string& file, SceneValue& out,
                    std::vector<SceneFault>& faults) {
    return parseSceneTextWith(SceneReader::Quick, text, file, out, faults) ||
           parseSceneTextWith(SceneReader::Full, text, file, out, faults);
}

namespace {

// Parsed files, kept for the life of the process: a retry or a next level loads the same
// scene again. An entry is used only while the file's size and modification time are
// unchanged, so edited files are read afresh. A file's value is kept from its second read on:
// keeping is a copy, and most files are read once.
struct CachedFile {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    bool kept = false;
    SceneValue value;
};

std::mutex gCacheMutex;
std::map<std::string, CachedFile> gCache;

// The whole file, through the game's file layer (a phone's packaged assets, or the disk).
bool readWhole(const std::filesystem::path& file, std::string& text) {
    std::string problem;
    return readDataFile(file.string(), text, std::numeric_limits<std::size_t>::max(), problem);
}

}  // namespace

void clearSceneFileCache() {
    std::lock_guard lock(gCacheMutex);
    gCache.clear();
}

bool readSceneValue(const std::filesystem::path& file, SceneValue& out, std::vector<SceneFault>& faults) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        faults.push_back({file.string(), 0, "no such file"});
        return false;
    }
    const auto modified = std::filesystem::last_write_time(file, ec);
    const auto size = std::filesystem::file_size(file, ec);
    const std::string key = file.string();
    bool readBefore = false;
    {
        std::lock_guard lock(gCacheMutex);
        auto it = gCache.find(key);
        if (!ec && it != gCache.end() && it->second.modified == modified && it->second.size == size) {
            if (it->second.kept) {
                out = it->second.value;
                return true;
            }
            readBefore = true;
        }
    }
    std::string text;
    if (!readWhole(file, text)) {
        faults.push_back({key, 0, "cannot read the file"});
        return false;
    }
    if (!parseSceneText(text, key, out, faults)) return false;
    if (!ec) {
        std::lock_guard lock(gCacheMutex);
        CachedFile& entry = gCache[key];
        entry.modified = modified;
        entry.size = size;
        entry.kept = readBefore;
        entry.value = readBefore ? out : SceneValue{};
    }
    return true;
}

bool readBuildList(const std::filesystem::path& file, std::vector<std::string>& names,
                   std::vector<SceneFault>& faults, std::vector<int>* lines) {
    SceneValue doc;
    if (!readSceneValue(file, doc, faults)) return false;
    const SceneValue* scenes = doc.isMap() ? doc.get("scenes") : nullptr;
    if (scenes == nullptr || !scenes->isSequence() || scenes->items.empty()) {
        faults.push_back({file.string(), doc.line, "expected \"scenes:\" with a list of scene names"});
        return false;
    }
    names.clear();
    for (const SceneValue& s : scenes->items) {
        if (!s.isScalar() || s.scalar.empty()) {
            fault(faults, s, "expected a scene name, got " + s.describe());
            return false;
        }
        if (std::find(names.begin(), names.end(), std::string_view(s.scalar)) != names.end()) {
            fault(faults, s, "the scene " + quoteSceneText(s.scalar) + " is listed twice");
            return false;
        }
        names.emplace_back(s.scalar);
        if (lines != nullptr) lines->push_back(s.line);
    }
    return true;
}

namespace {

// Builds the scene from its document, which the build may change (prefabs are expanded in it).
std::unique_ptr<Scene> buildDocument(Engine& engine, const std::string& name, int buildIndex,
                                     const std::filesystem::path& file, SceneValue& doc,
                                     std::vector<SceneFault>& faults,
                                     std::vector<std::filesystem::path>* files) {
    const std::size_t faultsBefore = faults.size();
    if (!doc.isMap()) {
        faults.push_back({file.string(), doc.line, "a scene file is a map with \"objects:\""});
        return nullptr;
    }
    for (const auto& [key, value] : doc.entries) {
        if (key == "scene") {
            if (!value.isScalar() || std::string_view(value.scalar) != name)
                fault(faults, value,
                      "the file says it is the scene " + value.describe() + ", expected " +
                          quoteSceneText(name));
        } else if (key != "objects") {
            fault(faults, value,
                  "a scene file has no key " + quoteSceneText(key) + " (known: scene, objects)");
        }
    }
    SceneValue* objects = doc.get("objects");
    if (objects == nullptr) {
        faults.push_back({file.string(), doc.line, "a scene file needs \"objects:\""});
        return nullptr;
    }
    // The prefabs expanded are kept until the scene is built: the objects of their uses link
    // into them.
    Expansion state;
    if (objects->isSequence()) {
        state.prefabDir = file.parent_path() / "prefabs";
        state.files = files;
        bool expanded = true;
        for (SceneValue& o : objects->items)
            if (!expandPrefabs(o, state, faults)) {
                if (state.objects > kMaxSceneObjects) return nullptr;
                expanded = false;
            }
        // Building what could not be expanded would only add faults that follow from these
        // (a "prefab" key left over, references into the missing objects).
        if (!expanded) return nullptr;
    }
    auto scene = std::make_unique<Scene>(engine, name, buildIndex, file.string());
    Builder builder(engine, *scene, faults);
    builder.buildObjects(*objects, scene->root());
    builder.resolveFields();
    if (faults.size() != faultsBefore) return nullptr;
    return scene;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, const std::string& name, int buildIndex,
                                          const std::filesystem::path& file, std::vector<SceneFault>& faults,
                                          std::vector<std::filesystem::path>* files) {
    noteFile(files, file);
    // The scene's values, its prefabs' and their copies live in one region that goes whole
    // when the scene is built: a load makes and drops tens of thousands of small lists. The
    // document is made in it and never destroyed: all it holds is in that memory too, and a
    // walk over every value to free nothing would cost as much as a tenth of the load.
    LoadMemory memory;
    SceneValue& doc = *std::pmr::polymorphic_allocator<SceneValue>(&memory).new_object<SceneValue>();
    if (!readSceneValue(file, doc, faults)) return nullptr;
    return buildDocument(engine, name, buildIndex, file, doc, faults, files);
}

std::unique_ptr<Scene> SceneLoader::buildFrom(Engine& engine, const std::string& name, int buildIndex,
                                              const std::filesystem::path& file, SceneValue doc,
                                              std::vector<SceneFault>& faults,
                                              std::vector<std::filesystem::path>* files) {
    noteFile(files, file);
    return buildDocument(engine, name, buildIndex, file, doc, faults, files);
}

}  // namespace hr
