// The scene loader names the file, the line and what was expected for every bad input, and
// never builds half a scene. Prefabs are reused with overrides.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>

#include "platform/engine/registry.h"
#include "platform/engine/scene_file_cache.h"
#include "platform/engine/scene_loader.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh engine and an empty folder. A test first writes the prefabs it needs,
// then calls build, which writes the scene and loads it; a prefab named "truck" is looked for as
// prefabs/truck.yaml beside the scene. Scenes are held in locals of the test body, so they are
// gone before the engine member they were built with.
class LoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of this test's own: suites running at once must not share it.
        std::string pattern = (fs::temp_directory_path() / "haulroad-loader-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer it is given, so the name of the new folder is
        // read back from pattern afterwards. The check is fatal: without a folder the test body
        // does not run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
        dir = pattern;
        // An ofstream makes no folders, so without this a write to prefabs/ would fail silently
        // and the test would see a missing prefab instead of the one it wrote.
        fs::create_directories(dir / "prefabs");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that ends with the statement, so the text is flushed and the file
    // closed before the next line can load it. Opening it also empties a file already there, so a
    // second write replaces the first.
    void write(const fs::path& file, const std::string& text) { std::ofstream(dir / file) << text; }
    // Gives null when the scene is refused, with the reasons in `faults`. It rewrites Test.yaml at
    // each call, so a test that has resized the file, set its time back or wants none at all must
    // call SceneLoader::build itself.
    std::unique_ptr<Scene> build(const std::string& text, std::vector<SceneFault>& faults) {
        write("Test.yaml", text);
        return SceneLoader::build(engine, "Test", 0, dir / "Test.yaml", faults);
    }
    Engine engine;
    fs::path dir;
};

// One scene text the loader must refuse, with what its first fault has to say.
struct BadScene {
    const char* name;
    // A std::string and not a literal, since some texts are put together at run time: the deep
    // nesting and the alias bomb.
    std::string text;
    // Counted from 1 in Test.yaml, also when the cause is a prefab that cannot be used: then it is
    // the line of the reference.
    int line;
    // A part of the fault's text, not the whole, so a case need not repeat the lists of known
    // names that may follow it.
    const char* message;
};

