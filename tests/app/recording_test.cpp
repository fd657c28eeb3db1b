// Session recordings: what is written reads back as the same values, a damaged file is refused
// with the file, the line and what is wrong on it, and a session recorded in one engine plays
// back in a fresh one to the same trace, with the ad network's latency and fill it was played
// with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ad_network_module.h"
#include "app/app.h"
#include "app/recording.h"
#include "app/replay.h"
#include "platform/adsdk/network.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"
#include "platform/engine/trace.h"
#include "tests/support/scene_copy.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Writes session recordings to disk, intact or damaged, and checks the values read back, the
// refusal messages and the replayed trace. The fixture makes a temporary folder for a test and
// removes it afterwards; the damaged-file and replay suites derive from it and add a table of
// cases. In the replay suite a recorder in one engine writes the file, readRecording turns it into
// a Recording, and a player drives a second engine from it. The traces of the two engines are then
// compared line by line. The digest test stands apart and works on a copy of the shipped scenes.
class RecordingFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of this run's own: two suites at once must not share it.
        std::string pattern = (fs::temp_directory_path() / "haulroad-recording-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the string's own buffer, which is why
        // pattern is a mutable string and is read again on the next line.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& text) const {
        const fs::path path = dir_ / "session.hrr";
        // Binary mode keeps \r\n as the test gave it. The stream is a temporary, so it is flushed
        // and closed at the end of this statement, before a caller opens the path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path dir_;
};

const char* const kHeader =
    "haulroad-recording 1\n"
    "game 0.1.0\n"
    "scenes 0123456789abcdef\n"
    "first-scene MainMenu\n"
    "ads seed 7 latency 1 fill 0.5 rewarded 5 reward coins 10 screen 1280 720\n";

