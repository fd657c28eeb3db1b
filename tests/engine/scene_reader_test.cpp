// Scene text is read by a quick reader when it is plain YAML, by the full YAML reader
// otherwise. Whatever the quick reader accepts must read exactly as the full reader reads it
// (every value, its kind, its text and its line); what it cannot read, or what is faulty, it
// leaves to the full reader, which words the faults.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "platform/engine/scene_loader.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// The first difference between two values, or "" when they are the same.
std::string difference(const SceneValue& a, const SceneValue& b, const std::string& at = "") {
    const std::string here = at.empty() ? std::string("the document") : at;
    if (a.kind != b.kind) return here + ": another kind";
    if (a.line != b.line)
        return here + ": line " + std::to_string(a.line) + " against " + std::to_string(b.line);
    if (a.file() != b.file()) return here + ": another file";
    if (a.scalar != b.scalar)
        return here + ": " + quoteSceneText(a.scalar) + " against " + quoteSceneText(b.scalar);
    if (a.items.size() != b.items.size() || a.entries.size() != b.entries.size())
        return here + ": another number of items";
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (std::string d = difference(a.items[i], b.items[i], here + "[" + std::to_string(i) + "]");
            !d.empty())
            return d;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i].first != b.entries[i].first)
            return here + ": another key " + std::string(a.entries[i].first);
        if (std::string d = difference(a.entries[i].second, b.entries[i].second,
                                       here + "." + std::string(a.entries[i].first));
            !d.empty())
            return d;
    }
    return "";
}

// Reads `text` with both readers: "" when the quick reader gave up or agreed, else what went
// wrong.
std::string compareReaders(const std::string& text, bool& quick) {
    SceneValue fast;
    SceneValue full;
    std::vector<SceneFault> fastFaults;
    std::vector<SceneFault> fullFaults;
    quick = parseSceneTextWith(SceneReader::Quick, text, "t.yaml", fast, fastFaults);
    const bool fullOk = parseSceneTextWith(SceneReader::Full, text, "t.yaml", full, fullFaults);
    if (!fastFaults.empty()) return "the quick reader reported a fault";
    if (!quick) return "";
    if (!fullOk) return "the quick reader accepted text the full reader refuses: " + fullFaults[0].text();
    return difference(fast, full);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SceneReaderTest, TheShippedScenesAreReadQuicklyAndAlike) {
    std::size_t files = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(HAULROAD_TEST_DIR) / ".." / "scenes")) {
        if (entry.path().extension() != ".yaml") continue;
        ++files;
        bool quick = false;
        EXPECT_EQ(compareReaders(readFile(entry.path()), quick), "") << entry.path();
        EXPECT_TRUE(quick) << entry.path() << " is not read by the quick reader";
    }
    EXPECT_GT(files, 0u);
}

TEST(SceneReaderTest, TheFuzzInputsReadAlike) {
    for (const char* folder : {"corpus", "regressions"})
        for (const auto& entry :
             fs::directory_iterator(fs::path(HAULROAD_TEST_DIR) / ".." / "fuzz" / folder / "scene")) {
            bool quick = false;
            EXPECT_EQ(compareReaders(readFile(entry.path()), quick), "") << entry.path();
        }
}

// Texts near the edge of what the quick reader takes: each is either read alike or left to
// the full reader; `quick` says which is expected.
TEST(SceneReaderTest, TextsAtTheEdgeReadAlikeOrGoToTheFullReader) {
    struct Case {
        const char* text;
        bool quick;
    };
    const Case cases[] = {
        {"a: 1\nb: [1, -2.5, x y]\nc: {d: \"#x\", e: 'y', f: []}\n", true},
        {"objects:\n  - name: A\n    children:\n    - name: B\n    - {name: C}\n  - name: D\n", true},
        {"a:\n- 1\n- 2\nb: 3\n", true},
        {"# top\n\na:   x  y   # note\n   # indented note\nb: ~\nc: null\nd: 'null'\ne: -1\n", true},
        {"a: http://x.y/z\nb: a:b\nc: a, b [c] {d}\nd: a#b\n", true},
        {"a:\n  b:\n    c: 1\n  d: 2\ne: 3\n", true},
        {"  a: 1\n  b: 2\n", true},
        {"a: \"x\\ny\"\n", false},              // an escape
        {"a: 'it''s'\n", false},                // a doubled quote
        {"a: b: c\n", false},                   // a fault
        {"a: b\n  c\n", false},                 // a scalar over two lines
        {"a:\n  - 1\n  b: 2\n", false},         // a fault
        {"a:\n    b: 1\n  c: 2\n", false},      // a fault
        {"a: [1, 2,]\n", false},                // a trailing comma
        {"a: [1,\n  2]\n", false},              // a flow over two lines
        {"a: {b: }\n", false},                  // an empty value
        {"a:\nb: 1\n", false},                  // an empty value
        {"a: - 1\n", false},                    // a fault
        {"a: &x 1\nb: *x\n", false},            // an anchor and an alias
        {"a: !t 1\n", false},                   // a tag
        {"a: |\n  x\n", false},                 // a block scalar
        {"a: 1\r\nb: 2\r\n", false},            // line breaks with CRs
        {"a:\t1\n", false},                     // a tab
        {"a: \"\xc3\xa9\"\n", false},           // non-ASCII text
        {"---\na: 1\n", false},                 // a document marker
        {"a: 1\n---\nb: 2\n", false},           // a second document
        {"- 1\n- 2\n", false},                  // a list at the top
        {"", false},                            // nothing
        {"a: [x:y]\n", false},                  // a colon in a flow scalar
        {"\"a\": 1\n", false},                  // a quoted key
        {"a b: 1\n", false},                    // a key with a space
        {"a: \"x\"#c\n", false},                // a comment without a space
        {"a: 1\n  # note\n b: 2\n", false},     // a fault
        {"null: 1\nNull: 2\nNULL: 3\n", true},  // keys that read as nothing
        {"a: {null: 1}\n", true},               // the same in a flow
        {"~: 1\n", false},                      // the same, not a simple key
        {"a: x\x7f\n", false},                  // a delete byte
        {"a: bc\177defg\n", false},             // the same, inside a word
        {"# \x7f\na: 1\n", false},              // the same, in a comment
        {"a: 1\n]]] {{{\n", false},             // a broken tail
    };
    for (const Case& c : cases) {
        bool quick = false;
        EXPECT_EQ(compareReaders(c.text, quick), "") << quoteSceneText(c.text);
        EXPECT_EQ(quick, c.quick) << quoteSceneText(c.text);
    }
}

