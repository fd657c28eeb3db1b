#include "platform/engine/registry.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hr {

std::string SceneValue::describe() const {
    switch (kind) {
        case Kind::Null:
            return "nothing";
        case Kind::Scalar:
            return quoteSceneText(scalar);
        case Kind::Sequence:
            return "a list";
        case Kind::Map:
            return "a map";
    }
    return "?";
}

bool parseInt(const SceneValue& v, int& out, std::string& error) {
    if (!v.isScalar()) {
        error = "expected a whole number, got " + v.describe();
        return false;
    }
    const std::string_view s = v.scalar;
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        error = "expected a whole number, got " + v.describe();
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool parseFloat(const SceneValue& v, float& out, std::string& error) {
    if (!v.isScalar()) {
        error = "expected a number, got " + v.describe();
        return false;
    }
    const std::string_view s = v.scalar;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        error = "expected a number, got " + v.describe();
        return false;
    }
    out = value;
    return true;
}

bool parseBool(const SceneValue& v, bool& out, std::string& error) {
    if (v.isScalar()) {
        if (v.scalar == "true" || v.scalar == "yes" || v.scalar == "on") {
            out = true;
            return true;
        }
        if (v.scalar == "false" || v.scalar == "no" || v.scalar == "off") {
            out = false;
            return true;
        }
    }
    error = "expected true or false, got " + v.describe();
    return false;
}

void Binding::invoke() const {
    if (object == nullptr || object->isDestroyed()) return;
    switch (action) {
        case Action::Show:
            object->setActive(true);
            return;
        case Action::Hide:
            object->setActive(false);
            return;
        case Action::Operation:
            if (target != nullptr && op != nullptr) op->invoke(*target, argument.value_or(0));
            return;
    }
}

Registry& Registry::global() {
    static Registry registry;
    return registry;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

const ClassInfo* Registry::findByType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::classOf(const Component& component) const {
    if (!component.typeName().empty())
        if (const ClassInfo* info = find(component.typeName())) return info;
    return findByType(std::type_index(typeid(component)));
}

void startPhaseOn(Component& host, Phase phase) {
    host.engine().phases().start(std::move(phase), host.gameObject());
}

}  // namespace hr