// The comparisons of floating-point values below are exact, not EXPECT_NEAR: a writer that rounds
// its numbers would make a replay drift from its recording.
TEST_F(RecordingFile, WrittenValuesReadBackExactly) {
    app::Recording r;
    r.game = "0.1.0";
    r.scenesDigest = "0123456789abcdef";
    r.firstScene = "MainMenu";
    r.ads.seed = 42;
    // 0.3 has no exact binary form. With too few digits in the file it would come back as a
    // different double.
    r.ads.loadLatencySeconds = 0.3;
    r.ads.fillRate = 0.75;
    // The space in the reward's type matters: the fields of the ads line are separated by spaces,
    // so a name written as it stands would be split in two.
    r.ads.reward = {"gold bars", 2.5};
    // Bytes written as %XX with hex letters (a line break %0A, DEL %7F) come back too.
    r.store = {{"Total Cash", 500}, {"100%", -2147483647 - 1}, {"two\nlines\x7f", 3}};

    app::RecordedFrame first;
    first.realSeconds = 1.0 / 60.0;
    first.fixedSteps = 1;
    app::RecordedInput tilt;
    tilt.kind = app::RecordedInput::Kind::Tilt;
    tilt.tilt = -0.1f;
    app::RecordedInput down;
    down.event = {InputEvent::Type::PointerDown, {640.25f, 359.1f}, 2, {}};
    app::RecordedInput key;
    key.event = {InputEvent::Type::KeyDown, {}, 0, "left"};
    app::RecordedInput window;
    window.kind = app::RecordedInput::Kind::Window;
    window.width = 1600;
    window.height = 900;
    window.pixelWidth = 3200;
    window.pixelHeight = 1800;
    app::RecordedInput close;
    close.kind = app::RecordedInput::Kind::CloseAd;
    // The order is part of the data, since inputs are applied one after another. The indexes
    // checked after reading, 0 for the window up to 4 for the closed ad, follow this list.
    first.before = {window, tilt, down, key, close};
    app::RecordedFrame second;
    second.realSeconds = 0.0434567891234;
    second.fixedSteps = 3;
    app::RecordedInput pause;
    pause.kind = app::RecordedInput::Kind::Pause;
    second.before = {pause};

    const fs::path path = dir_ / "written.hrr";
    {
        // The inner scope destroys the writer before readRecording opens the same path.
        app::RecordingWriter writer(std::fopen(path.string().c_str(), "w"));
        writer.header(r);
        writer.frame(1, first);
        writer.frame(2, second);
        // The count has to agree with the frames written: the end_count row below shows a file
        // refused when they differ.
        writer.end(2, app::Recording::Stop::Window);
    }
    app::Recording back;
    std::string error;
    // ASSERT rather than EXPECT, because the checks that follow index into what was read.
    ASSERT_TRUE(app::readRecording(path, back, error)) << error;
    EXPECT_EQ(back.game, r.game);
    EXPECT_EQ(back.firstScene, r.firstScene);
    EXPECT_EQ(back.ads.seed, 42u);
    EXPECT_EQ(back.ads.loadLatencySeconds, 0.3);
    EXPECT_EQ(back.ads.fillRate, 0.75);
    EXPECT_EQ(back.ads.reward.type, "gold bars");
    EXPECT_EQ(back.ads.reward.amount, 2.5);
    // Compares the whole map, so a lost or extra key fails too. Its values include the lowest
    // 32-bit int, written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    EXPECT_EQ(back.store, r.store);
    ASSERT_EQ(back.frames.size(), 2u);
    EXPECT_EQ(back.stop, app::Recording::Stop::Window);
    // 1/60 is a repeating fraction in binary, so equality here needs the double's full precision
    // in the file.
    EXPECT_EQ(back.frames[0].realSeconds, 1.0 / 60.0);
    EXPECT_EQ(back.frames[1].realSeconds, 0.0434567891234);
    EXPECT_EQ(back.frames[1].fixedSteps, 3);
    const auto& before = back.frames[0].before;
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(before[0].kind, app::RecordedInput::Kind::Window);
    EXPECT_EQ(before[0].pixelWidth, 3200);
    EXPECT_EQ(before[1].tilt, -0.1f);
    EXPECT_EQ(before[2].event.type, InputEvent::Type::PointerDown);
    EXPECT_EQ(before[2].event.pointer, 2);
    EXPECT_EQ(before[2].event.position.x, 640.25f);
    EXPECT_EQ(before[2].event.position.y, 359.1f);
    EXPECT_EQ(before[3].event.key, "left");
    EXPECT_EQ(before[4].kind, app::RecordedInput::Kind::CloseAd);
    ASSERT_EQ(back.frames[1].before.size(), 1u);
    EXPECT_EQ(back.frames[1].before[0].kind, app::RecordedInput::Kind::Pause);
}

// One damaged file and its refusal. The name becomes the end of the test's name, so it must be
// unique and made of letters, digits and underscores. The message starts with a colon because the
// path is put before it; a line number follows where one line is to blame, and is left out for a
// fault of the file as a whole, such as an empty one.
struct BadRecording {
    const char* name;
    std::string text;
    std::string message;  ///< after "<file>"
};

// RecordingFile is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadRecordings : public RecordingFile, public ::testing::WithParamInterface<BadRecording> {};

TEST_P(BadRecordings, AreRefusedNamingTheLine) {
    const fs::path path = write(GetParam().text);
    app::Recording r;
    std::string error;
    EXPECT_FALSE(app::readRecording(path, r, error));
    // Equality, not a search: the message must hold nothing besides the path and the row's text,
    // so rewording an error in the reader means changing its row.
    EXPECT_EQ(error, path.string() + GetParam().message);
}

const std::string kBody = "tilt 0\nframe 1 0.016666666666666666 1\n";

