// The SDL_mixer sound back end: SDL_mixer opened when the sound device is first opened, the
// game playing nothing with one line of its log when the library, SDL's audio or the device
// is not there; and, on a real SDL audio driver (the disk driver, which writes what it is
// given to a file), a clip played as made at its volume under the listener's.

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

#include "platform/engine/log.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

/// SDL's audio on a driver of the test's choosing, in a folder of the test's own; the dummy
/// driver of the other tests afterwards. Keeps the sound lines the log is given meanwhile.
class SoundDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "haulroad-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        out_ = root_ / "heard.raw";
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        listener_ = log::addListener([this](log::Level level, std::string_view text) {
            if (level == log::Level::Warning && text.starts_with("sound:")) lines_.emplace_back(text);
        });
        useDriver("dummy");
    }
    void TearDown() override {
        log::removeListener(listener_);
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        fs::remove_all(root_);
    }
    /// The next sound device comes from SDL's driver `driver`; the disk driver writes into
    /// `file`.
    static void useDriver(const char* driver, const fs::path& file = {}) {
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    Samples heard() const {
        std::ifstream in(out_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Samples samples(bytes.size() / sizeof(std::int16_t));
        if (samples.empty()) return samples;
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
        return samples;
    }

    fs::path root_;
    fs::path out_;
    int listener_ = -1;
    std::vector<std::string> lines_;  ///< every "sound:" warning, in turn
};

/// A name no library goes by, another each time, so that every ask is the first.
std::string missingLibrary() {
    static int asked = 0;
    return "libhaulroad-no-mixer-" + std::to_string(++asked) + ".so.0";
}

enum class Library { System, Missing, WithoutMixer };
enum class Device { Dummy, NoDriver, Unwritable };

struct OpenCase {
    const char* name;
    Library library;
    Device device;
    bool plays;                      ///< whether a back end comes back
    std::vector<std::string> words;  ///< what the one log line says; no line when empty
};

class SoundOpenTest : public SoundDeviceTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SoundOpenTest, PlaysOrSaysWhyOnce) {
    const OpenCase& c = GetParam();
    std::string file;
    if (c.library == Library::Missing) file = missingLibrary();
    // SDL itself: found, but none of SDL_mixer's functions are in it.
    if (c.library == Library::WithoutMixer) file = "libSDL2-2.0.so.0";
    if (c.device == Device::NoDriver) useDriver("haulroad-no-driver");
    // The disk driver cannot write its sound into a folder.
    if (c.device == Device::Unwritable) useDriver("disk", root_);
    std::unique_ptr<AudioBackend> backend =
        file.empty() ? device::makeSdlAudioBackend() : device::makeSdlAudioBackend(file);
    EXPECT_EQ(backend != nullptr, c.plays);
    if (backend != nullptr) {
        AudioClip clip;
        clip.name = "test";
        clip.samples.assign(500, 1000);
        EXPECT_GE(backend->play(clip, true, 0.5f, 1.0f), 0);
        backend.reset();
    }
    if (c.words.empty()) {
        EXPECT_TRUE(lines_.empty()) << lines_.front();
        return;
    }
    ASSERT_EQ(lines_.size(), 1u);
    for (const std::string& word : c.words) EXPECT_NE(lines_[0].find(word), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find("playing nothing"), std::string::npos) << lines_[0];
    // Asked again (a second window), a library that was not there is not named again.
    if (c.library != Library::System) {
        lines_.clear();
        EXPECT_EQ(device::makeSdlAudioBackend(file), nullptr);
        EXPECT_TRUE(lines_.empty()) << lines_.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundOpenTest,
    ::testing::Values(
        OpenCase{"library_and_device", Library::System, Device::Dummy, true, {}},
        OpenCase{"no_library",
                 Library::Missing,
                 Device::Dummy,
                 false,
                 {"cannot open SDL_mixer (libhaulroad-no-mixer-", "cannot open shared object file"}},
        OpenCase{"a_library_without_the_mixer",
                 Library::WithoutMixer,
                 Device::Dummy,
                 false,
                 {"cannot open SDL_mixer (libSDL2-2.0.so.0)", "Mix_"}},
        OpenCase{
            "no_library_and_no_driver", Library::Missing, Device::NoDriver, false, {"cannot open SDL_mixer"}},
        OpenCase{
            "no_driver", Library::System, Device::NoDriver, false, {"no audio device", "haulroad-no-driver"}},
        OpenCase{
            "a_device_that_fails", Library::System, Device::Unwritable, false, {"cannot open the mixer"}}),
    [](const ::testing::TestParamInfo<OpenCase>& row) { return std::string(row.param.name); });

/// The runs of samples other than silence in `heard`, in turn.
std::vector<Samples> sounds(const Samples& heard) {
    std::vector<Samples> runs;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i] == 0) continue;
        if (i == 0 || heard[i - 1] == 0) runs.emplace_back();
        runs.back().push_back(heard[i]);
    }
    return runs;
}

TEST_F(SoundDeviceTest, AClipPlaysAsMadeAtItsVolumeUnderTheListenersOnAChannelUsedBefore) {
    useDriver("disk", out_);
    std::unique_ptr<AudioBackend> backend = device::makeSdlAudioBackend();
    ASSERT_NE(backend, nullptr);
    ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    AudioClip clip;
    clip.name = "test";
    // No sample is silent, at either volume: a sound is a run of samples other than 0.
    for (int i = 0; i < 3000; ++i) clip.samples.push_back(static_cast<std::int16_t>((i % 200) * 150 - 14900));
    backend->setMasterVolume(0.5f);
    // Written a buffer at a time as the driver plays: wait until the played sounds and some
    // silence after them are out.
    const auto playedOut = [&](std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            const Samples out = heard();
            if (!out.empty() && sounds(out).size() >= count && out.back() == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // Loud first, then quiet on the channel the loud one left: the quiet one is quiet from
    // its first sample.
    ASSERT_GE(backend->play(clip, false, 1.0f, 1.0f), 0);
    playedOut(1);
    ASSERT_GE(backend->play(clip, false, 0.5f, 1.0f), 0);
    playedOut(2);
    backend.reset();
    const std::vector<Samples> runs = sounds(heard());
    ASSERT_EQ(runs.size(), 2u) << "each clip played once";
    for (int played = 0; played < 2; ++played) {
        // SDL mixes at volume / 128, rounding toward zero: the voice's 128 or 64 times the
        // listener's 64.
        const int volume = played == 0 ? 64 : 32;
        ASSERT_EQ(runs[played].size(), clip.samples.size()) << "clip " << played;
        for (std::size_t i = 0; i < clip.samples.size(); ++i)
            ASSERT_EQ(runs[played][i], clip.samples[i] * volume / 128)
                << "clip " << played << ", sample " << i;
    }
}

}  // namespace
}  // namespace hr::test
