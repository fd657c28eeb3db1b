/*
 * Builds a SceneValue tree from YAML text by pulling libyaml events one at a time. One event is
 * current at any moment: next() frees it and fetches another, and node() reads a whole value from
 * it, calling itself for list items, keys and map values. Finished values with an anchor are
 * stored by name and copied wherever an alias refers to them. Running totals of values and text
 * bytes, along with a depth limit, bound what a file may grow to. A step that fails adds its fault
 * and returns false, which ends the read.
 */
#include "platform/engine/yaml_reader.h"

#include <yaml.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/engine/scene_limits.h"

namespace hr {

namespace {

// Reads YAML with libyaml's event parser straight into SceneValues.
class YamlReader {
  public:
    // The parser and text_ both refer to the caller's text without copying it, so that string must
    // outlive the reader.
    YamlReader(const std::string& text, std::string file, const std::string* source)
        : text_(text), file_(std::move(file)), source_(source) {
        yaml_parser_initialize(&parser_);
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
    }
    ~YamlReader() {
        // Only a successfully parsed event is deleted; haveEvent_ is false before the first next()
        // and after a failed one.
        if (haveEvent_) yaml_event_delete(&event_);
        yaml_parser_delete(&parser_);
    }
    YamlReader(const YamlReader&) = delete;
    YamlReader& operator=(const YamlReader&) = delete;

    // The one document of the text; an empty text is one null value at line 1.
    bool read(SceneValue& out, std::vector<SceneFault>& faults) {
        faults_ = &faults;
        out = SceneValue{};
        out.source = source_;
        out.line = 1;
        if (!next() || !expect(YAML_STREAM_START_EVENT)) return false;
        if (!next()) return false;
        // A text with no document, such as one of comments only, ends here with the null value
        // prepared above.
        if (event_.type == YAML_STREAM_END_EVENT) return true;
        if (!expect(YAML_DOCUMENT_START_EVENT) || !next()) return false;
        if (!node(out, 0)) return false;
        // What follows the document is read too: a tail that is not YAML is a fault, and so is
        // a second document, which nothing would ever look at.
        if (!next() || !expect(YAML_DOCUMENT_END_EVENT) || !next()) return false;
        if (event_.type == YAML_DOCUMENT_START_EVENT) {
            failAt(event_.start_mark, "a scene file holds one YAML document; another starts here");
            return false;
        }
        return expect(YAML_STREAM_END_EVENT);
    }

