// Scene files reach the loader through the file layer: a source installed for the process
// serves the bytes a scene is built from, and a read it refuses is the scene's fault.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/files.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// The disk's files, with the menu panel's title changed or the menu refused.
class ChangedMenu final : public FileSource {
  public:
    bool refuse = false;
    bool read(const std::string& path, std::string& bytes, std::size_t limitBytes,
              ReadProblem& problem) const override {
        const bool menu = path.ends_with("/Menu.yaml");
        if (menu && refuse) {
            problem.kind = ReadProblem::Kind::Unreadable;
            return false;
        }
        if (!PlainFiles().read(path, bytes, limitBytes, problem)) return false;
        const std::size_t at = bytes.find("\"Panel\"");
        if (menu && at != std::string::npos) bytes.replace(at, 7, "\"Layer\"");
        return true;
    }
};

// A fresh engine, whose file cache has read nothing yet.
using DataFilesTest = EngineFixture;

TEST_F(DataFilesTest, TheSceneIsBuiltFromTheBytesTheInstalledSourceServes) {
    ChangedMenu source;
    FileSourceScope scope(source);
    ASSERT_TRUE(engine.loadScene("Menu"));
    GameObject* title = engine.activeScene()->find("Canvas/Panel/Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getComponent<Text>(), nullptr);
    EXPECT_EQ(title->getComponent<Text>()->text(), "Layer");
}

TEST_F(DataFilesTest, ASceneTheSourceCannotReadDoesNotLoad) {
    ChangedMenu source;
    source.refuse = true;
    FileSourceScope scope(source);
    EXPECT_FALSE(engine.loadScene("Menu"));
    EXPECT_EQ(engine.activeScene(), nullptr);
}

}  // namespace
}  // namespace hr::test
