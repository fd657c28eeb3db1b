#include "platform/engine/plain_yaml_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory_resource>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/scene_limits.h"

namespace hr {

namespace {

// Reads the text line by line: its lines that hold something first, then the block maps and
// lists they make, each flow or scalar within its line.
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

    // True when every byte of [p, end) is printable ASCII, a space to a tilde.
    static bool printable(const char* p, const char* end) {
        return std::all_of(p, end, [](char c) { return c >= ' ' && c <= '~'; });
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
    // a plain scalar in a flow. A table, for the scalars of flows are read byte by byte: with
    // a test of each byte instead, parsing CityMode's files takes 2.64 ms, not 2.48 (release
    // build, bench_parse ParseScene/CityMode median_ms, 8 runs of each build in turn).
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
        if (text == "~" || text == "null" || text == "Null" || text == "NULL") {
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
    // Growing each value's own vectors instead, parsing CityMode's files takes 3.11 ms, not
    // 2.64 (DayMode's 1.82, not 1.67): the load's memory gives nothing back, so every
    // growth leaves its old vector behind (release build, bench_parse ParseScene median_ms,
    // 8 runs of each build in turn).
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

bool readPlainYamlText(std::string_view text, const std::string* source, SceneValue& out) {
    PlainYamlReader reader(text, source);
    return reader.read(out);
}

}  // namespace hr