INSTANTIATE_TEST_SUITE_P(
    Recording, BadRecordings,
    ::testing::Values(
        BadRecording{"empty", "", ": the file is empty, not a recording"},
        BadRecording{"other_file", "{\"event\":\"scene\"}\n",
                     ":1: not a Haul Road recording (expected \"haulroad-recording 1\")"},
        BadRecording{"newer_version", "haulroad-recording 2\n",
                     ":1: recording format version 2, but this build reads version 1"},
        BadRecording{"version_text", "haulroad-recording one\n",
                     ":1: the version \"one\" is no number (expected \"haulroad-recording 1\")"},
        BadRecording{"no_end", std::string(kHeader) + kBody,
                     ": truncated after line 7: no \"end\" line (the recorded run stopped before it "
                     "finished the file)"},
        BadRecording{"cut_mid_line", std::string(kHeader) + "tilt 0\nframe 1 0.0166",
                     ":7: the line is cut off: the recording is truncated"},
        BadRecording{"end_count", std::string(kHeader) + kBody + "end 3\n",
                     ":8: \"end 3\", but the recording holds 1 frames"},
        BadRecording{"after_end", std::string(kHeader) + kBody + "end 1\nframe 2 0.1 6\n",
                     ":9: \"frame\" after the \"end\" line"},
        BadRecording{"frame_skipped", std::string(kHeader) + "frame 2 0.1 6\nend 1\n",
                     ":6: frame 2 where frame 1 was expected"},
        BadRecording{"frame_seconds", std::string(kHeader) + "frame 1 soon 1\nend 1\n",
                     ":6: expected \"frame NUMBER SECONDS STEPS\" (SECONDS at least 0, STEPS 0 or more)"},
        // Longer than any frame the game runs: a damaged number, which would hold the replay
        // in one frame for ever.
        BadRecording{"frame_seconds_huge", std::string(kHeader) + "frame 1 1e300 1\nend 1\n",
                     ":6: frame 1 lasts 1e300 s, longer than any frame the game runs (0.05 s)"},
        BadRecording{"frame_seconds_past_the_clamp", std::string(kHeader) + "frame 1 0.0500001 3\nend 1\n",
                     ":6: frame 1 lasts 0.0500001 s, longer than any frame the game runs (0.05 s)"},
        BadRecording{"frame_seconds_nan", std::string(kHeader) + "frame 1 nan 1\nend 1\n",
                     ":6: expected \"frame NUMBER SECONDS STEPS\" (SECONDS at least 0, STEPS 0 or more)"},
        BadRecording{"long_line", std::string(kHeader) + "# " + std::string(70000, 'x') + "\nend 0\n",
                     ":6: the line is longer than 65536 bytes: not a recording line"},
        BadRecording{"long_cut_line", std::string(kHeader) + std::string(70000, 'x'),
                     ":6: the line is longer than 65536 bytes: not a recording line"},
        BadRecording{"pointer_shape", std::string(kHeader) + "down 0 640\nframe 1 0.1 6\nend 1\n",
                     ":6: expected \"down POINTER X Y\" (POINTER a whole number, 0 or more)"},
        BadRecording{"tilt_range", std::string(kHeader) + "tilt 3\nframe 1 0.1 6\nend 1\n",
                     ":6: expected \"tilt T\" with T within -1..1"},
        BadRecording{"after_quit", std::string(kHeader) + kBody + "quit signal\nframe 2 0.1 6\nend 2\n",
                     ":9: \"frame\" after the \"quit\" line, where only \"end\" may come"},
        BadRecording{"quit_how", std::string(kHeader) + kBody + "quit now\nend 1\n",
                     ":8: expected \"quit signal\" or \"quit window\""},
        BadRecording{"unknown_line", std::string(kHeader) + "jump 3\nend 0\n", ":6: unknown line \"jump\""},
        BadRecording{
            "missing_ads",
            "haulroad-recording 1\ngame 0.1.0\nscenes 0\nfirst-scene MainMenu\nframe 1 0.1 6\nend 1\n",
            ":5: \"ads\" is missing before \"frame\""},
        BadRecording{"store_late", std::string(kHeader) + kBody + "store cash 5\nend 1\n",
                     ":8: \"store\" after the first frame's lines; it belongs before them"},
        BadRecording{"store_value", std::string(kHeader) + "store cash lots\nend 0\n",
                     ":6: expected \"store KEY VALUE\" with a whole number VALUE"},
        BadRecording{"bad_escape", std::string(kHeader) + "store cash%2 5\nend 0\n",
                     ":6: expected \"store KEY VALUE\" with a whole number VALUE"},
        BadRecording{
            "ads_fill_range",
            "haulroad-recording 1\nads seed 1 latency 1 fill 2 rewarded 5 reward coins 10 screen 1280 720\n",
            ":2: ad network settings out of range (latency and rewarded at least 0, fill 0..1, screen at "
            "least 1x1)"}),
    [](const ::testing::TestParamInfo<BadRecording>& row) { return std::string(row.param.name); });

