#include "platform/engine/scene_loader.h"

#include <yaml.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace hr {

std::string SceneFault::text() const {
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

namespace {

void fault(std::vector<SceneFault>& faults, const SceneValue& at, std::string message) {
    faults.push_back({at.file(), at.line, std::move(message)});
}

// ---------------------------------------------------------------- prefabs

void mergeInto(SceneValue& base, const SceneValue& over);

void mergeComponents(SceneValue& base, const SceneValue& over) {
    if (!over.isSequence()) {
        base = over;
        return;
    }
    if (!base.isSequence()) {
        base = over;
        return;
    }
    std::set<std::size_t> used;
    for (const SceneValue& comp : over.items) {
        const SceneValue* type = comp.get("type");
        bool merged = false;
        if (type != nullptr && type->isScalar()) {
            for (std::size_t i = 0; i < base.items.size(); ++i) {
                const SceneValue* baseType = base.items[i].get("type");
                if (!used.contains(i) && baseType != nullptr && baseType->scalar == type->scalar) {
                    for (const auto& [k, v] : comp.entries) {
                        if (SceneValue* existing = base.items[i].get(k))
                            *existing = v;
                        else
                            base.items[i].entries.emplace_back(k, v);
                    }
                    used.insert(i);
                    merged = true;
                    break;
                }
            }
        }
        if (!merged) base.items.push_back(comp);
    }
}

void mergeChildren(SceneValue& base, const SceneValue& over) {
    if (!over.isSequence() || !base.isSequence()) {
        base = over;
        return;
    }
    for (const SceneValue& child : over.items) {
        const SceneValue* name = child.get("name");
        SceneValue* target = nullptr;
        if (name != nullptr && name->isScalar() && child.get("prefab") == nullptr)
            for (SceneValue& b : base.items)
                if (const SceneValue* bn = b.get("name"); bn != nullptr && bn->scalar == name->scalar)
                    target = &b;
        if (target != nullptr)
            mergeInto(*target, child);
        else
            base.items.push_back(child);
    }
}

void mergeInto(SceneValue& base, const SceneValue& over) {
    for (const auto& [k, v] : over.entries) {
        if (k == "prefab") continue;
        SceneValue* existing = base.get(k);
        if (existing == nullptr) {
            base.entries.emplace_back(k, v);
        } else if (k == "components") {
            mergeComponents(*existing, v);
        } else if (k == "children") {
            mergeChildren(*existing, v);
        } else {
            *existing = v;
        }
    }
}

// A prefab read and expanded once in a load, for its other uses in the same load.
struct ExpandedPrefab {
    SceneValue object;               ///< its object with the prefabs under it expanded
    std::size_t objects = 0;         ///< objects its expansion visited
    std::size_t depth = 0;           ///< prefab levels it spans, itself included
    std::vector<std::string> names;  ///< the prefabs it is made of, itself included
};

// What expanding the prefabs of one scene has used so far.
struct Expansion {
    std::vector<std::string> stack;  ///< the prefabs being expanded, outermost first
    std::size_t objects = 0;         ///< objects visited, prefab copies included
    std::size_t deepest = 0;         ///< the longest stack seen
    std::vector<std::string> used;   ///< every prefab expanded, in order
    std::map<std::string, ExpandedPrefab, std::less<>> done;
    std::map<std::string, int, std::less<>> uses;         ///< expansions from the file, by prefab
    std::vector<std::filesystem::path>* files = nullptr;  ///< files read, when asked for
};

void noteFile(std::vector<std::filesystem::path>* files, const std::filesystem::path& file) {
    if (files != nullptr && std::find(files->begin(), files->end(), file) == files->end())
        files->push_back(file);
}

std::string prefabChain(const std::vector<std::string>& stack, const std::string& last) {
    std::string out;
    for (const std::string& name : stack) out += name + " -> ";
    return out + last;
}

bool expandChildren(SceneValue& object, const std::filesystem::path& prefabDir, Expansion& state,
                    std::vector<SceneFault>& faults);

bool expandPrefabs(SceneValue& object, const std::filesystem::path& prefabDir, Expansion& state,
                   std::vector<SceneFault>& faults) {
    if (!object.isMap()) return true;  // reported by the builder
    if (++state.objects > kMaxSceneObjects) {
        fault(faults, object,
              "the scene grows past " + std::to_string(kMaxSceneObjects) + " objects (prefabs multiplying?)");
        return false;
    }
    if (const SceneValue* prefab = object.get("prefab")) {
        if (!prefab->isScalar() || prefab->scalar.empty()) {
            fault(faults, *prefab, "expected a prefab name, got " + prefab->describe());
            return false;
        }
        const std::string name = prefab->scalar;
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
        // A prefab used again in the same load is copied from its first expansion, when that
        // copy meets the same limits the expansion would (else it is expanded again, for the
        // fault).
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
                SceneValue expanded = known.object;
                mergeInto(expanded, object);
                object = std::move(expanded);
                return expandChildren(object, prefabDir, state, faults);
            }
        }
        const std::filesystem::path file = prefabDir / (name + ".yaml");
        noteFile(state.files, file);
        SceneValue doc;
        std::vector<SceneFault> readFaults;
        if (!readSceneValue(file, doc, readFaults)) {
            fault(faults, *prefab,
                  "cannot use the prefab " + quoteSceneText(name) + ": " + readFaults.front().text());
            return false;
        }
        const SceneValue* root = doc.isMap() ? doc.get("object") : nullptr;
        if (root == nullptr || !root->isMap()) {
            // Point at the reference too: the prefab file may be used from many places.
            fault(faults, *prefab,
                  "the prefab " + quoteSceneText(name) + " is not usable: " + file.string() + ":" +
                      std::to_string(doc.line) + ": a prefab file holds one object under \"object:\", got " +
                      (root != nullptr ? root->describe() : doc.describe()));
            return false;
        }
        SceneValue expanded = std::move(*doc.get("object"));  // the document is not used again
        const std::size_t objectsBefore = state.objects;
        const std::size_t deepestBefore = state.deepest;
        const std::size_t usedBefore = state.used.size();
        state.stack.push_back(name);
        state.used.push_back(name);
        state.deepest = state.stack.size();
        const bool ok = expandPrefabs(expanded, prefabDir, state, faults);
        const std::size_t depth = state.deepest - (state.stack.size() - 1);
        state.stack.pop_back();
        state.deepest = std::max(state.deepest, deepestBefore);
        if (!ok) return false;
        // Kept from its second use on: most prefabs used once are a whole level.
        if (++state.uses[name] >= 2 && !state.done.contains(name)) {
            ExpandedPrefab known{expanded, state.objects - objectsBefore, depth, {}};
            known.names.assign(state.used.begin() + static_cast<std::ptrdiff_t>(usedBefore),
                               state.used.end());
            std::sort(known.names.begin(), known.names.end());
            known.names.erase(std::unique(known.names.begin(), known.names.end()), known.names.end());
            state.done.emplace(name, std::move(known));
        }
        mergeInto(expanded, object);
        object = std::move(expanded);
    }
    return expandChildren(object, prefabDir, state, faults);
}

