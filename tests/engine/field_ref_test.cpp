// Object fields: they read empty once their object is destroyed, warnings name them by their
// registered name, and tables can be written as patterns over the children of an object.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"

namespace hr::test {
namespace {

// A probe component with one object field and one table field is put through its calls directly,
// through a binding and through scene files. The first tests destroy objects and run a frame,
// checking that references read null from the request onwards, that bindings do nothing and that
// warnings carry registered field names. The pattern tests write a small scene to disk, let the
// loader fill the probe's table, then compare the resulting paths or the fault text. Reads after a
// destroy and reads after the frame are separate checks, because freeing happens in the frame.
class RefProbe final : public Behaviour {
  public:
    ObjectRef target;
    ObjectTable table;
    void showTarget() { show(target); }
    void showEntry(int index) { show(entry(table, index)); }
    // Looks the name up by the field's address within this instance, so the same member of another
    // probe does not match and gives "an object".
    std::string nameOf(const void* field) const { return std::string(fieldName(field)); }
    std::string entryName(int index) { return std::string(entry(table, index).name); }
};

// These strings are what the warnings print and what the scene text below uses as keys, so
// renaming one breaks the expected messages and the pattern scenes.
HR_REGISTER_COMPONENT(RefProbe) {
    registry.add<RefProbe>("RefProbe")
        .field("target", &RefProbe::target)
        .field("table", &RefProbe::table)
        .op("showTarget", &RefProbe::showTarget)
        .op("showEntry", &RefProbe::showEntry);
}

TEST(ObjectRefTest, ADestroyedObjectReadsEmptyBeforeAndAfterItIsFreed) {
    Engine engine;
    GameObject& kept = engine.createObject("Kept");
    GameObject& gone = engine.createObject("Gone");
    GameObject& child = gone.addChild("Child");
    ObjectRef toGone(&gone);
    ObjectRef toChild(&child);
    ObjectRef toKept(&kept);
    // Holds a live entry, one about to be destroyed and one null from the start, so that the two
    // kinds of empty can be compared later.
    ObjectTable table{&kept, &gone, nullptr};
    // Sits on the child, not on the destroyed object itself: its reference must go empty through
    // the parent's destroy.
    Ref<RefProbe> toComponent(&child.addComponent<RefProbe>());
    Ref<RefProbe> toKeptComponent(&kept.addComponent<RefProbe>());
    ASSERT_NE(toComponent.get(), nullptr);
    engine.destroy(gone);
    EXPECT_EQ(toComponent.get(), nullptr);  // a component goes with its object
    EXPECT_EQ(toGone.get(), nullptr);       // asked for, not yet freed
    engine.runFrame(Engine::kFixedStep);
    EXPECT_EQ(toGone.get(), nullptr);   // freed
    EXPECT_EQ(toChild.get(), nullptr);  // freed with its parent
    EXPECT_EQ(toKept.get(), &kept);
    EXPECT_EQ(toComponent.get(), nullptr);
    EXPECT_EQ(toKeptComponent.get(), kept.getComponent<RefProbe>());
    // Destroyed entries keep their slot and read null, so the indices of the others do not shift.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], &kept);
    EXPECT_EQ(table[1], nullptr);
    EXPECT_EQ(table[2], nullptr);
    EXPECT_EQ(table.objects(), (std::vector<GameObject*>{&kept, nullptr, nullptr}));
}

TEST(ObjectRefTest, ABindingToAFreedObjectDoesNothing) {
    Engine engine;
    GameObject& gone = engine.createObject("Gone");
    RefProbe& probe = gone.addComponent<RefProbe>();
    Binding show;
    show.action = Binding::Action::Show;
    show.object = &gone;
    Binding op;
    // Both the object and its component are set, so this covers a call on a freed component, while
    // the binding above covers showing a freed object.
    op.object = &gone;
    op.target = &probe;
    op.op = Registry::global().find("RefProbe")->op("showTarget");
    engine.destroy(gone);
    engine.runFrame(Engine::kFixedStep);
    show.invoke();  // reached the freed object before
    op.invoke();
    EXPECT_EQ(show.object.get(), nullptr);
}

TEST(ObjectRefTest, WarningsNameTheFieldByItsRegisteredName) {
    Engine engine;
    std::vector<std::string> warnings;
    // The lambda writes into the local vector by reference, so the listener has to be removed
    // before that vector goes out of scope.
    const int listener = log::addListener([&](log::Level level, std::string_view text) {
        if (level == log::Level::Warning) warnings.emplace_back(text);
    });
    GameObject& host = engine.createObject("Host");
    GameObject& gone = engine.createObject("Gone");
    RefProbe& probe = host.addComponent<RefProbe>();
    // With one entry in the table, index 2 below lies past its end; that is reported as table[2]
    // is missing, not read.
    probe.table = {&gone};
    probe.showTarget();
    probe.showEntry(2);
    engine.destroy(gone);
    engine.runFrame(Engine::kFixedStep);
    probe.target = nullptr;
    probe.showEntry(0);  // the same table: warned once already
    log::removeListener(listener);
    // One warning for target and one for table: the later showEntry(0) finds a destroyed object
    // but adds none, even though its index differs from the first.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("/Host: target is missing"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("/Host: table[2] is missing"), std::string::npos) << warnings[1];
}

TEST(ObjectRefTest, FieldsNamedInTurnEachKeepTheirOwnName) {
    // A behaviour keeps the last name it looked up: looking up another field, or a member
    // that is no field, and then the first again, must not hand back the kept one.
    Engine engine;
    GameObject& host = engine.createObject("Host");
    RefProbe& probe = host.addComponent<RefProbe>();
    RefProbe& other = engine.createObject("Other").addComponent<RefProbe>();
    probe.table = {&host};
    // A local variable's address lies outside the probe, which makes it a pointer that matches no
    // field.
    const int notAField = 0;
    const std::vector<std::pair<const void*, std::string>> looks = {
        {&probe.target, "target"}, {&probe.target, "target"},   {&probe.table, "table"},
        {&notAField, "an object"}, {&probe.target, "target"},   {nullptr, "an object"},
        {&probe.table, "table"},   {&other.target, "an object"}};
    for (const auto& [field, name] : looks) EXPECT_EQ(probe.nameOf(field), name);
    // The entry carries the bare field name; the index, as in table[2], appears in the warning
    // text.
    EXPECT_EQ(probe.entryName(0), "table");
    EXPECT_EQ(probe.nameOf(&probe.target), "target");
    EXPECT_EQ(other.nameOf(&other.target), "target");
}

class TablePatternTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = std::filesystem::path(::testing::TempDir()) / ("table_pattern_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // Passing an error code keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    /// Builds a scene whose probe's table is `table`; the faults as text.
    std::string build(const std::string& table, std::vector<std::string>& paths) {
        const std::filesystem::path file = dir_ / "Pattern.yaml";
        std::ofstream(file) << "scene: Pattern\n"
                               "objects:\n"
                               "  - name: Holder\n"
                               "    children:\n"
                               "      - {name: A, children: [{name: Part}]}\n"
                               "      - {name: B, children: [{name: Part}]}\n"
                               "      - {name: C}\n"
                               "  - name: Other\n"
                               "  - name: Probe\n"
                               "    components:\n"
                               "      - type: RefProbe\n"
                               "        table: "
                            << table << "\n";
        std::vector<SceneFault> faults;
        scene_ = SceneLoader::build(engine_, "Pattern", 0, file, faults);
        std::string text;
        for (const SceneFault& f : faults) text += f.text() + "\n";
        paths.clear();
        // A failed build leaves no scene, and paths then stays empty; a null entry in a loaded
        // table is written as "-".
        if (scene_ != nullptr)
            for (const ObjectRef& r : scene_->find("Probe")->getComponent<RefProbe>()->table)
                paths.push_back(r.get() != nullptr ? r.get()->path() : "-");
        return text;
    }

    // Declared before the scene so that it is destroyed after it, since members go in reverse
    // order.
    Engine engine_;
    std::unique_ptr<Scene> scene_;
    std::filesystem::path dir_;
};

TEST_F(TablePatternTest, PatternsGiveOneEntryPerChildInOrder) {
    struct Case {
        const char* table;
        std::vector<std::string> paths;
    };
    // A path is resolved from each child: ../../Other climbs from /Holder/A past Holder to the top
    // and then finds /Other. A from equal to the number of children, 3 here, gives an empty table
    // without a fault.
    const Case cases[] = {
        {"{each: Holder}", {"/Holder/A", "/Holder/B", "/Holder/C"}},
        {"{each: Holder, from: 1}", {"/Holder/B", "/Holder/C"}},
        {"{each: Holder, from: 3}", {}},
        {"{each: Holder, path: /Other}", {"/Other", "/Other", "/Other"}},
        {"{each: Holder, path: ../../Other}", {"/Other", "/Other", "/Other"}},
        {"{each: Holder, from: 1, path: .}", {"/Holder/B", "/Holder/C"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        EXPECT_EQ(build(c.table, paths), "") << c.table;
        EXPECT_EQ(paths, c.paths) << c.table;
    }
}

TEST_F(TablePatternTest, FaultsNameTheFileTheLineAndEveryMissingEntry) {
    struct Case {
        const char* table;
        const char* fault;
    };
    // C has no Part, so the first pattern fails at entry 2 alone. In the last list the ten X
    // entries, 0 to 9, are all missing: 0 to 7 are named and the remaining two are counted.
    const Case cases[] = {
        {"{each: Holder, path: Part}",
         "Pattern.yaml:12: RefProbe.table on /Probe: entry 2: no object at "
         "\"/Holder/C/Part\""},
        {"{each: Holder, path: Gone}",
         "entry 0: no object at \"/Holder/A/Gone\"; entry 1: no object at "
         "\"/Holder/B/Gone\"; entry 2: no object at \"/Holder/C/Gone\""},
        {"{each: Nowhere}", "Pattern.yaml:12: RefProbe.table on /Probe: no object at \"Nowhere\""},
        {"{each: Holder, paths: Part}", "a table pattern has no key \"paths\" (known: each, path, from)"},
        {"{path: Part}", "expected a list, or a table pattern {each: PATH, path: PATH}"},
        {"{each: Holder, from: -1}", "the from of a table pattern must be 0 or more, got \"-1\""},
        {"{each: Holder, from: one}", "expected a whole number, got \"one\""},
        {"{each: Holder, path: [A]}", "the path of a table pattern must be an object path, got a list"},
        {"{each: ~}", "the each of a table pattern must name an object"},
        // Plain lists name every entry that points nowhere too, the first eight by index.
        {"[Holder/A, Nowhere, Holder/B, Gone]",
         "Pattern.yaml:12: RefProbe.table on /Probe: entry 1: no object at "
         "\"Nowhere\"; entry 3: no object at \"Gone\""},
        {"[X, X, X, X, X, X, X, X, X, X, Holder]", "entry 7: no object at \"X\"; and 2 more entries"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        const std::string faults = build(c.table, paths);
        // Matches a part of the text, so a case may leave out the file and line prefix.
        EXPECT_NE(faults.find(c.fault), std::string::npos) << c.table << "\n" << faults;
        EXPECT_EQ(scene_, nullptr) << c.table;
    }
}

}  // namespace
}  // namespace hr::test
