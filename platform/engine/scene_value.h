#pragma once
// A value read from a scene file, with where it came from. The scene loader turns YAML
// into these so that no header outside the loader sees the YAML library.

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hr {

/// What is wrong with a scene file, and where.
struct SceneFault {
    std::string file;
    int line = 0;  ///< 0 for a fault of the whole file
    std::string message;
    /// "file:line: message", or "file: message" for the whole file.
    std::string text() const;
};

struct SceneValue {
    enum class Kind : unsigned char { Null, Scalar, Sequence, Map };
    /// Where a value's text, lists and maps take their memory, and the values put in them too.
    /// A value made without one uses the heap; the loader reads and expands a scene in a region
    /// of its own, dropped whole when the load ends. A copy made without an allocator is on the
    /// heap, whatever the original's.
    using allocator_type = std::pmr::polymorphic_allocator<std::byte>;

    // Declared here and defined after the class, where the entries' type is complete (clang
    // with libstdc++ would otherwise instantiate them on an incomplete pair).
    SceneValue();
    explicit SceneValue(const allocator_type& memory);
    SceneValue(const SceneValue&);
    SceneValue(const SceneValue& other, const allocator_type& memory);
    SceneValue(SceneValue&&) noexcept;
    SceneValue(SceneValue&& other, const allocator_type& memory);
    SceneValue& operator=(const SceneValue&);
    SceneValue& operator=(SceneValue&&) noexcept;
    ~SceneValue();

    allocator_type get_allocator() const;

    Kind kind = Kind::Null;
    int line = 0;
    std::pmr::string scalar;
    std::pmr::vector<SceneValue> items;                                 ///< a sequence
    std::pmr::vector<std::pair<std::pmr::string, SceneValue>> entries;  ///< a map, in file order
    /// The file the value was read from: the kept copy of its path (SceneSourceNames), shared
    /// by every value read from it.
    const std::string* source = nullptr;
    /// Only while the loader expands a scene's prefabs: the value stands for `*shared`, a value
    /// of a prefab expanded earlier in the same load and kept unchanged until the scene is
    /// built, and holds nothing itself. A use of a prefab links what it leaves alone instead of
    /// copying it. No value outside the loader is a link.
    const SceneValue* shared = nullptr;

    const std::string& file() const {
        static const std::string none;
        return source != nullptr ? *source : none;
    }

    bool isNull() const { return kind == Kind::Null; }
    bool isScalar() const { return kind == Kind::Scalar; }
    bool isSequence() const { return kind == Kind::Sequence; }
    bool isMap() const { return kind == Kind::Map; }
    /// The entry `key` of a map, or nullptr.
    const SceneValue* get(std::string_view key) const;
    SceneValue* get(std::string_view key);
    /// "file:line" for messages.
    std::string where() const {
        const std::string& name = file();
        const std::string number = std::to_string(line);
        std::string out;
        out.reserve(name.size() + 1 + number.size());
        return out.append(name).append(1, ':').append(number);
    }
    /// A short description of the value for messages ("a list", "\"abc\"").
    std::string describe() const;
};

/// The process's kept copy of the path `file` for SceneValue::source, for tools that parse
/// without an engine: the same for every call with the same path, and kept for the life of the
/// process. An engine's loads keep their names in its scene file cache (SceneSourceNames).
const std::string* sceneSourceName(const std::string& file);

inline SceneValue::SceneValue() = default;
inline SceneValue::SceneValue(const allocator_type& memory)
    : scalar(memory), items(memory), entries(memory) {}
inline SceneValue::SceneValue(const SceneValue&) = default;
inline SceneValue::SceneValue(const SceneValue& other, const allocator_type& memory)
    : kind(other.kind),
      line(other.line),
      scalar(other.scalar, memory),
      items(other.items, memory),
      entries(other.entries, memory),
      source(other.source),
      shared(other.shared) {}
inline SceneValue::SceneValue(SceneValue&&) noexcept = default;
inline SceneValue::SceneValue(SceneValue&& other, const allocator_type& memory)
    : kind(other.kind),
      line(other.line),
      scalar(std::move(other.scalar), memory),
      items(std::move(other.items), memory),
      entries(std::move(other.entries), memory),
      source(other.source),
      shared(other.shared) {}
inline SceneValue& SceneValue::operator=(const SceneValue&) = default;
inline SceneValue& SceneValue::operator=(SceneValue&&) noexcept = default;
inline SceneValue::~SceneValue() = default;
inline SceneValue::allocator_type SceneValue::get_allocator() const {
    return items.get_allocator();
}

// Defined after the class: its entries hold SceneValues, complete only here.
inline const SceneValue* SceneValue::get(std::string_view key) const {
    for (const auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

inline SceneValue* SceneValue::get(std::string_view key) {
    for (auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

/// Scene text as messages quote it: in double quotes, line breaks, tabs, quotes, backslashes
/// and other control bytes escaped (\n, \t, \", \\, \xNN), and cut after `limit` bytes with
/// "..." so that a message stays one short line whatever the file holds.
inline std::string quoteSceneText(std::string_view text, std::size_t limit = 60) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == limit) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            (out += '\\') += static_cast<char>(c);
        else if (c < 0x20 || c == 0x7f)
            ((out += "\\x") += kHex[c >> 4]) += kHex[c & 0xf];
        else
            out += static_cast<char>(c);
    }
    out += '"';
    return out;
}

}  // namespace hr
