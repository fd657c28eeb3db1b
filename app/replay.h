#pragma once
// Recording a session and playing it back (--record FILE, --replay FILE).
//
// The game's simulation is a function of what reaches it before each frame (the input events
// in canvas pixels, the tilt reading, an ad's close button, a pause by Escape) and of the
// real seconds each frame is run with: the engine takes its fixed steps from them, and the ad
// network's clock (load latency, the rewarded countdown) runs on them. The recorder writes
// exactly that, with the saved progress at start and the ad network's settings (the seed of
// its fill draws among them); the player feeds it back frame by frame, so that the same
// frames happen and the trace comes out the same, line for line.
//
// Both are engine modules: they see every input event of a frame and count its fixed steps
// whichever loop runs the frames (the window, headless, the autoplay bot).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/recording.h"
#include "platform/engine/engine.h"

namespace hr::app {

class Recorder final : public EngineModule {
  public:
    explicit Recorder(Engine& engine) : engine_(engine) {}
    ~Recorder() override;

    /// Writes the header to `path`: the game's version, the digest of the engine's scene
    /// files, `firstScene`, the ad network's settings and every key of the engine's store.
    /// False with `error` when the file cannot be written. Call before the first scene loads.
    bool start(const std::string& path, const std::string& firstScene, std::string& error);
    /// Writes the last line. Called by the destructor if not before.
    void finish();
    /// False once a write to the recording has failed (said on stderr when it happened).
    bool written() const { return written_; }

    /// The device's window had this size before the next frame (written when it changes).
    void window(int width, int height, int pixelWidth, int pixelHeight);
    /// Escape paused the mission before the next frame.
    void pause();
    /// The run is being ended from outside: by a stop signal in this frame's late update (told
    /// before the engine quits), or by the window's close after the last frame.
    void stopped(Recording::Stop how) { stop_ = how; }

    void onInput(const InputEvent& event) override;
    void fixedStep(double seconds) override;
    void lateUpdate() override;

  private:
    Engine& engine_;
    std::unique_ptr<RecordingWriter> writer_;
    RecordedFrame frame_;
    std::optional<float> tilt_;
    std::optional<bool> accelerometer_;
    RecordedInput window_;
    std::uint64_t frames_ = 0;
    Recording::Stop stop_ = Recording::Stop::None;
    std::string path_;
    bool written_ = true;
    void checkWritten();
};

/// Plays a recording into its engine, one frame at a time.
class Player final : public EngineModule {
  public:
    explicit Player(Engine& engine) : engine_(engine) {}

    /// `pause` is what Escape does in the window (the mission's pause). The recording must
    /// outlive the player.
    void start(const Recording& recording, std::function<void()> pause);

    bool finished() const;
    std::uint64_t framesPlayed() const { return next_; }
    std::uint64_t framesRecorded() const;
    /// The real seconds the next frame is run with.
    double nextFrameSeconds() const;
    /// Feeds what happened before the next frame, runs it and checks it took the recorded
    /// fixed steps. After the last frame of a run ended from outside (a stop signal, the
    /// window's close) the engine quits where the recorded one did.
    void runFrame();
    /// The first place where the replay did not do what the recorded run did; empty while it
    /// follows the recording.
    const std::string& divergence() const { return divergence_; }

    void fixedStep(double seconds) override;
    void lateUpdate() override;

  private:
    void diverged(const std::string& what);
    bool runningLast() const { return running_ && next_ + 1 == recording_->frames.size(); }

    Engine& engine_;
    const Recording* recording_ = nullptr;
    std::function<void()> pause_;
    std::uint64_t next_ = 0;
    int steps_ = 0;
    bool running_ = false;
    float tilt_ = 0.0f;
    bool accelerometer_ = false;
    std::string divergence_;
};

/// The lines a replay prints before it starts: one about scene files changed since the
/// recording, one about another version of the game; empty when neither applies.
std::string replayWarnings(const Recording& recording, const std::string& currentScenesDigest,
                           const std::string& recordingName);

}  // namespace hr::app
