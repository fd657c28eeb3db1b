// A change of sound device is not a change of play: the sources that play go on playing and
// nothing reaches the trace, so that a run recorded in a window with a sound device writes the
// same trace when replayed on a machine without one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/trace.h"
#include "tests/support/engine_fixture.h"

namespace hr::test {
namespace {

/// Hands out voices and notes which ones were stopped.
struct CountingBackend final : AudioBackend {
    std::shared_ptr<std::vector<int>> stopped = std::make_shared<std::vector<int>>();
    int next = 1;
    int play(const AudioClip&, bool, float, float) override { return next++; }
    void stop(int voice) override { stopped->push_back(voice); }
    void setVolume(int, float) override {}
    void setPitch(int, float) override {}
    void setMasterVolume(float) override {}
};

class AudioDeviceTest : public EngineFixture {
  protected:
    AudioSource& source(const std::string& name, const std::string& clip) {
        AudioSource& s = engine.createObject(name).addComponent<AudioSource>();
        s.clip = clip;
        s.loop = true;
        return s;
    }
    std::vector<std::string> soundLines;
};

TEST_F(AudioDeviceTest, SourcesPlayOnAcrossADeviceChangeAndStopInTheScenesOrder) {
    auto device = std::make_unique<CountingBackend>();
    const std::shared_ptr<std::vector<int>> stopped = device->stopped;
    AudioSystem& sound = engine.module<AudioSystem>();
    sound.setBackend(std::move(device));
    AudioSource& music = source("Music", "music");
    AudioSource& motor = source("Motor", "engine");
    // Started in the other order than the objects stand in the scene.
    motor.play();
    music.play();
    engine.trace().addListener([this](const TraceEvent& e) {
        if (e.event == "sound") soundLines.push_back(e.event);
    });

    sound.setBackend(nullptr);  // the window closes its mixer at exit

    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(motor.isPlaying());
    EXPECT_EQ(*stopped, (std::vector<int>{1, 2})) << "the closing device's voices are stopped there";
    EXPECT_TRUE(soundLines.empty()) << "a device change wrote sound lines to the trace";

    // The scene then stops them itself, as it does on a machine without a device.
    music.stop();
    motor.stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(soundLines.size(), 2u);
    EXPECT_EQ(stopped->size(), 2u) << "a source without a voice asked the old device again";
}

}  // namespace
}  // namespace hr::test