// Shipped scene text cut, doubled and sprinkled with YAML's special characters: whatever the
// quick reader still accepts reads as the full reader reads it.
TEST(SceneReaderTest, MangledSceneTextReadsAlike) {
    const fs::path scenes = fs::path(HAULROAD_TEST_DIR) / ".." / "scenes";
    const std::string seeds[] = {readFile(scenes / "DayLevel.yaml"),
                                 readFile(scenes / "prefabs" / "art" / "coin.yaml"),
                                 readFile(scenes / "ModeSelections.yaml")};
    static constexpr char kSpecial[] = " \n-:#,[]{}\"'&*!|>%@`?~.0aZ\\\t";
    std::mt19937 random(18);
    int quick = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = seeds[round % 3];
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < changes && !text.empty(); ++k) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text.erase(at, 1 + random() % 3);
                    break;
                case 1:
                    text.insert(at, 1, kSpecial[random() % (sizeof kSpecial - 1)]);
                    break;
                case 2:
                    text[at] = kSpecial[random() % (sizeof kSpecial - 1)];
                    break;
                default:
                    text.insert(
                        at, text.substr(text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at),
                                        1 + random() % 40));
                    break;
            }
        }
        bool accepted = false;
        const std::string problem = compareReaders(text, accepted);
        quick += accepted ? 1 : 0;
        ASSERT_EQ(problem, "") << quoteSceneText(text, 4000);
    }
    EXPECT_GT(quick, 300) << "the mangled texts barely reach the quick reader";
}

// A load reads its files into a memory of its own that goes whole when the load ends: what is
// copied out of it must hold none of it, whichever reader read it, however large a list or a
// text (large ones take memory apart from the small ones), and copies between two such
// memories take the new one's.
TEST(SceneReaderTest, ValuesCopiedOutOfALoadsMemoryOutliveIt) {
    std::string longList = "points: [";
    for (int i = 0; i < 4000; ++i) longList += (i > 0 ? ", " : "") + std::to_string(i);
    longList += "]\n";
    const std::string longText(40000, 'w');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain nested maps and lists",
         "object:\n  name: A rather long object name past any short string\n  children:\n"
         "    - {name: B, position: [1, 2], components: [{type: Shape, color: \"#ffffffff\"}]}\n"},
        {"a long flow list", longList},
        {"a long text", "text: " + longText + "\n"},
        {"anchors, for the full reader", "a: &x {k: a value longer than sixteen bytes}\nb: *x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SceneFault> faults;
        SceneValue onHeap;
        ASSERT_TRUE(parseSceneText(c.text, "t.yaml", onHeap, faults));
        SceneValue kept;
        LoadMemory other;
        SceneValue keptElsewhere(&other);
        {
            LoadMemory memory;
            SceneValue read(&memory);
            ASSERT_TRUE(parseSceneText(c.text, "t.yaml", read, faults));
            EXPECT_EQ(read.get_allocator().resource(), &memory);
            kept = read;
            keptElsewhere = read;
        }
        EXPECT_EQ(kept.get_allocator().resource(), std::pmr::get_default_resource());
        EXPECT_EQ(keptElsewhere.get_allocator().resource(), &other);
        EXPECT_EQ(difference(kept, onHeap), "");
        EXPECT_EQ(difference(keptElsewhere, onHeap), "");
    }
}

}  // namespace
}  // namespace hr::test