bool expandChildren(SceneValue& object, const std::filesystem::path& prefabDir, Expansion& state,
                    std::vector<SceneFault>& faults) {
    if (SceneValue* children = object.get("children"); children != nullptr && children->isSequence())
        for (SceneValue& child : children->items)
            if (!expandPrefabs(child, prefabDir, state, faults)) return false;
    return true;
}

// ---------------------------------------------------------------- building

const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "active", "position", "rotation", "euler", "z", "scale", "rect", "components", "children"};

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
        std::set<std::string> names;
        for (const SceneValue& node : list.items) {
            if (!node.isMap()) {
                fault(faults_, node, "expected an object (a map with a name), got " + node.describe());
                continue;
            }
            const SceneValue* name = node.get("name");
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
            if (!names.insert(name->scalar).second) {
                fault(
                    faults_, *name,
                    "two objects named " + quoteSceneText(name->scalar) + " under " + describeParent(parent));
                continue;
            }
            buildObject(node, parent.addChild(name->scalar));
        }
    }

    void resolveFields() {
        for (const Pending& p : pending_) {
            current_ = p.object;
            for (const auto& [key, value] : p.node->entries) {
                if (key == "type") continue;
                const FieldInfo* field = p.info->field(key);
                if (field == nullptr) {
                    fault(faults_, value,
                          p.info->name + " on " + p.object->path() + " has no field " + quoteSceneText(key));
                    continue;
                }
                std::string error;
                if (!field->assign(*p.component, value, *this, error))
                    fault(faults_, value,
                          p.info->name + "." + key + " on " + p.object->path() + ": " + error);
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
        out = lookup(value.scalar);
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
        std::string text = value.scalar;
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
        for (const auto& [key, value] : node.entries) {
            if (!kObjectKeys.contains(key)) {
                fault(faults_, value,
                      "an object has no key " + quoteSceneText(key) +
                          " (known: name, tag, active, position, "
                          "rotation, euler, z, scale, rect, components, children, prefab)");
                continue;
            }
            std::string error;
            bool ok = true;
            if (key == "tag") {
                ok = value.isScalar() && !value.scalar.empty();
                if (ok)
                    object.setTag(value.scalar);
                else
                    error = "expected a tag, got " + value.describe();
            } else if (key == "active") {
                bool active = true;
                ok = parseBool(value, active, error);
                if (ok) object.initActive(active);
            } else if (key == "position") {
                Vec2 p;
                ok = FieldTraits<Vec2>::assign(p, value, *this, error);
                if (ok) object.setLocalPosition(p);
            } else if (key == "rotation") {
                float r = 0;
                ok = parseFloat(value, r, error);
                if (ok) object.setLocalEuler({object.localEuler().x, object.localEuler().y, r});
            } else if (key == "euler") {
                Vec3 e;
                ok = FieldTraits<Vec3>::assign(e, value, *this, error);
                if (ok) object.setLocalEuler(e);
            } else if (key == "z") {
                float z = 0;
                ok = parseFloat(value, z, error);
                if (ok) object.setZ(z);
            } else if (key == "scale") {
                Vec2 s;
                ok = FieldTraits<Vec2>::assign(s, value, *this, error);
                if (ok) object.setScale(s);
            } else if (key == "rect") {
                if (!value.isMap()) {
                    ok = false;
                    error = "expected a rect {anchor, x, y, w, h}, got " + value.describe();
                } else {
                    addComponent(object, "RectTransform", value);
                }
            } else if (key == "components") {
                if (!value.isSequence()) {
                    ok = false;
                    error = "expected a list of components, got " + value.describe();
                } else {
                    for (const SceneValue& comp : value.items) {
                        const SceneValue* type = comp.isMap() ? comp.get("type") : nullptr;
                        if (type == nullptr || !type->isScalar()) {
                            fault(faults_, comp, "a component needs a type");
                            continue;
                        }
                        addComponent(object, type->scalar, comp);
                    }
                }
            }
            if (!ok) fault(faults_, value, quoteSceneText(key) + " of " + object.path() + ": " + error);
        }
        if (const SceneValue* children = node.get("children")) buildObjects(*children, object);
    }

    void addComponent(GameObject& object, const std::string& type, const SceneValue& node) {
        const ClassInfo* info = Registry::global().find(type);
        if (info == nullptr) {
            fault(faults_, node, "unknown component class " + quoteSceneText(type) + " on " + object.path());
            return;
        }
        Component& c = object.attach(info->create(), info->name, node.where(), /*runAwake=*/false);
        pending_.push_back({&c, info, &node, &object});
    }

    Engine& engine_;
    Scene& scene_;
    std::vector<SceneFault>& faults_;
    std::vector<Pending> pending_;
    GameObject* current_ = nullptr;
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
        : text_(text), file_(std::move(file)), source_(std::make_shared<const std::string>(file_)) {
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
                    out.entries.emplace_back(key.isScalar() ? key.scalar : std::string("?"), SceneValue{});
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
    std::shared_ptr<const std::string> source_;
    std::vector<SceneFault>* faults_ = nullptr;
    std::map<std::string, SceneValue> anchors_;
    std::size_t nodes_ = 0;
};

}  // namespace

bool parseSceneText(const std::string& text, const std::string& file, SceneValue& out,
                    std::vector<SceneFault>& faults) {
    YamlReader reader(text, file);
    return reader.read(out, faults);
}

namespace {

// Parsed files, kept for the life of the process: a retry or a next level loads the same
// scene again, and YAML parsing is most of the cost of a load. An entry is used only while
// the file's size and modification time are unchanged, so edited files are read afresh.
struct CachedFile {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    SceneValue value;
};

std::mutex gCacheMutex;
std::map<std::string, CachedFile> gCache;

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
    {
        std::lock_guard lock(gCacheMutex);
        auto it = gCache.find(key);
        if (!ec && it != gCache.end() && it->second.modified == modified && it->second.size == size) {
            out = it->second.value;
            return true;
        }
    }
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        faults.push_back({key, 0, "cannot read the file"});
        return false;
    }
    if (!parseSceneText(text, key, out, faults)) return false;
    if (!ec) {
        std::lock_guard lock(gCacheMutex);
        gCache[key] = CachedFile{modified, size, out};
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
        if (std::find(names.begin(), names.end(), s.scalar) != names.end()) {
            fault(faults, s, "the scene " + quoteSceneText(s.scalar) + " is listed twice");
            return false;
        }
        names.push_back(s.scalar);
        if (lines != nullptr) lines->push_back(s.line);
    }
    return true;
}

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, const std::string& name, int buildIndex,
                                          const std::filesystem::path& file, std::vector<SceneFault>& faults,
                                          std::vector<std::filesystem::path>* files) {
    noteFile(files, file);
    SceneValue doc;
    if (!readSceneValue(file, doc, faults)) return nullptr;
    return buildFrom(engine, name, buildIndex, file, std::move(doc), faults, files);
}

std::unique_ptr<Scene> SceneLoader::buildFrom(Engine& engine, const std::string& name, int buildIndex,
                                              const std::filesystem::path& file, SceneValue doc,
                                              std::vector<SceneFault>& faults,
                                              std::vector<std::filesystem::path>* files) {
    noteFile(files, file);
    const std::size_t faultsBefore = faults.size();
    if (!doc.isMap()) {
        faults.push_back({file.string(), doc.line, "a scene file is a map with \"objects:\""});
        return nullptr;
    }
    for (const auto& [key, value] : doc.entries) {
        if (key == "scene") {
            if (!value.isScalar() || value.scalar != name)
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
    const std::filesystem::path prefabDir = file.parent_path() / "prefabs";
    if (objects->isSequence()) {
        Expansion state;
        state.files = files;
        bool expanded = true;
        for (SceneValue& o : objects->items)
            if (!expandPrefabs(o, prefabDir, state, faults)) {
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

}  // namespace hr
