// The built-in clips are made on a thread of their own while the game starts; the names that
// scene checks accept are known without waiting for them. These tests hold the two together.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/audio.h"

namespace hr::test {
namespace {

TEST(AudioClipsTest, EveryNameTheChecksAcceptHasItsClipAndNoClipIsUnnamed) {
    startClipSynthesis();
    std::set<std::string> names(kBuiltInClipNames.begin(), kBuiltInClipNames.end());
    std::set<std::string> made;
    for (const AudioClip& c : builtInClips()) {
        made.insert(c.name);
        EXPECT_FALSE(c.samples.empty()) << c.name;
        EXPECT_TRUE(isBuiltInClip(c.name)) << c.name;
    }
    EXPECT_EQ(made, names);
    for (const std::string& name : names) {
        ASSERT_NE(findClip(name), nullptr) << name;
        EXPECT_EQ(findClip(name)->name, name);
    }
}

TEST(AudioClipsTest, UnknownNamesAreRefused) {
    for (const std::string name : {"", "Music", "horns", "musi"}) {
        EXPECT_FALSE(isBuiltInClip(name)) << name;
        EXPECT_EQ(findClip(name), nullptr) << name;
    }
}

TEST(AudioClipsTest, ThreadsAskingAtOnceGetTheSameClips) {
    std::vector<const std::vector<AudioClip>*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &builtInClips(); });
    for (std::thread& t : threads) t.join();
    for (const auto* clips : seen) EXPECT_EQ(clips, seen.front());
}

}  // namespace
}  // namespace hr::test