  private:
    // Frees the current event, so pointers and views into it, such as an anchor name or
    // scalarText(), are invalid after this call.
    bool next() {
        if (haveEvent_) yaml_event_delete(&event_);
        haveEvent_ = yaml_parser_parse(&parser_, &event_) == 1;
        if (!haveEvent_) {
            std::string message = "YAML syntax: ";
            message += parser_.problem != nullptr ? parser_.problem : "unreadable text";
            if (parser_.context != nullptr) message += std::string(" ") + parser_.context;
            // libyaml counts lines from 0, the faults from 1.
            int line = static_cast<int>(parser_.problem_mark.line) + 1;
            if (parser_.error == YAML_READER_ERROR) {
                // The reader (bad UTF-8, a NUL byte) reports a byte offset, not a mark.
                const std::size_t at = std::min(parser_.problem_offset, text_.size());
                line = 1 + static_cast<int>(std::count(
                               text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
                if (parser_.problem_value >= 0) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    const int b = parser_.problem_value & 0xff;
                    // Two hex digits, high half first: the value 7 gives "(byte 0x07)".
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

    // What a value holds, itself and everything in it, against the file's limits.
    struct Size {
        std::size_t nodes = 0;
        std::size_t bytes = 0;  ///< of text: scalars and keys
    };
    // Adds to the totals for the whole file, which never go down. Reaching a limit exactly is
    // allowed; one more is a fault at mark.
    bool count(const yaml_mark_t& mark, Size size) {
        nodes_ += size.nodes;
        bytes_ += size.bytes;
        if (nodes_ > kMaxSceneFileNodes) {
            failAt(mark, "the file grows past " + std::to_string(kMaxSceneFileNodes) +
                             " values (aliases expanding too far?)");
            return false;
        }
        if (bytes_ > kMaxSceneFileTextBytes) {
            failAt(mark, "the file's values grow past " + std::to_string(kMaxSceneFileTextBytes) +
                             " bytes of text (aliases expanding too far?)");
            return false;
        }
        return true;
    }
    // Walks the whole tree below v. A key adds its bytes but no node, so a map {a: bc} counts 2
    // nodes and 3 bytes.
    static Size sizeOf(const SceneValue& v) {
        Size size{1, v.scalar.size()};
        auto add = [&size](const SceneValue& inner) {
            const Size s = sizeOf(inner);
            size.nodes += s.nodes;
            size.bytes += s.bytes;
        };
        for (const SceneValue& item : v.items) add(item);
        for (const auto& [k, e] : v.entries) {
            size.bytes += k.size();
            add(e);
        }
        return size;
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
        // Each node counts as one before its kind is known; the bytes of a scalar are added
        // further down.
        if (!count(event_.start_mark, {1, 0})) return false;
        const char* anchor = nullptr;
        switch (event_.type) {
            case YAML_ALIAS_EVENT: {
                const std::string name = reinterpret_cast<const char*>(event_.data.alias.anchor);
                // An anchor is stored only once its value is complete, so an alias inside the
                // value it names does not find it and cannot form a cycle.
                const auto it = anchors_.find(name);
                if (it == anchors_.end()) {
                    failAt(event_.start_mark, "no anchor &" + name + " before this alias");
                    return false;
                }
                // Counted before the copy, so that aliases of aliases, which multiply in size, are
                // stopped before the memory is spent. An alias to the scalar abc adds 2 nodes in
                // all, one for the alias and one for the copy, and 3 bytes.
                if (!count(event_.start_mark, sizeOf(it->second))) return false;
                const int line = out.line;
                out = it->second;
                // The copy reports the line of the alias; the values inside it keep the lines
                // where they were first written.
                out.line = line;
                return true;
            }
            case YAML_SCALAR_EVENT: {
                anchor = reinterpret_cast<const char*>(event_.data.scalar.anchor);
                const std::string_view text = scalarText();
                // Only unquoted text can be null: a quoted "null" or "" stays a scalar.
                const bool plain = event_.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
                if (plain &&
                    (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL")) {
                    out.kind = SceneValue::Kind::Null;
                } else {
                    if (!count(event_.start_mark, {0, text.size()})) return false;
                    out.kind = SceneValue::Kind::Scalar;
                    out.scalar = text;
                }
                break;
            }
            case YAML_SEQUENCE_START_EVENT: {
                anchor = reinterpret_cast<const char*>(event_.data.sequence_start.anchor);
                // Copied now, because the first next() in the loop frees the event that holds the
                // anchor.
                const std::string name = anchor != nullptr ? anchor : "";
                out.kind = SceneValue::Kind::Sequence;
                for (;;) {
                    if (!next()) return false;
                    if (event_.type == YAML_SEQUENCE_END_EVENT) break;
                    out.items.emplace_back();
                    // The new item is filled in place; the list does not grow again until this
                    // call returns.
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
                    // A key is named as it is written, one that reads as nothing ("null", "~")
                    // too, as the quick reader names it; a list, a map or nothing as a key is "?".
                    std::string_view keyText = "?";
                    // A quoted empty key is a scalar and stays "". A plain ~ was read as null, but
                    // its event is still current, so its text is taken from there. An alias to a
                    // null has no scalar event and becomes "?".
                    if (key.isScalar())
                        keyText = key.scalar;
                    else if (event_.type == YAML_SCALAR_EVENT && !scalarText().empty())
                        keyText = scalarText();
                    // Must come before next(), since keyText may point into the current event.
                    // Pairs are appended in file order, and a repeated key is not merged or
                    // refused here.
                    out.entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(keyText),
                                             std::forward_as_tuple());
                    if (!next()) return false;
                    if (!node(out.entries.back().second, depth + 1)) return false;
                }
                if (!name.empty()) anchors_[name] = out;
                return true;
            }
            default:
                failAt(event_.start_mark, "unexpected YAML structure");
                return false;
        }
        // The pointer is still valid, as no next() has run since the scalar was read. An anchor
        // name used again replaces the earlier value for later aliases.
        if (anchor != nullptr) anchors_[anchor] = out;
        return true;
    }

    // The text of the current event, a scalar.
    std::string_view scalarText() const {
        return {reinterpret_cast<const char*>(event_.data.scalar.value), event_.data.scalar.length};
    }

    yaml_parser_t parser_{};
    yaml_event_t event_{};
    bool haveEvent_ = false;
    std::string_view text_;
    std::string file_;
    const std::string* source_;
    std::vector<SceneFault>* faults_ = nullptr;
    // Holds full copies, so a later alias does not depend on where the first value sits in the
    // tree.
    std::map<std::string, SceneValue> anchors_;
    std::size_t nodes_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace

// New faults are appended to those already in the list. When this returns false, out may hold the
// part of the tree read up to the fault.
bool readYamlText(const std::string& text, const std::string& file, const std::string* source,
                  SceneValue& out, std::vector<SceneFault>& faults) {
    YamlReader reader(text, file, source);
    return reader.read(out, faults);
}

}  // namespace hr
