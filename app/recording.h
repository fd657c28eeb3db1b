#pragma once
// A recorded session (--record FILE, played back by --replay FILE): a text file of one event
// a line, made to be diffed and attached to a bug report.
//
//   haulroad-recording 1                  format and its version (always the first line)
//   game 0.1.0                            the version of the game that made it
//   scenes 3f0c9a1b2d4e5f60               digest of the scene files it was played on
//   first-scene MainMenu                  the scene the run opened with
//   ads seed 1 latency 1 fill 1 rewarded 5 reward coins 10 screen 1280 720
//                                         the ad network: the seed of its fill draws, the
//                                         seconds a load takes, the share of loads that fill,
//                                         the seconds of a rewarded video, what it pays, its
//                                         screen in dp
//   store cash 500                        every key and value of the saved progress at start
//   ...
//   window 1280 720 1280 720              the window's size (window coordinates, then pixels),
//                                         at start and after each change; none headless
//   accelerometer 1                       whether the device has one (at start, on change)
//   tilt -0.25                            the tilt reading, when it changes
//   down 0 640 360                        pointer down: pointer number, canvas x, y
//   move 0 652.5 360                      pointer moved
//   up 0 652.5 360                        pointer up
//   key-down left, key-up left            a key, by the game's name for it
//   close-ad                              the close button of a full-screen ad was tapped
//   pause                                 Escape paused the mission
//   frame 1 0.016666666666666666 1        a frame: its number, the real seconds it was run
//                                         with (what the ad network's clock advanced by), and
//                                         the fixed steps of 1/60 s it took
//   ...
//   quit signal                           the run was ended from outside after the last frame:
//   (or quit window)                      by a stop signal (seen in that frame's late update)
//                                         or by closing the window (after that frame); absent
//                                         when the game itself quit or the run just stopped
//   end 5118                              the number of frames; the last line
//
// The lines between two frame lines happen, in their order, just before the later frame.
// Numbers are written in their shortest exact form, so that reading gives back the very
// value. Texts (keys, store keys, the reward's name) write a space, '%', and bytes outside
// printable ASCII as %XX. Blank lines and lines starting with '#' are skipped.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/adsdk/network.h"
#include "platform/engine/input.h"

namespace hr::app {

/// The version of the format this build writes and reads.
constexpr int kRecordingVersion = 1;

/// The longest frame a recording may hold, in real seconds: the window never runs a frame
/// longer (it clamps slow frames to this, app/window.cpp), so a longer one is damage.
constexpr double kLongestFrameSeconds = 1.0 / 20.0;
/// The largest recording read: 64 MiB, about ten hours of play at 60 frames a second.
constexpr std::uintmax_t kMaxRecordingBytes = 64u << 20;
/// The longest line a recording may hold; the longest written are a few hundred bytes.
constexpr std::size_t kMaxRecordingLineBytes = 64u << 10;

/// One thing that happened before a frame.
struct RecordedInput {
    enum class Kind { Event, Tilt, Accelerometer, Window, CloseAd, Pause };
    Kind kind = Kind::Event;
    InputEvent event;            ///< Event
    float tilt = 0.0f;           ///< Tilt: -1..1
    bool accelerometer = false;  ///< Accelerometer
    int width = 0, height = 0;   ///< Window: window coordinates
    int pixelWidth = 0, pixelHeight = 0;
};

struct RecordedFrame {
    double realSeconds = 0.0;
    int fixedSteps = 0;
    /// What happened just before the frame, in order.
    std::vector<RecordedInput> before;
};

struct Recording {
    /// What ended the run from outside after its last frame.
    enum class Stop { None, Signal, Window };
    std::string game;
    std::string scenesDigest;
    std::string firstScene;
    adsdk::NetworkSettings ads;
    /// The saved progress at start, in key order.
    std::vector<std::pair<std::string, int>> store;
    /// Frame 1 first.
    std::vector<RecordedFrame> frames;
    Stop stop = Stop::None;
};

/// Reads a recording. False with `error` naming the file and the line (and what is wrong on
/// it) for a file that cannot be read, is no recording, has another version, a bad line, or
/// is cut short (no "end" line); also for one larger than kMaxRecordingBytes (a device such
/// as /dev/zero included), a line longer than kMaxRecordingLineBytes, or a frame longer than
/// kLongestFrameSeconds.
bool readRecording(const std::filesystem::path& path, Recording& out, std::string& error);

/// The digest of the scene files under `dir` (every .yaml file, by its path and its bytes):
/// 16 hex digits, which change when any scene file is added, removed or edited.
std::string scenesDigest(const std::filesystem::path& dir);

/// Writes a recording as it happens: the header first, then frame by frame, each frame
/// flushed as soon as it is written, so that a run that stops short leaves every frame
/// before.
class RecordingWriter {
  public:
    /// Takes over `file` (closed by the destructor).
    explicit RecordingWriter(std::FILE* file) : file_(file) {}
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    /// Everything up to the first frame.
    void header(const Recording& recording);
    void input(const RecordedInput& input);
    void frame(std::uint64_t number, const RecordedFrame& frame);
    /// The last line (after the "quit" line of `stop`); nothing is written after it.
    void end(std::uint64_t frames, Recording::Stop stop = Recording::Stop::None);

    /// False once a write has failed (a full disk): what follows is lost. `error()` says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    void line(const std::string& text);
    void check(bool written);
    std::FILE* file_;
    std::string error_;
};

/// `text` with a space, '%' and bytes outside printable ASCII written as %XX.
std::string escapeRecordingText(const std::string& text);

}  // namespace hr::app