TEST_F(RecordingFile, MissingFileIsNamed) {
    app::Recording r;
    std::string error;
    EXPECT_FALSE(app::readRecording(dir_ / "nowhere.hrr", r, error));
    // No line number here, as there is no text to point into.
    EXPECT_EQ(error, (dir_ / "nowhere.hrr").string() + ": cannot read the recording");
}

TEST_F(RecordingFile, CommentsBlankLinesAndWindowsLineEndsAreRead) {
    // The header ends its lines with \n and the rest with \r\n, so both occur in one file. A \r
    // left on the line would become part of the last field, and "3\r" is no step count.
    const fs::path path = write(std::string(kHeader) + "\n# a note\r\ntilt 0\r\nframe 1 0.05 3\r\nend 1\r\n");
    app::Recording r;
    std::string error;
    ASSERT_TRUE(app::readRecording(path, r, error)) << error;
    ASSERT_EQ(r.frames.size(), 1u);
    // The limit is inclusive: 0.05 is read, while the 0.0500001 of the row above is refused.
    EXPECT_EQ(r.frames[0].realSeconds, 0.05);  // the longest frame is still a frame
    EXPECT_EQ(r.frames[0].fixedSteps, 3);
}

// Input that is no file of ours, or too large to be one, is refused with a plain reason before
// it costs more memory than the largest recording would.
TEST_F(RecordingFile, DevicesAndHugeFilesAreRefused) {
    const std::string tooLarge = ": larger than 64 MiB: too large for a recording";
    const fs::path sparse = dir_ / "huge.hrr";
    std::ofstream(sparse, std::ios::binary) << kHeader;
    // Grows the file to one byte past the limit without writing the data, so on most file systems
    // it takes little disk space. The valid header at its start shows that the size is what gets
    // it refused.
    fs::resize_file(sparse, app::kMaxRecordingBytes + 1);
    // The special paths are Linux ones. /dev/zero never ends and reports a size of 0, so a check
    // of the file size alone would let it through. /proc/self/mem can be opened, but reading at
    // address 0 fails, and a directory likewise fails on the first read, not on opening.
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {sparse, tooLarge},
        {"/dev/zero", tooLarge},
        {"/proc/self/mem", ": cannot read the recording: Input/output error"},
        {dir_, ": cannot read the recording: Is a directory"},
    };
    for (const auto& c : cases) {
        app::Recording r;
        std::string error;
        EXPECT_FALSE(app::readRecording(c.path, r, error)) << c.path;
        EXPECT_EQ(error, c.path.string() + c.message);
    }
}

TEST(ScenesDigest, ChangesWithAnyScenesFileAndOnlyThen) {
    // Works on a copy, since the test writes into the folder.
    const SceneCopy scenes(fs::path(HAULROAD_SOURCE_DIR) / "scenes", "digest");
    const std::string before = app::scenesDigest(scenes.dir());
    EXPECT_EQ(before.size(), 16u);
    EXPECT_EQ(app::scenesDigest(scenes.dir()), before);
    scenes.write("README.md", "notes are not scene files\n");
    EXPECT_EQ(app::scenesDigest(scenes.dir()), before);
    std::string level = scenes.read("prefabs/day/level2.yaml");
    // One added line break leaves the YAML's meaning as it was, yet the digest must change: it
    // follows the text of the file.
    scenes.write("prefabs/day/level2.yaml", level + "\n");
    EXPECT_NE(app::scenesDigest(scenes.dir()), before);
    // With the old text back the old digest returns, although the file has been written twice
    // since, so modification times play no part.
    scenes.write("prefabs/day/level2.yaml", level);
    EXPECT_EQ(app::scenesDigest(scenes.dir()), before);
}

