/*
 * Turns a parsed scene tree into game objects in two passes. buildObjects and buildObject call
 * each other down the tree, creating objects and attaching components that are not yet awake, and
 * queue each component in pending_. resolveFields must run after that: it fills the queued
 * components and validates them, when the objects their paths name exist. Mistakes in the scene
 * are collected in faults_ with their file and line, and the walk goes on, so one load can report
 * many of them.
 */
#include "platform/engine/scene_builder.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/prefab_expansion.h"

namespace hr {

namespace {

// Only records the fault and does not stop anything, so the caller itself has to skip the bad
// value.
void fault(std::vector<SceneFault>& faults, const SceneValue& at, std::string message) {
    faults.push_back({at.file(), at.line, std::move(message)});
}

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

// Matches the whole key, case included. A new key needs an enumerator, a row here, a branch in
// buildObject and a place in its list of known keys; without the row it is reported as unknown.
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
    for (const auto& [name, k] : kKeys)
        if (name == key) return k;
    return ObjectKey::Unknown;
}

}  // namespace

// A null list means no objects and is no fault. A bad item is reported and left out with
// everything below it, while its siblings are still built.
void SceneBuilder::buildObjects(const SceneValue& list, GameObject& parent) {
    if (list.isNull()) return;
    if (!list.isSequence()) {
        fault(faults_, list, "expected a list of objects, got " + list.describe());
        return;
    }
    // One set for each list, so a name may be used again under another parent. It holds views of
    // the scene's text, not copies.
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
        // Paths and bindings use '/' and '.' as separators, so a name holding one could not be
        // told apart from them. The cast matters where char is signed: a UTF-8 byte such as 0xC3
        // would be -61 there, less than 0x20, and the name would be refused.
        if (std::any_of(name->scalar.begin(), name->scalar.end(), [](char c) {
                return c == '/' || c == '.' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
            })) {
            fault(faults_, *name,
                  "the object name " + quoteSceneText(name->scalar) +
                      " may not contain '/', '.' or control characters");
            continue;
        }
        if (!names.insert(name->scalar).second) {
            fault(faults_, *name,
                  "two objects named " + quoteSceneText(name->scalar) + " under " + describeParent(parent));
            continue;
        }
        buildObject(node, parent.addChild(std::string(name->scalar)));
    }
}

// Goes through the components in the order they were attached. A field that fails is reported and
// the rest are still assigned, so a component can collect several faults.
void SceneBuilder::resolveFields() {
    for (const Pending& p : pending_) {
        // Has to be set before the fields are assigned, because lookup starts relative paths from
        // this object.
        current_ = p.object;
        for (const auto& [key, entry] : p.node->entries) {
            if (key == "type") continue;
            const SceneValue& value = resolved(entry);
            const FieldInfo* field = p.info->field(key);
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
        // Validated after the last field, since a check may concern a field the scene never
        // mentions: a Route given only a width is reported here for having fewer than two points.
        if (const std::string problem = p.component->validate(); !problem.empty())
            fault(faults_, *p.node, p.info->name + " on " + p.object->path() + ": " + problem);
    }
}

// Null is a valid reference to nothing: it succeeds and leaves out null. An empty text or a path
// that finds nothing fails, also with out null.
bool SceneBuilder::object(const SceneValue& value, GameObject*& out, std::string& error) {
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

// Splits the text, finds the object, then the operation on it. "hud/score.add 3" gives the path
// "hud/score", the operation "add" and the argument 3. After a failure out may be partly filled,
// so only the returned value tells whether it can be used.
bool SceneBuilder::binding(const SceneValue& value, Binding& out, std::string& error) {
    if (!value.isScalar()) {
        error = "expected a binding \"PATH.OPERATION [INT]\", got " + value.describe();
        return false;
    }
    std::string text(value.scalar);
    out = Binding{};
    out.text = text;
    // The first space ends the target, so neither the path nor the operation can contain one.
    if (const std::size_t space = text.find(' '); space != std::string::npos) {
        const std::string arg = text.substr(space + 1);
        int a = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), a);
        // from_chars stops at the first character that does not fit, so the end is checked too:
        // "3x" is refused that way, while an empty argument or one too large for an int sets ec.
        if (ec != std::errc() || end != arg.data() + arg.size()) {
            error = "the argument of " + quoteSceneText(value.scalar) + " is not a whole number";
            return false;
        }
        out.argument = a;
        text = text.substr(0, space);
    }
    // The last dot is the separator, as a path may itself start with dots: "../door.open" splits
    // into "../door" and "open". In "../open" the last dot belongs to the path, which the test of
    // the character before it catches.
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
    // Handled before the components are searched, so these two work on an object without any, and
    // a component's own operation called show or hide is never reached.
    if (op == "show" || op == "hide") {
        out.action = op == "show" ? Binding::Action::Show : Binding::Action::Hide;
        if (out.argument) {
            error = quoteSceneText(op) + " takes no argument";
            return false;
        }
        return true;
    }
    // The first component that has the operation gets the binding, so the order of components
    // decides when two share an operation's name.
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
    // The argument must agree with the operation's kind in both directions: missing where a number
    // is needed, or given where none is taken, is an error.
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

std::string SceneBuilder::describeParent(const GameObject& parent) {
    return parent.parent() == nullptr ? std::string("the scene's top") : parent.path();
}

// Only a path that is "." or "..", or starts with "./" or "../", is relative to current_; a plain
// "door" is looked up from the scene. With no current object a relative path finds nothing.
GameObject* SceneBuilder::lookup(const std::string& path) const {
    if (path.starts_with("./") || path.starts_with("../") || path == "." || path == "..")
        return current_ != nullptr ? current_->find(path) : nullptr;
    return scene_.find(path);
}

// Applies the keys in the order of the entries, so where two set the same thing the later one
// wins. A bad value is reported and the other keys still apply.
void SceneBuilder::buildObject(const SceneValue& node, GameObject& object) {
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
            // Replaces only the third angle, where euler sets all three. After euler [10, 20, 30],
            // a rotation of 45 leaves (10, 20, 45); in the other order euler overwrites it.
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
                // The rect map itself serves as the component's node, so its keys are checked as
                // RectTransform fields in resolveFields.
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
                        // Reported directly, with ok left true, so that one bad entry does not
                        // fault the whole list and the next components are still attached.
                        fault(faults_, comp, "a component needs a type");
                        continue;
                    }
                    addComponent(object, type->scalar, comp);
                }
            }
        } else if (which == ObjectKey::Children && children == nullptr) {
            // Kept for after the loop, so this object's own components are queued before those of
            // its children wherever the key stands. If the key came twice, the first would count.
            children = &value;
        }
        if (!ok) fault(faults_, value, quoteSceneText(key) + " of " + object.path() + ": " + error);
    }
    if (children != nullptr) buildObjects(*children, object);
}

// Attaches without waking, as the fields still hold their defaults until resolveFields.
void SceneBuilder::addComponent(GameObject& object, std::string_view type, const SceneValue& node) {
    const ClassInfo* info = Registry::global().find(type);
    if (info == nullptr) {
        fault(faults_, node, "unknown component class " + quoteSceneText(type) + " on " + object.path());
        return;
    }
    // The origin as the file and the line, made into "file:line" only for a message.
    Component& c = node.source != nullptr
                       ? object.attach(info->create(), info->name, node.source, node.line, /*runAwake=*/false)
                       : object.attach(info->create(), info->name, node.where(), /*runAwake=*/false);
    // These are addresses, not copies: the scene values, the object and the component must stay in
    // place until resolveFields has run.
    pending_.push_back({&c, info, &node, &object});
}

}  // namespace hr
