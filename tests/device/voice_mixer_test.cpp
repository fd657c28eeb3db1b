// The sound back end's own mixer: each voice at its volume under the master volume, voices
// added and clipped to 16 bits, loops started again at once, voices freed at their clip's end
// and doubled when all are busy; and the back end on a real SDL audio driver (the disk
// driver, which writes what it is given to a file) playing a clip as made.

#include "platform/device/audio_sdl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hr::test {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

struct VoiceSetting {
    Samples samples;
    bool loop = false;
    int volume = device::VoiceMixer::kFullVolume;
};

struct MixCase {
    const char* name;
    std::vector<VoiceSetting> voices;
    int master;
    std::vector<std::size_t> mixes;  ///< the lengths of the mixes asked for, in turn
    Samples heard;                   ///< every mix, one after the other
    bool playingAfter;               ///< whether the first voice still plays at the end
};

class VoiceMixTest : public ::testing::TestWithParam<MixCase> {};

TEST_P(VoiceMixTest, MixesAsHeard) {
    const MixCase& c = GetParam();
    device::VoiceMixer mixer;
    mixer.setMasterVolume(c.master);
    for (const VoiceSetting& v : c.voices) mixer.play(v.samples.data(), v.samples.size(), v.loop, v.volume);
    Samples heard;
    for (std::size_t n : c.mixes) {
        // Filled with noise first: the mix writes every sample it is asked for.
        Samples out(n, 12345);
        mixer.mix(out.data(), out.size());
        heard.insert(heard.end(), out.begin(), out.end());
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(mixer.playing(0), c.playingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, VoiceMixTest,
    ::testing::Values(
        MixCase{"full_volume_is_the_clip_then_silence",
                {{{1000, -2000, 3000}}},
                128,
                {5},
                {1000, -2000, 3000, 0, 0},
                false},
        // SDL scales by volume / 128, rounding toward zero.
        MixCase{"half_volume", {{{1000, -2001, 3}, false, 64}}, 128, {3}, {500, -1000, 1}, false},
        MixCase{"master_volume_over_the_voices", {{{1000, -1000}, false, 128}}, 32, {2}, {250, -250}, false},
        MixCase{"voice_and_master_volume_multiply", {{{12800}, false, 90}}, 38, {1}, {2600}, false},
        MixCase{"voices_add_and_clip",
                {{{30000, -30000, 100}}, {{10000, -10000, 100}}},
                128,
                {3},
                {32767, -32768, 200},
                false},
        MixCase{
            "a_loop_starts_again_within_one_mix", {{{1, 2, 3}, true}}, 128, {7}, {1, 2, 3, 1, 2, 3, 1}, true},
        MixCase{"a_clip_goes_on_in_the_next_mix", {{{4, 5, 6}}}, 128, {2, 2}, {4, 5, 6, 0}, false},
        MixCase{"a_silent_voice_plays_on_unheard", {{{7, 8, 9}, false, 0}}, 128, {2}, {0, 0}, true},
        MixCase{"no_master_volume_is_silence", {{{7, 8, 9}, true}}, 0, {4}, {0, 0, 0, 0}, true},
        MixCase{"no_voice_is_silence", {}, 128, {3}, {0, 0, 0}, false}),
    [](const ::testing::TestParamInfo<MixCase>& row) { return std::string(row.param.name); });

TEST(VoiceMixer, PlayTakesTheLowestFreeVoiceAndDoublesWhenAllAreBusy) {
    const Samples clip(100, 1);
    device::VoiceMixer mixer(2);
    EXPECT_EQ(mixer.play(clip.data(), clip.size(), true, 128), 0);
    EXPECT_EQ(mixer.play(clip.data(), clip.size(), true, 128), 1);
    EXPECT_EQ(mixer.play(clip.data(), clip.size(), true, 128), 2) << "a third voice for a third sound";
    EXPECT_EQ(mixer.voices(), 4);
    mixer.stop(0);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(mixer.play(clip.data(), clip.size(), true, 128), 0) << "a stopped voice is free again";
    // A voice whose clip ended is free too.
    const Samples once{5};
    EXPECT_EQ(mixer.play(once.data(), once.size(), false, 128), 3);
    Samples out(1);
    mixer.mix(out.data(), out.size());
    EXPECT_FALSE(mixer.playing(3));
    EXPECT_EQ(mixer.play(once.data(), once.size(), false, 128), 3);
}

TEST(VoiceMixer, AVoiceThatIsNotThereOrAnEmptyClipChangesNothing) {
    const Samples clip{100, 200};
    device::VoiceMixer mixer;
    EXPECT_EQ(mixer.play(clip.data(), 0, false, 128), -1);
    EXPECT_EQ(mixer.play(nullptr, 0, true, 128), -1);
    ASSERT_EQ(mixer.play(clip.data(), clip.size(), false, 128), 0);
    for (int voice : {-1, 1, 99}) {
        mixer.stop(voice);
        mixer.setVolume(voice, 0);
        EXPECT_FALSE(mixer.playing(voice));
    }
    Samples out(2);
    mixer.mix(out.data(), out.size());
    EXPECT_EQ(out, clip);
}

TEST(VoiceMixer, VolumesOfOneAreFullAndOutOfRangeOnesAreHeldToTheEnds) {
    const std::vector<std::pair<float, int>> cases = {{0.0f, 0},  {1.0f, 128}, {0.5f, 64},
                                                      {0.7f, 90}, {-1.0f, 0},  {2.0f, 128}};
    for (const auto& [volume, mixing] : cases) EXPECT_EQ(device::mixingVolume(volume), mixing) << volume;
    const Samples clip{1000};
    device::VoiceMixer mixer;
    mixer.setMasterVolume(500);
    mixer.play(clip.data(), clip.size(), false, 500);
    Samples out(1);
    mixer.mix(out.data(), out.size());
    EXPECT_EQ(out, clip) << "volumes above full are full";
}

/// SDL's audio on its disk driver for one test, writing into a folder of the test's own;
/// the dummy driver of the other tests afterwards.
class DiskAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "haulroad-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        out_ = root_ / "heard.raw";
        setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    }
    void TearDown() override {
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        fs::remove_all(root_);
    }
    Samples heard() const {
        std::ifstream in(out_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Samples samples(bytes.size() / sizeof(std::int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
        return samples;
    }
    std::uintmax_t heardBytes() const {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(out_, ec);
        return ec ? 0 : size;
    }

    fs::path root_;
    fs::path out_;
};

TEST_F(DiskAudioTest, TheBackEndPlaysAClipAtItsVolumeUnderTheListeners) {
    std::unique_ptr<AudioBackend> backend = device::makeSdlAudioBackend();
    ASSERT_NE(backend, nullptr);
    ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    AudioClip clip;
    clip.name = "test";
    for (int i = 0; i < 3000; ++i) clip.samples.push_back(static_cast<std::int16_t>((i % 200) * 150 - 15000));
    backend->setMasterVolume(0.5f);
    ASSERT_GE(backend->play(clip, false, 0.5f, 1.0f), 0);
    // Written a buffer at a time as the driver plays: wait until the clip and some silence
    // after it are out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (heardBytes() < (clip.samples.size() + 4096) * sizeof(std::int16_t) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    backend.reset();
    const Samples out = heard();
    // Silence until the clip starts (the driver may have asked before it was played).
    std::size_t start = 0;
    while (start < out.size() && out[start] == 0) ++start;
    ASSERT_GE(out.size(), start + clip.samples.size() + 1) << "the clip was not played out";
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        ASSERT_EQ(out[start + i], clip.samples[i] * 32 / 128) << "sample " << i;
    EXPECT_EQ(out[start + clip.samples.size()], 0) << "the clip played once";
}

}  // namespace
}  // namespace hr::test