// ---- a session recorded in one engine, played back in another

struct AdCase {
    const char* name;
    double latency;
    // From 0, no request is filled, to 1, every request is filled.
    double fill;
    /// The frames within which the rewarded video loads; 0, 0: it never loads.
    std::uint64_t loadedFrom, loadedBy;
    /// How the recorded run was ended from outside, at its last frame.
    app::Recording::Stop stop = app::Recording::Stop::None;
};

// A stop signal seen in a late update, as the app's own module sees it; made before the
// recorder, as the app makes it.
class StopInLateUpdate final : public EngineModule {
  public:
    explicit StopInLateUpdate(Engine& engine) : engine_(engine) {}
    void lateUpdate() override {
        if (!armed) return;
        // The reason is given to the recorder before the engine is asked to quit, the same order
        // as for the closed window in the test below.
        engine_.module<app::Recorder>().stopped(app::Recording::Stop::Signal);
        engine_.quit();
        // Acts once for each arming, so a further late update does not report a second stop.
        armed = false;
    }
    bool armed = false;

  private:
    Engine& engine_;
};

class RecordAndReplay : public RecordingFile, public ::testing::WithParamInterface<AdCase> {
  protected:
    // The engine as the app sets it up (its own ad manager and ad network, whose ads count from
    // 1 as in a fresh process), its trace kept as JSON lines.
    void setUp(Engine& engine, std::vector<std::string>& trace) {
        app::installModules(engine);
        std::string error;
        ASSERT_TRUE(engine.setScenesDir(fs::path(HAULROAD_SOURCE_DIR) / "scenes", error)) << error;
        // The listener keeps a reference to the vector, so the vector has to outlive the engine.
        // The test declares both traces outside the engines' scopes for this reason.
        engine.trace().addListener([&trace](const TraceEvent& e) { trace.push_back(e.json()); });
    }
};

// Frames of uneven real length, as a window gives them.
double frameSeconds(int i) {
    // Gives 4, 13, 22, 31 and 40 ms in turn, 0.11 s for five frames and 5.28 s for the 240
    // recorded. The longest stays under the 0.05 s a recording allows. Counted in these frames,
    // 0.25 s is over at the 13th, 1 s at the 47th and 2.5 s at the 115th, each inside the loading
    // range of its case.
    return 0.004 + 0.009 * (i % 5);
}