// 72 KB of aliases that copy one 60,000-byte text four times a level: far fewer values than
// the value limit, but gigabytes of text.
std::string longStringAliasBomb() {
    std::string text = "objects: []\ns0: &s0 \"" + std::string(60'000, 'x') + "\"\n";
    for (int n = 1; n <= 11; ++n) {
        const std::string previous = "*s" + std::to_string(n - 1);
        text += "s" + std::to_string(n) + ": &s" + std::to_string(n) + " [" + previous + ", " + previous +
                ", " + previous + ", " + previous + "]\n";
    }
    return text;
}

// Each case is a test of its own, with its own folder and engine, so no case can see a file that
// another one wrote or parsed.
class BadSceneTest : public LoaderTest, public ::testing::WithParamInterface<BadScene> {};

// Only the first fault is checked, since one mistake may lead to others. The scene must be null as
// well: a fault beside a half-built scene would not do.
TEST_P(BadSceneTest, IsReportedWithFileAndLine) {
    const BadScene& c = GetParam();
    std::vector<SceneFault> faults;
    EXPECT_EQ(build(c.text, faults), nullptr);
    ASSERT_FALSE(faults.empty());
    const std::string expected = (dir / "Test.yaml").string() + ":" + std::to_string(c.line) + ": ";
    EXPECT_TRUE(faults[0].text().starts_with(expected)) << faults[0].text();
    EXPECT_NE(faults[0].text().find(c.message), std::string::npos) << faults[0].text();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadSceneTest,
    ::testing::Values(
        BadScene{"yaml_syntax", "objects:\n  - name: A\n    tag: [unclosed\n", 4, "YAML syntax"},
        BadScene{"no_objects", "scene: Test\n", 1, "needs \"objects:\""},
        BadScene{"wrong_scene_name", "scene: Other\nobjects: []\n", 1, "expected \"Test\""},
        BadScene{"unknown_class", "objects:\n  - name: A\n    components:\n      - type: Nope\n", 4,
                 "unknown component class \"Nope\""},
        BadScene{"unknown_field",
                 "objects:\n  - name: A\n    components:\n      - type: Probe\n        bogus: 1\n", 5,
                 "has no field \"bogus\""},
        BadScene{"text_given_a_list",
                 "objects:\n  - name: A\n    components:\n      - type: Probe\n        label: [1]\n", 5,
                 "expected a text"},
        BadScene{"table_given_a_number",
                 "objects:\n  - name: A\n    components:\n      - type: Probe\n        table: 5\n", 5,
                 "expected a list"},
        BadScene{"dangling_reference",
                 "objects:\n  - name: A\n    components:\n      - type: Probe\n        target: Ghost\n", 5,
                 "no object at \"Ghost\""},
        BadScene{"bad_table_entry",
                 "objects:\n  - name: A\n    components:\n      - type: Probe\n        table: [A, Ghost]\n",
                 5, "entry 1: no object at \"Ghost\""},
        BadScene{"unknown_operation",
                 "objects:\n  - name: A\n    components:\n      - type: Probe\n      - {type: Button, "
                 "onClick: A.fly}\n",
                 5, "has an operation \"fly\""},
        BadScene{"int_operation_without_int",
                 "objects:\n  - name: A\n    components:\n      - type: Probe\n      - {type: Button, "
                 "onClick: A.go}\n",
                 5, "takes a whole number"},
        BadScene{"binding_argument_not_int",
                 "objects:\n  - name: A\n    components:\n      - type: Probe\n      - {type: Button, "
                 "onClick: A.go x}\n",
                 5, "not a whole number"},
        BadScene{"duplicate_siblings", "objects:\n  - name: A\n  - name: A\n", 3, "two objects named \"A\""},
        BadScene{"unknown_object_key", "objects:\n  - name: A\n    colour: red\n", 3, "no key \"colour\""},
        BadScene{"nameless_object", "objects:\n  - tag: Player\n", 2, "needs a name"},
        BadScene{"bad_position", "objects:\n  - name: A\n    position: [1, east]\n", 3, "expected a number"},
        BadScene{"bad_anchor", "objects:\n  - name: A\n    rect: {anchor: middle}\n", 3,
                 "unknown anchor \"middle\""},
        BadScene{"anchor_with_a_line_break", "objects:\n  - name: A\n    rect: {anchor: \"mid\\ndle\"}\n", 3,
                 "unknown anchor \"mid\\ndle\" (known:"},
        BadScene{"missing_prefab", "objects:\n  - name: A\n    prefab: truck\n", 3,
                 "cannot use the prefab \"truck\""},
        BadScene{"number_out_of_range",
                 "objects:\n  - name: A\n    components:\n      - {type: Text, size: 1e99}\n", 4,
                 "expected a number"},
        BadScene{"document_is_a_list", "- name: A\n- name: B\n", 1, "a scene file is a map"},
        BadScene{"empty_file", "", 1, "a scene file is a map"},
        BadScene{"alias_to_nothing", "objects:\n  - name: A\n    tag: *ghost\n", 3, "no anchor &ghost"},
        BadScene{
            "values_nested_too_deep",
            "objects:\n  - name: A\n    position: " + std::string(100, '[') + std::string(100, ']') + "\n", 3,
            "values nest deeper than 64 levels"},
        BadScene{"name_with_a_line_break", "objects:\n  - name: \"A\\nB\"\n", 2,
                 "the object name \"A\\nB\" may not contain '/', '.' or control characters"},
        BadScene{"bad_byte", "objects:\n  - name: A\n    tag: \"\xff\"\n", 3, "YAML syntax"},
        // Whatever follows the scene's document is read too: a broken tail, or a second
        // document that would otherwise never be looked at.
        BadScene{"broken_tail", "objects:\n  - name: A\n...\n]]] {{{\n", 4, "YAML syntax"},
        BadScene{"second_document",
                 "objects: []\n---\nobjects:\n  - name: A\n    components:\n      - type: Nope\n", 2,
                 "a scene file holds one YAML document; another starts here"},
        BadScene{"second_document_after_an_end", "objects: []\n...\n--- {objects: []}\n", 3,
                 "a scene file holds one YAML document; another starts here"},
        BadScene{"text_after_an_end", "objects: []\n...\nobjects: []\n", 3, "YAML syntax"},
        BadScene{"alias_bomb_of_one_long_string", longStringAliasBomb(), 7,
                 "the file's values grow past 67108864 bytes of text (aliases expanding too far?)"}),
    [](const auto& p) { return std::string(p.param.name); });

// A few hundred bytes of nested aliases would expand to billions of values.
TEST_F(LoaderTest, AliasesThatMultiplyAreRefusedWithTheirLine) {
    std::string text = "objects:\n  - name: A\n    components:\n      - type: Probe\n        label: x\n";
    // "bomb" is not a key of a scene file either, but the growth has to be the first fault: the
    // limit must stop the reading before the keys are looked at.
    text += "bomb:\n  a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
    // Each level holds ten copies of the one before, so a<i> stands for 10^(i+1) texts. Up to a4
    // that is 111,110 in all, still under 200,000; a5 adds a million and passes the limit.
    for (int i = 1; i < 9; ++i) {
        text += "  a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
        for (int k = 0; k < 10; ++k) text += (k > 0 ? ", *a" : "*a") + std::to_string(i - 1);
        text += "]\n";
    }
    std::vector<SceneFault> faults;
    EXPECT_EQ(build(text, faults), nullptr);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].text().find("grows past 200000 values"), std::string::npos) << faults[0].text();
    EXPECT_GT(faults[0].line, 6) << faults[0].text();
}

TEST_F(LoaderTest, PrefabsThatNestTooDeepAreRefused) {
    // A chain of ten prefabs, p0 using p1 and so on to p9, which has no children: it ends by
    // itself, so depth is the one thing wrong with it.
    for (int i = 0; i < 10; ++i)
        write("prefabs/p" + std::to_string(i) + ".yaml",
              "object:\n  name: P\n" +
                  (i < 9 ? "  children:\n    - name: C\n      prefab: p" + std::to_string(i + 1) + "\n"
                         : std::string()));
    std::vector<SceneFault> faults;
    EXPECT_EQ(build("objects:\n  - name: A\n    prefab: p0\n", faults), nullptr);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].text().find("prefabs nest deeper than 8 levels: p0 -> p1"), std::string::npos)
        << faults[0].text();
    EXPECT_NE(faults[0].text().find("p7.yaml:5: "), std::string::npos) << faults[0].text();
}

