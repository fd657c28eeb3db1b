#include "platform/engine/registry.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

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

namespace {

// Most numbers in scenes are short decimals ("-118.5", "128", "1.6"): read here at a fraction of
// from_chars' cost, to the same float. The digits make an integer m below 10^15 (exact in a
// double) and m / 10^k with k <= 8 is one correctly rounded division; rounding that double to
// a float gives the float nearest the decimal, because a decimal with at most 8 places is never
// within a double's rounding error of a point halfway between two floats without being on it.
// Anything else (exponents, long digits, ".5", "1.") is left to from_chars.
bool shortDecimal(std::string_view s, float& out) {
    static constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) i = 1;
    std::uint64_t m = 0;
    std::size_t digits = 0;
    const std::size_t intStart = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
        m = m * 10 + static_cast<unsigned>(s[i] - '0');
    if (i == intStart) return false;
    std::size_t places = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++places, ++digits)
            m = m * 10 + static_cast<unsigned>(s[i] - '0');
        if (places == 0) return false;
    }
    if (i != s.size() || digits > 15 || places > 8) return false;
    const double x = static_cast<double>(m) / kTens[places];
    out = static_cast<float>(negative ? -x : x);
    return true;
}

}  // namespace

bool parseFloat(const SceneValue& v, float& out, std::string& error) {
    if (!v.isScalar()) {
        error = "expected a number, got " + v.describe();
        return false;
    }
    const std::string_view s = v.scalar;
    float value = 0;
    if (shortDecimal(s, value)) {
        out = value;
        return true;
    }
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
    // A destroyed object (and with it the target, one of its components) is never reached,
    // also once it has been freed.
    GameObject* o = object.get();
    if (o == nullptr) return;
    switch (action) {
        case Action::Show:
            o->setActive(true);
            return;
        case Action::Hide:
            o->setActive(false);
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

const std::string* Registry::fieldName(const Component& component, const void* member) const {
    const ClassInfo* info = classOf(component);
    if (info == nullptr) return nullptr;
    for (const FieldInfo& f : info->fields)
        if (f.address && f.address(component) == member) return &f.name;
    return nullptr;
}

void startPhaseOn(Component& host, Phase phase) {
    host.engine().phases().start(std::move(phase), host.gameObject());
}

}  // namespace hr
