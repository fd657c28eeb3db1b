#pragma once
// A value read from a scene file, with where it came from. The scene loader turns YAML
// into these so that no header outside the loader sees the YAML library.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hr {

struct SceneValue {
    enum class Kind { Null, Scalar, Sequence, Map };
    Kind kind = Kind::Null;
    std::string scalar;
    std::vector<SceneValue> items;                            ///< a sequence
    std::vector<std::pair<std::string, SceneValue>> entries;  ///< a map, in file order
    std::string file;
    int line = 0;

    bool isNull() const { return kind == Kind::Null; }
    bool isScalar() const { return kind == Kind::Scalar; }
    bool isSequence() const { return kind == Kind::Sequence; }
    bool isMap() const { return kind == Kind::Map; }
    /// The entry `key` of a map, or nullptr.
    const SceneValue* get(std::string_view key) const {
        for (const auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
    SceneValue* get(std::string_view key) {
        for (auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
    /// "file:line" for messages.
    std::string where() const { return file + ":" + std::to_string(line); }
    /// A short description of the value for messages ("a list", "\"abc\"").
    std::string describe() const;
};

}  // namespace hr