TEST_F(LoaderTest, PrefabsThatMultiplyAreRefused) {
    // Six files of ten copies each would make a million objects.
    for (int i = 0; i < 6; ++i) {
        std::string text = "object:\n  name: P\n  children:\n";
        // The copies are numbered because two siblings of one name are a fault of their own, which
        // would hide the one looked for here.
        for (int k = 0; k < 10; ++k)
            text += "    - name: C" + std::to_string(k) +
                    (i < 5 ? "\n      prefab: q" + std::to_string(i + 1) : "") + "\n";
        write("prefabs/q" + std::to_string(i) + ".yaml", text);
    }
    std::vector<SceneFault> faults;
    EXPECT_EQ(build("objects:\n  - name: A\n    prefab: q0\n", faults), nullptr);
    // Exactly one fault: the load stops at the limit and does not report it again for each copy
    // still to be made.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].text().find("the scene grows past 20000 objects"), std::string::npos)
        << faults[0].text();
    EXPECT_GT(faults[0].line, 0);
    // Named where the copies pass the limit: in one of the prefab files.
    EXPECT_NE(faults[0].file.find((dir / "prefabs" / "q").string()), std::string::npos) << faults[0].text();
}

// The object limit counts the objects of the built scene, each once: a prefab's objects at
// every use, nested prefabs and a use's changes to them included, but not again after the
// merge. A scene just under the limit loads; one just over it, or prefabs multiplying, do not.
TEST_F(LoaderTest, TheObjectLimitCountsEachObjectOfTheSceneOnce) {
    // A row is 1 + 9 objects, each of its nine posts a prefab of 1 + 10 objects: 100 objects.
    write("prefabs/lamp.yaml", "object:\n  name: Lamp\n");
    std::string post = "object:\n  name: Post\n  children:\n";
    for (int k = 0; k < 10; ++k) post += "    - {name: L" + std::to_string(k) + ", prefab: lamp}\n";
    write("prefabs/post.yaml", post);
    std::string row = "object:\n  name: Row\n  children:\n";
    for (int k = 0; k < 9; ++k) row += "    - {name: P" + std::to_string(k) + ", prefab: post}\n";
    write("prefabs/row.yaml", row);
    // A lambda cannot call itself by name, so it is handed itself as `self`. It counts the object
    // it is given too, and so the scene's root, which is no object of the file and is taken off
    // again where the result is checked.
    auto count = [](const GameObject& o, auto&& self) -> std::size_t {
        std::size_t n = 1;
        for (std::size_t i = 0; i < o.childCount(); ++i) n += self(*o.child(i), self);
        return n;
    };
    struct Case {
        const char* what;
        int rows;
        int plain;            ///< objects written out in the file, after the rows
        bool changedRow;      ///< one more row whose use changes a post and adds an object
        std::size_t objects;  ///< built, or 0 when refused
    };
    // A row is 100 objects, so 199 rows and 99 plain ones make 19,999. The second case lands
    // exactly on 20,000, which is still allowed; the third is one over. The last goes over with
    // prefabs alone, without any plain object.
    const Case cases[] = {
        {"199 rows and 99 objects: 19999", 199, 99, false, 19'999},
        {"198 rows, a changed row of 101 and 99 objects: 20000", 198, 99, true, 20'000},
        {"199 rows and 101 objects: 20001", 199, 101, false, 0},
        {"201 rows: 20100", 201, 0, false, 0},
    };
    for (const Case& c : cases) {
        std::string text = "objects:\n";
        for (int i = 0; i < c.rows; ++i) text += "  - {name: R" + std::to_string(i) + ", prefab: row}\n";
        for (int i = 0; i < c.plain; ++i) text += "  - {name: X" + std::to_string(i) + "}\n";
        // P0 is already a child of the row, so this entry changes it and adds nothing; Extra is
        // new, which makes the row 101 objects. If the changed post were counted a second time,
        // the scene would come to 20,001 and be refused.
        if (c.changedRow)
            text +=
                "  - name: Y\n    prefab: row\n    children:\n      - {name: P0, tag: Tall}\n"
                "      - {name: Extra}\n";
        std::vector<SceneFault> faults;
        auto scene = build(text, faults);
        if (c.objects > 0) {
            // The list of faults may itself be empty when the scene is null, so the message looks
            // before it reads the first one.
            ASSERT_NE(scene, nullptr) << c.what << ": " << (faults.empty() ? "" : faults[0].text());
            EXPECT_EQ(count(scene->root(), count) - 1, c.objects) << c.what;
        } else {
            EXPECT_EQ(scene, nullptr) << c.what;
            ASSERT_EQ(faults.size(), 1u) << c.what;
            EXPECT_NE(faults[0].text().find(": the scene grows past 20000 objects (prefabs multiplying?)"),
                      std::string::npos)
                << faults[0].text();
        }
    }
}

TEST_F(LoaderTest, EmptyPrefabIsReportedAtItsReference) {
    write("prefabs/blank.yaml", "");
    std::vector<SceneFault> faults;
    EXPECT_EQ(build("objects:\n  - name: A\n  - name: B\n    prefab: blank\n", faults), nullptr);
    ASSERT_FALSE(faults.empty());
    EXPECT_TRUE(
        faults[0].text().starts_with((dir / "Test.yaml").string() + ":4: the prefab \"blank\" is not usable"))
        << faults[0].text();
}

TEST_F(LoaderTest, QuotedSceneTextIsEscapedAndShort) {
    // Long enough that a fault quoting the name in full could not pass the limit of 300 characters
    // below.
    const std::string huge(100000, 'z');
    std::vector<SceneFault> faults;
    // In the YAML these are the escapes \n and \t inside double quotes, so the name the loader
    // holds has a real line break and a real tab. The fault must turn them back into escapes.
    build("objects:\n  - name: A\n    components:\n      - type: Probe\n        target: \"Gh\\nost\\t" +
              huge + "\"\n",
          faults);
    ASSERT_EQ(faults.size(), 1u);
    const std::string text = faults[0].text();
    // The 300 characters include the path of the scene file at the front. On failure only the
    // start is printed, or the log would get the whole 100,000 letters.
    EXPECT_LT(text.size(), 300u) << text.substr(0, 300);
    EXPECT_NE(text.find("no object at \"Gh\\nost\\tzzz"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("zz...\""), std::string::npos) << text.substr(0, 300);
    // A fault has to stay on one line whatever the scene's text holds, as a list of faults is read
    // line by line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(LoaderTest, MissingFileIsNamed) {
    std::vector<SceneFault> faults;
    // Called directly, since build would first write a file. The expected text has no line number:
    // nothing was opened that a line could belong to.
    EXPECT_EQ(SceneLoader::build(engine, "Gone", 0, dir / "Gone.yaml", faults), nullptr);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].text(), (dir / "Gone.yaml").string() + ": no such file");
}

// A file past the size a scene file may have is refused before any of it is read (the files
// are sparse: they take no disk). One just at the limit is read, and refused for what it holds.
TEST_F(LoaderTest, AFileLargerThanASceneFileMayBeIsRefusedBeforeItIsRead) {
    struct Case {
        const char* what;
        const char* file;  ///< the file grown to `size`
        // The 6 GB case does not fit in 32 bits: cut down to them, the size would read
        // 2,147,483,648, so the figure in the message shows that it was kept whole.
        std::uintmax_t size;
        std::string message;  ///< in the first fault
    };
    const std::string tooLarge = ": the file is 67108865 bytes, more than the 67108864 a scene file may hold";
    const Case cases[] = {
        {"the scene file, one byte too large", "Test.yaml", kMaxSceneFileBytes + 1,
         (dir / "Test.yaml").string() + tooLarge},
        {"a prefab, one byte too large", "prefabs/big.yaml", kMaxSceneFileBytes + 1,
         (dir / "Test.yaml").string() +
             ":2: cannot use the prefab \"big\": " + (dir / "prefabs" / "big.yaml").string() + tooLarge},
        {"the scene file, 6 GB", "Test.yaml", std::uintmax_t{6} << 30,
         (dir / "Test.yaml").string() + ": the file is 6442450944 bytes, more than the 67108864"},
        {"the scene file at the limit: read, and its zeros refused", "Test.yaml", kMaxSceneFileBytes,
         (dir / "Test.yaml").string() + ":3: YAML syntax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew for each case, which takes back the growth of the case
        // before: only the file under test is out of size.
        write("Test.yaml", "objects:\n  - {name: A, prefab: big}\n");
        write("prefabs/big.yaml", "object:\n  name: Big\n");
        fs::resize_file(dir / c.file, c.size);
        std::vector<SceneFault> faults;
        EXPECT_EQ(SceneLoader::build(engine, "Test", 0, dir / "Test.yaml", faults), nullptr);
        ASSERT_FALSE(faults.empty());
        EXPECT_TRUE(faults[0].text().starts_with(c.message)) << faults[0].text();
    }
}

// A key that YAML reads as nothing (null, ~) is named as written, whichever reader reads the
// file: a comment with a letter the quick reader does not take changes nothing.
TEST_F(LoaderTest, AKeyThatReadsAsNothingIsNamedAsWritten) {
    // Every spelling is tried with and without the comment. The comment moves the key down a line,
    // so only the message is compared below and not the whole text with its position.
    for (const std::string key : {"null", "Null", "NULL", "~"})
        for (const std::string comment : {"", "# caf\xc3\xa9\n"}) {
            SCOPED_TRACE(key + (comment.empty() ? "" : ", after a comment in UTF-8"));
            std::vector<SceneFault> faults;
            EXPECT_EQ(build(comment + "objects: []\n" + key + ": 1\n", faults), nullptr);
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults[0].message,
                      "a scene file has no key " + quoteSceneText(key) + " (known: scene, objects)");
        }
}

// Each engine keeps the files its loads parsed, for its next loads, and only those: another
// engine reads the file as it is. A kept file is used while its size and modification time
// stay the same, so an edit that keeps both is seen only by an engine that has not read it.
TEST_F(LoaderTest, EachEngineKeepsTheFilesItsLoadsParsed) {
    std::vector<SceneFault> faults;
    ASSERT_NE(build("objects:\n  - name: A\n", faults), nullptr);
    ASSERT_NE(SceneLoader::build(engine, "Test", 0, dir / "Test.yaml", faults), nullptr);  // kept now
    // The new text is as long as the old one, one letter changed for another. With the time put
    // back as well, size and time give no sign of the edit, and what a load finds tells whether it
    // used the kept file.
    const fs::file_time_type modified = fs::last_write_time(dir / "Test.yaml");
    write("Test.yaml", "objects:\n  - name: B\n");
    fs::last_write_time(dir / "Test.yaml", modified);

    // Loads the file as it lies on disk, without writing it. A refused load counts as not finding
    // the object, and its faults gather in the shared list, which must still be empty at the end.
    auto named = [&](Engine& e, const char* object) {
        auto scene = SceneLoader::build(e, "Test", 0, dir / "Test.yaml", faults);
        return scene != nullptr && scene->find(object) != nullptr;
    };
    Engine other;
    // The order matters: the other engine reads B first, and the first engine must still answer
    // with A afterwards. So neither uses, nor replaces, what the other keeps.
    EXPECT_TRUE(named(other, "B")) << "another engine's kept file was used";
    EXPECT_TRUE(named(engine, "A")) << "the engine's kept file was not used";
    // Forgetting the parsed files is what makes the edit visible: the same load that just gave A
    // has to read the disk now and gives B.
    engine.sceneFiles().clear();
    EXPECT_TRUE(named(engine, "B"));
    EXPECT_TRUE(faults.empty()) << faults.front().text();
}

// The file names the objects of a scene point at belong to the engine that loaded it: another
// engine's loads add none to it, and forgetting the parsed files keeps them.
TEST_F(LoaderTest, EachEngineKeepsTheNamesOfTheFilesItRead) {
    write("prefabs/part.yaml", "object:\n  name: Part\n");
    write("Other.yaml", "objects:\n  - name: C\n");
    std::vector<SceneFault> faults;
    // This scene lives to the end of the test, so its objects still point at their file names when
    // the parsed files are cleared below.
    auto scene = build("objects:\n  - {name: A, prefab: part}\n", faults);
    ASSERT_NE(scene, nullptr) << faults.front().text();
    const std::size_t before = engine.sceneFiles().sourceNames().size();
    EXPECT_EQ(before, 2u);  // the scene file and its prefab

    Engine other;
    auto elsewhere = SceneLoader::build(other, "Other", 0, dir / "Other.yaml", faults);
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(other.sceneFiles().sourceNames().size(), 1u);
    EXPECT_EQ(engine.sceneFiles().sourceNames().size(), before) << "another engine's file was named here";

    // With nothing parsed left, the next load reads both files again. It has to find their names
    // already there: the count stays 2, where adding them once more would give 4.
    engine.sceneFiles().clear();
    ASSERT_NE(SceneLoader::build(engine, "Test", 0, dir / "Test.yaml", faults), nullptr);
    EXPECT_EQ(engine.sceneFiles().sourceNames().size(), before) << "a file read again got a second name";
    EXPECT_TRUE(faults.empty()) << faults.front().text();
}

TEST_F(LoaderTest, EveryFaultOfAFileIsListed) {
    std::vector<SceneFault> faults;
    // Two faults of different kinds in one component: a field it does not have and a reference to
    // no object. The first must not keep the second from being reported.
    build(
        "objects:\n  - name: A\n    components:\n      - type: Probe\n        bogus: 1\n        target: "
        "Ghost\n",
        faults);
    EXPECT_EQ(faults.size(), 2u);
}

TEST_F(LoaderTest, APrefabThatCannotBeUsedIsTheOnlyFaultOfItsLoad) {
    // Regression: the objects left unexpanded were built anyway, each reported for its
    // "prefab" key, and every reference into them as pointing nowhere.
    write("prefabs/broken.yaml", "object:\n  name: Broken\n  position: [1,\n");
    // The sound prefab holds the object that Controller refers to. A load that gave up at the
    // broken one and still checked references would wrongly report Levels/L1/Child as missing.
    write("prefabs/fine.yaml", "object:\n  name: Fine\n  children:\n    - name: Child\n");
    std::vector<SceneFault> faults;
    EXPECT_EQ(build("objects:\n"
                    "  - name: Controller\n"
                    "    components:\n"
                    "      - {type: Probe, target: Levels/L1/Child}\n"
                    "  - name: Levels\n"
                    "    children:\n"
                    "      - {name: L0, prefab: broken}\n"
                    "      - {name: L1, prefab: fine}\n",
                    faults),
              nullptr);
    ASSERT_EQ(faults.size(), 1u) << faults.back().text();
    EXPECT_TRUE(
        faults[0].text().starts_with((dir / "Test.yaml").string() + ":7: cannot use the prefab \"broken\""))
        << faults[0].text();
}

TEST_F(LoaderTest, ALoadListsTheFilesItRead) {
    write("prefabs/sign.yaml", "object:\n  name: Sign\n  children:\n    - {name: Post, prefab: post}\n");
    write("prefabs/post.yaml", "object:\n  name: Post\n");
    write(
        "Test.yaml",
        "objects:\n  - {name: A, prefab: sign}\n  - {name: B, prefab: sign}\n  - {name: C, prefab: gone}\n");
    std::vector<SceneFault> faults;
    // The list is in the order of first need: the scene, then sign and the post nested in it, then
    // the prefab of the third object. The second use of sign adds nothing, and the list is filled
    // although the load fails.
    std::vector<fs::path> files;
    EXPECT_EQ(SceneLoader::build(engine, "Test", 0, dir / "Test.yaml", faults, &files), nullptr);
    // Each once, the missing one too: it is what a mended scene would read.
    const std::vector<fs::path> expected{dir / "Test.yaml", dir / "prefabs/sign.yaml",
                                         dir / "prefabs/post.yaml", dir / "prefabs/gone.yaml"};
    EXPECT_EQ(files, expected);
}

TEST_F(LoaderTest, PrefabIsReusedWithOverrides) {
    write("prefabs/sign.yaml",
          "object:\n  name: Sign\n  tag: Board\n  components:\n    - {type: Text, text: Hello, size: 20}\n"
          "  children:\n    - name: Post\n      position: [0, -1]\n");
    std::vector<SceneFault> faults;
    auto scene = build(
        "objects:\n  - name: Left\n    prefab: sign\n    position: [3, 4]\n    components:\n      - {type: "
        "Text, "
        "text: Stop}\n    children:\n      - name: Post\n        position: [0, -2]\n      - name: Lamp\n  - "
        "name: Right\n"
        "    prefab: sign\n",
        faults);
    ASSERT_NE(scene, nullptr) << (faults.empty() ? "" : faults[0].text());
    GameObject* left = scene->find("Left");
    EXPECT_EQ(left->tag(), "Board");
    EXPECT_EQ(left->getComponent<Text>()->text(), "Stop");
    // The use's Text entry gives no size, so the prefab's 20 stays: an entry of the same type is
    // merged field by field and does not replace the component.
    EXPECT_FLOAT_EQ(left->getComponent<Text>()->size, 20.0f);
    // Children are matched by name: Post is in the prefab, so its entry only moves it, and Lamp is
    // not, so it is added. Two children, not three.
    EXPECT_EQ(left->childCount(), 2u);
    EXPECT_FLOAT_EQ(left->find("Post")->localPosition().y, -2.0f);
    EXPECT_EQ(scene->find("Right")->getComponent<Text>()->text(), "Hello");
}

// The scene checker names a component by the file and line of its entry: the scene's own, or
// the prefab's for a component the prefab brings.
TEST_F(LoaderTest, AComponentKnowsTheFileAndLineOfItsEntry) {
    write("prefabs/sign.yaml", "object:\n  name: Sign\n  components:\n    - {type: Text, text: Hello}\n");
    std::vector<SceneFault> faults;
    auto scene = build(
        "objects:\n  - name: A\n    components:\n      - {type: Text, text: A}\n  - name: B\n    prefab: "
        "sign\n",
        faults);
    ASSERT_NE(scene, nullptr) << (faults.empty() ? "" : faults[0].text());
    EXPECT_EQ(scene->find("A")->getComponent<Text>()->origin(), (dir / "Test.yaml").string() + ":4");
    EXPECT_EQ(scene->find("B")->getComponent<Text>()->origin(),
              (dir / "prefabs" / "sign.yaml").string() + ":4");
}

TEST_F(LoaderTest, APrefabUsedManyTimesGivesEachUseItsOwnCopy) {
    // A prefab used again in a load is copied from its first expansion: each use still gets
    // the prefab as written with only its own overrides, nested prefabs included.
    write("prefabs/post.yaml", "object:\n  name: Post\n  tag: Pole\n  position: [0, -1]\n");
    write("prefabs/sign.yaml",
          "object:\n  name: Sign\n  components:\n    - {type: Text, text: Hello}\n"
          "  children:\n    - name: Post\n      prefab: post\n");
    std::string text = "objects:\n";
    // Plain and overriding uses take turns: S2 comes after S1 has changed its text, moved its post
    // and added a lamp, so a change that reached the shared copy would show in S2.
    for (int i = 0; i < 4; ++i)
        text +=
            "  - name: S" + std::to_string(i) + "\n    prefab: sign\n    position: [" + std::to_string(i) +
            ", 0]\n" +
            (i % 2 == 1 ? "    components:\n      - {type: Text, text: Stop}\n    children:\n      - name: "
                          "Post\n        position: [0, -5]\n      - name: Lamp\n"
                        : "");
    std::vector<SceneFault> faults;
    auto scene = build(text, faults);
    ASSERT_NE(scene, nullptr) << (faults.empty() ? "" : faults[0].text());
    for (int i = 0; i < 4; ++i) {
        const std::string name = "S" + std::to_string(i);
        GameObject* sign = scene->find(name);
        ASSERT_NE(sign, nullptr) << name;
        const bool overridden = i % 2 == 1;
        EXPECT_FLOAT_EQ(sign->localPosition().x, static_cast<float>(i)) << name;
        EXPECT_EQ(sign->getComponent<Text>()->text(), overridden ? "Stop" : "Hello") << name;
        EXPECT_EQ(sign->childCount(), overridden ? 2u : 1u) << name;
        EXPECT_EQ(sign->find("Post")->tag(), "Pole") << name;
        // The -1 comes from post.yaml, two files away from the scene, and the -5 from the use: an
        // override wins over a value that a nested prefab brought.
        EXPECT_FLOAT_EQ(sign->find("Post")->localPosition().y, overridden ? -5.0f : -1.0f) << name;
    }
}

TEST_F(LoaderTest, AUseChangesNothingOfThePrefabForTheOtherUses) {
    // Every use of "sign" is made from the one expansion of it: a change two levels down, to a
    // component of a nested prefab, stays with the use that makes it.
    write("prefabs/cap.yaml",
          "object:\n  name: Cap\n  tag: Top\n  components:\n    - {type: Text, text: Hello}\n");
    write("prefabs/post.yaml",
          "object:\n  name: Post\n  tag: Pole\n  children:\n    - {name: Cap, prefab: cap}\n");
    write("prefabs/sign.yaml", "object:\n  name: Sign\n  children:\n    - {name: Post, prefab: post}\n");
    // The use's own YAML lines and what must then be seen of its post and its cap.
    struct Use {
        const char* changes;  // the use's own lines under "prefab: sign"
        const char* postTag;
        const char* capText;
        const char* capTag;
    };
    // A use without changes stands first, between and last, so a leak from any changing use meets
    // a plain one after it.
    const Use uses[] = {
        {"", "Pole", "Hello", "Top"},
        {"    children:\n      - name: Post\n        children:\n          - name: Cap\n"
         "            components:\n              - {type: Text, text: Red}\n",
         "Pole", "Red", "Top"},
        {"", "Pole", "Hello", "Top"},
        {"    children:\n      - {name: Post, tag: Mast}\n", "Mast", "Hello", "Top"},
        {"    children:\n      - name: Post\n        children:\n          - {name: Cap, tag: Lid}\n", "Pole",
         "Hello", "Lid"},
        {"", "Pole", "Hello", "Top"},
    };
    std::string text = "objects:\n";
    for (std::size_t i = 0; i < std::size(uses); ++i)
        text += "  - name: U" + std::to_string(i) + "\n    prefab: sign\n" + uses[i].changes;
    std::vector<SceneFault> faults;
    auto scene = build(text, faults);
    ASSERT_NE(scene, nullptr) << (faults.empty() ? "" : faults[0].text());
    for (std::size_t i = 0; i < std::size(uses); ++i) {
        const std::string name = "U" + std::to_string(i);
        GameObject* post = scene->find(name + "/Post");
        GameObject* cap = scene->find(name + "/Post/Cap");
        // The cap's path leads through Post, so once the cap is found the post cannot be null
        // either, and both may be read below.
        ASSERT_NE(cap, nullptr) << name;
        EXPECT_EQ(post->tag(), uses[i].postTag) << name;
        EXPECT_EQ(cap->tag(), uses[i].capTag) << name;
        EXPECT_EQ(cap->getComponent<Text>()->text(), uses[i].capText) << name;
        // One component: the use's Text entry was merged into the cap's own. Appended instead, it
        // would leave two, and the text read above would still be the first one's.
        EXPECT_EQ(cap->components().size(), 1u) << name;
    }
}

TEST_F(LoaderTest, APrefabUsedAgainDeeperDownStillMeetsTheNestingLimit) {
    // "leaf" is used (and kept) at the top first; its later use at the bottom of a chain of
    // eight prefabs makes nine levels, one too many.
    write("prefabs/leaf.yaml", "object:\n  name: Leaf\n");
    // c0 uses c1 and so on to c7, which uses the leaf. From c1 that is seven prefabs and the leaf,
    // eight levels; from c0 it is nine.
    for (int i = 0; i < 8; ++i)
        write("prefabs/c" + std::to_string(i) + ".yaml",
              "object:\n  name: C\n  children:\n    - name: N\n      prefab: " +
                  (i < 7 ? "c" + std::to_string(i + 1) : std::string("leaf")) + "\n");
    struct Case {
        const char* what;
        const char* top;
        bool ok;
    };
    const Case cases[] = {
        {"seven levels and the leaf: eight", "c1", true},
        {"eight levels and the leaf: nine", "c0", false},
    };
    for (const Case& c : cases) {
        std::vector<SceneFault> faults;
        // The three uses at the top come first on purpose: by the time the chain reaches the leaf,
        // its expansion is already there to be copied, and the copy must still be measured by the
        // depth where it is placed.
        const std::string text =
            "objects:\n  - {name: L0, prefab: leaf}\n  - {name: L1, prefab: leaf}\n"
            "  - {name: L2, prefab: leaf}\n  - name: Top\n    prefab: " +
            std::string(c.top) + "\n";
        auto scene = build(text, faults);
        EXPECT_EQ(scene != nullptr, c.ok) << c.what;
        if (!c.ok) {
            ASSERT_FALSE(faults.empty()) << c.what;
            EXPECT_NE(faults[0].text().find("prefabs nest deeper than 8 levels"), std::string::npos)
                << faults[0].text();
        }
    }
}

TEST_F(LoaderTest, PrefabThatContainsItselfIsRefused) {
    write("prefabs/loop.yaml", "object:\n  name: Loop\n  children:\n    - name: Inner\n      prefab: loop\n");
    std::vector<SceneFault> faults;
    EXPECT_EQ(build("objects:\n  - name: A\n    prefab: loop\n", faults), nullptr);
    ASSERT_FALSE(faults.empty());
    // The limit on nesting would stop the loop too, but only after eight levels and with a message
    // about depth. The cause has to be named instead.
    EXPECT_NE(faults[0].text().find("contains itself"), std::string::npos);
}

TEST_F(LoaderTest, RelativeReferencesStartAtTheComponentsObject) {
    std::vector<SceneFault> faults;
    // "./" starts at the object that has the component and "../" at its parent, here the scene's
    // root. C is written after A, so a reference must also reach an object that comes later in the
    // file.
    auto scene = build(
        "objects:\n  - name: A\n    components:\n      - {type: Probe, target: ./B, table: [../C, ./B/D]}\n"
        "    children:\n      - name: B\n        children:\n          - name: D\n  - name: C\n",
        faults);
    ASSERT_NE(scene, nullptr) << (faults.empty() ? "" : faults[0].text());
    auto* probe = scene->find("A")->getComponent<Probe>();
    EXPECT_EQ(probe->target, scene->find("A/B"));
    EXPECT_EQ(probe->table[0], scene->find("C"));
    EXPECT_EQ(probe->table[1], scene->find("A/B/D"));
}

// Numbers in fields read to the same float as from_chars reads them, and what it refuses is
// refused: the short decimals the loader reads itself included, halfway cases and the longest
// ones it takes among them.
TEST(SceneNumbers, ReadToTheFloatFromCharsGives) {
    // 16777217 lies halfway between two floats and rounds down to 16777216; 16777219 is halfway
    // too and rounds up to 16777220, both to the even one. "12 " and "1.2.3" are numbers only in
    // part, "+1" has a sign from_chars does not take, and "1e39" is past the largest float, which
    // is the last text of the list.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "7",
                                      "007",
                                      "-118.5",
                                      "1.6",
                                      "0.1",
                                      "0.3",
                                      "-0.00000001",
                                      "0.00000001",
                                      "16777217",
                                      "16777219",
                                      "33554435",
                                      "1.00000006",
                                      "1.00000018",
                                      "123456789012345",
                                      "1234567.12345678",
                                      "9999999.99999999",
                                      "0.000000001",
                                      "1234567890123456",
                                      "1e3",
                                      "-2.5e-3",
                                      ".5",
                                      "1.",
                                      "-",
                                      "",
                                      "+1",
                                      "1.2.3",
                                      "1,5",
                                      "nan",
                                      "inf",
                                      "-inf",
                                      "1e39",
                                      "12 ",
                                      "3.4028235e38"};
    // A fixed seed gives the same 20,000 texts in every run, so a text that fails once fails
    // again.
    std::mt19937 random(18);
    for (int i = 0; i < 20000; ++i) {
        const int places = static_cast<int>(random() % 10);
        std::string t = std::to_string(random() % 100000000);
        if (places > 0) {
            std::string fraction = std::to_string(random());
            // Cuts the digits to the wanted number of places or fills them up with zeros: 4081
            // becomes "40" for two places and "408100" for six. With up to eight digits before the
            // point and nine after it, a text has at most 17.
            fraction.resize(static_cast<std::size_t>(places), '0');
            t += "." + fraction;
        }
        texts.push_back(random() % 2 != 0 ? "-" + t : t);
    }
    for (const std::string& text : texts) {
        // The value is made by hand, so only the reading of the number is tested and not the YAML
        // reader in front of it. That also lets in texts such as "12 ", whose blank a plain YAML
        // value would lose.
        SceneValue v;
        v.kind = SceneValue::Kind::Scalar;
        v.scalar = text;
        float expected = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
        // from_chars stops at the first character it cannot use and still reports success, as at
        // the comma of "1,5", so the end has to be checked as well. It also reads "nan" and "inf",
        // which a scene field must refuse.
        const bool valid = ec == std::errc() && end == text.data() + text.size() && std::isfinite(expected);
        float read = 0;
        std::string error;
        ASSERT_EQ(parseFloat(v, read, error), valid) << text;
        // The bits are compared and not the values, because -0 equals 0 as a float: a lost sign
        // would go unseen. A refused text must instead be quoted in the error.
        if (valid)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(expected)) << text;
        else
            EXPECT_EQ(error, "expected a number, got " + quoteSceneText(text)) << text;
    }
}

}  // namespace
}  // namespace hr::test
