/*
 * Turns a table pattern into scene values holding one path per child of the object that `each`
 * names. The keys are read and checked first, in whatever order they stand, then the object is
 * resolved, and only after that is `paths` cleared and filled. A call that fails therefore leaves
 * `paths` as it was and explains itself in `error`.
 */
#include "platform/engine/field_ref.h"

#include "platform/engine/registry.h"
#include "platform/engine/scene_value.h"

namespace hr {

bool expandTablePattern(const SceneValue& pattern, FieldResolver& resolver, std::vector<SceneValue>& paths,
                        std::string& error) {
    const SceneValue* each = nullptr;
    const SceneValue* path = nullptr;
    int from = 0;
    for (const auto& [key, value] : pattern.entries) {
        if (key == "each") {
            each = &value;
        } else if (key == "path") {
            // An empty path is refused here because its first character is read below without
            // another check.
            if (!value.isScalar() || value.scalar.empty()) {
                error = "the path of a table pattern must be an object path, got " + value.describe();
                return false;
            }
            path = &value;
        } else if (key == "from") {
            if (!parseInt(value, from, error)) return false;
            // A negative start would turn into a huge index when cast to std::size_t, and the
            // table would come out empty without an error.
            if (from < 0) {
                error = "the from of a table pattern must be 0 or more, got " + value.describe();
                return false;
            }
        } else {
            error = "a table pattern has no key " + quoteSceneText(key) + " (known: each, path, from)";
            return false;
        }
    }
    if (each == nullptr) {
        error = "expected a list, or a table pattern {each: PATH, path: PATH}";
        return false;
    }
    GameObject* parent = nullptr;
    if (!resolver.object(*each, parent, error)) return false;
    if (parent == nullptr) {
        error = "the each of a table pattern must name an object";
        return false;
    }
    paths.clear();
    // A start at or past the child count gives an empty table and still succeeds; with 3 children,
    // `from: 1` gives entries for children 1 and 2.
    for (std::size_t i = static_cast<std::size_t>(from); i < parent->childCount(); ++i) {
        const GameObject& child = *parent->child(i);
        std::string text;
        if (path == nullptr)
            text = child.path();
        else if (path->scalar.front() == '/')
            text = path->scalar;
        else
            text = child.path() + "/" + std::string(path->scalar);
        SceneValue entry;
        entry.kind = SceneValue::Kind::Scalar;
        entry.scalar = text;
        entry.line = (path != nullptr ? *path : *each).line;
        entry.source = pattern.source;
        paths.push_back(std::move(entry));
    }
    return true;
}

}  // namespace hr