TEST_P(RecordAndReplay, GivesTheRecordedTraceWithTheRecordedAdNetwork) {
    const AdCase& c = GetParam();
    const fs::path path = dir_ / "session.hrr";
    adsdk::NetworkSettings ads;
    ads.mode = adsdk::NetworkMode::Automatic;
    ads.loadLatencySeconds = c.latency;
    ads.fillRate = c.fill;
    ads.seed = 11;

    std::vector<std::string> recorded;
    {
        Engine engine;
        setUp(engine, recorded);
        ASSERT_TRUE(app::adNetwork(engine).configure(ads));
        std::string error;
        std::unique_ptr<Store> store = Store::open(":memory:", error);
        // The second engine gets its store from the recording, so this balance reaches the replay
        // only if the file carried it.
        store->setInt("TotalCash", 777);
        engine.setStore(std::move(store));
        StopInLateUpdate& signal = engine.module<StopInLateUpdate>();
        app::Recorder& recorder = engine.module<app::Recorder>();
        // Starts before the first scene is loaded; the replay keeps the same order with
        // player.start and loadScene.
        ASSERT_TRUE(recorder.start(path.string(), "MainMenu", error)) << error;
        ASSERT_TRUE(engine.loadScene("MainMenu"));
        for (int i = 0; i < 240; ++i) {
            // PLAY, on the main menu: the garage loads from the recorded tap.
            if (i == 150) {
                engine.input().queue({InputEvent::Type::PointerDown, {640, 390}, 0, {}});
                engine.input().queue({InputEvent::Type::PointerUp, {640, 390}, 0, {}});
            }
            // Armed for the last frame alone, so a signalled run still has its 240 frames.
            signal.armed = i == 239 && c.stop == app::Recording::Stop::Signal;
            engine.runFrame(frameSeconds(i));
        }
        if (c.stop == app::Recording::Stop::Window) {
            // Closed between frames, as the window loop sees it.
            recorder.stopped(app::Recording::Stop::Window);
            engine.quit();
        }
        // Called while the engine still exists, and before the file is read: the reader refuses a
        // recording without its end line.
        recorder.finish();
    }
    // Finds the first line that names the handler and reads the number after "frame":, a key of 8
    // characters; stoull stops at the first character that is no digit. The 0 for "not found"
    // cannot be confused with a frame, as frames count from 1.
    const auto loaded = [](const std::vector<std::string>& trace) -> std::uint64_t {
        for (const std::string& line : trace)
            if (line.find("HandleRewardedAdLoaded") != std::string::npos)
                return static_cast<std::uint64_t>(std::stoull(line.substr(line.find("\"frame\":") + 8)));
        return 0;
    };
    const std::uint64_t loadedAt = loaded(recorded);
    if (c.loadedBy == 0)
        EXPECT_EQ(loadedAt, 0u);
    else
        EXPECT_TRUE(loadedAt >= c.loadedFrom && loadedAt <= c.loadedBy) << loadedAt;
    // Guards against an empty success: if the tap missed PLAY, both runs would idle on the menu
    // and their traces could still agree.
    ASSERT_TRUE(std::any_of(recorded.begin(), recorded.end(), [](const std::string& l) {
        return l.find("PlayerGarage") != std::string::npos;
    }));

    app::Recording recording;
    std::string error;
    ASSERT_TRUE(app::readRecording(path, recording, error)) << error;
    std::vector<std::string> replayed;
    {
        Engine engine;
        setUp(engine, replayed);
        // The network as the app starts it for play: the replay must take its settings from the
        // file.
        app::adNetwork(engine).setMode(adsdk::NetworkMode::Automatic);
        std::unique_ptr<Store> store = Store::open(":memory:", error);
        // Fills a new in-memory store from the file before the player starts, in place of the 777
        // set by hand above.
        for (const auto& [key, value] : recording.store) store->setInt(key, value);
        engine.setStore(std::move(store));
        app::Player& player = engine.module<app::Player>();
        player.start(recording, {});
        ASSERT_TRUE(engine.loadScene(recording.firstScene));
        while (!player.finished()) player.runFrame();
        EXPECT_EQ(player.divergence(), "");
        // Nothing in this block calls quit, and the stopping module is not created here, so a
        // requested quit must come from the recorded stop.
        EXPECT_EQ(engine.quitRequested(), c.stop != app::Recording::Stop::None);
    }
    // The first line where the two part, rather than both traces whole.
    const auto [r, p] = std::mismatch(recorded.begin(), recorded.end(), replayed.begin(), replayed.end());
    EXPECT_TRUE(r == recorded.end() && p == replayed.end())
        << "line " << (r - recorded.begin() + 1) << "\n  recorded: " << (r == recorded.end() ? "(end)" : *r)
        << "\n  replayed: " << (p == replayed.end() ? "(end)" : *p);
}

// The first two rows differ in latency alone, so a replay that ignored the recorded settings could
// not match both. no_fill gives 0, 0, the mark for a video that never loads. The last two rows
// share one network and differ in how the run is stopped.
INSTANTIATE_TEST_SUITE_P(
    Recording, RecordAndReplay,
    ::testing::Values(AdCase{"quick_loads", 0.25, 1.0, 5, 40}, AdCase{"slow_loads", 2.5, 1.0, 90, 150},
                      AdCase{"no_fill", 0.25, 0.0, 0, 0},
                      AdCase{"stopped_by_a_signal", 1.0, 1.0, 40, 80, app::Recording::Stop::Signal},
                      AdCase{"window_closed", 1.0, 1.0, 40, 80, app::Recording::Stop::Window}),
    [](const ::testing::TestParamInfo<AdCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace hr::test
