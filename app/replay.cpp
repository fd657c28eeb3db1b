/*
 * Turns a live run into a recording and a recording back into a run. The recorder gathers inputs
 * and fixed steps in one pending frame; its late update completes that frame, hands it to the
 * writer and begins an empty one. The player steps through the same frames by index: it applies
 * what came before a frame, runs the engine with the recorded seconds and compares the step
 * counts. Each has to be started first, as an unstarted recorder writes no frame and an unstarted
 * player counts as finished.
 */
#include "app/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/ad_network_module.h"
#include "platform/engine/store.h"

namespace hr::app {

// ---- Recorder

Recorder::~Recorder() {
    finish();
}

bool Recorder::start(const std::string& path, const std::string& firstScene, std::string& error) {
    // Mode "w" empties an existing file at once, so an earlier recording at this path is lost even
    // if the header then fails to write.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    writer_ = std::make_unique<RecordingWriter>(file);
    Recording header;
    header.game = HAULROAD_VERSION;
    header.scenesDigest = scenesDigest(engine_.scenesDir());
    header.firstScene = firstScene;
    header.ads = adNetwork(engine_).settings();
    // Restarting the fill draws from the seed makes the written seed the whole story of them.
    adNetwork(engine_).configure(header.ads);
    header.store = engine_.store().entries();
    writer_->header(header);
    checkWritten();
    // The observer holds a bare pointer to this recorder, which is why finish() clears it. A close
    // joins the pending frame's list, keeping its place among the other inputs.
    adNetwork(engine_).setCloseObserver([this] {
        RecordedInput close;
        close.kind = RecordedInput::Kind::CloseAd;
        frame_.before.push_back(close);
    });
    return true;
}

// Resetting the writer makes a second call do nothing, so the destructor may follow an explicit
// finish. Inputs gathered since the last late update are not written, as no frame ran with them.
void Recorder::finish() {
    if (writer_ == nullptr) return;
    // Found, not made: this may run while the engine is torn down, its modules no longer found.
    if (auto* ads = engine_.findModule<AdNetworkModule>()) ads->network().setCloseObserver({});
    writer_->end(frames_, stop_);
    checkWritten();
    writer_.reset();
}

void Recorder::checkWritten() {
    // The writer keeps its error and is checked after every frame; written_ limits the message to
    // the first failure.
    if (!written_ || writer_->ok()) return;
    written_ = false;
    // Not through the log: the trace tells of the play, which goes on.
    std::cerr << "haulroad: cannot write the recording " << path_ << ": " << writer_->error()
              << "; it ends before frame " << frames_ + 1 << " and cannot be replayed\n";
}

void Recorder::window(int width, int height, int pixelWidth, int pixelHeight) {
    if (window_.width == width && window_.height == height && window_.pixelWidth == pixelWidth &&
        window_.pixelHeight == pixelHeight)
        return;
    window_.kind = RecordedInput::Kind::Window;
    window_.width = width;
    window_.height = height;
    window_.pixelWidth = pixelWidth;
    window_.pixelHeight = pixelHeight;
    frame_.before.push_back(window_);
}

void Recorder::pause() {
    RecordedInput pause;
    pause.kind = RecordedInput::Kind::Pause;
    frame_.before.push_back(pause);
}

void Recorder::onInput(const InputEvent& event) {
    RecordedInput in;
    in.event = event;
    frame_.before.push_back(std::move(in));
}

void Recorder::fixedStep(double /*seconds*/) {
    ++frame_.fixedSteps;
}

void Recorder::lateUpdate() {
    if (writer_ == nullptr) return;
    // Nothing changes the tilt or the sensor during a frame: what they are now is what the
    // frame saw from its start.
    const Input& input = engine_.input();
    std::vector<RecordedInput> state;
    // Both optionals start empty, and an empty optional differs from any value, so the first frame
    // records the sensor and the tilt even when they are false and 0.
    if (accelerometer_ != input.hasAccelerometer()) {
        accelerometer_ = input.hasAccelerometer();
        RecordedInput a;
        a.kind = RecordedInput::Kind::Accelerometer;
        a.accelerometer = *accelerometer_;
        state.push_back(a);
    }
    if (tilt_ != input.tilt()) {
        tilt_ = input.tilt();
        RecordedInput t;
        t.kind = RecordedInput::Kind::Tilt;
        t.tilt = *tilt_;
        state.push_back(t);
    }
    // State goes ahead of the gathered inputs because it held from the frame's start: a pending
    // down and up become accelerometer, tilt, down, up.
    frame_.before.insert(frame_.before.begin(), state.begin(), state.end());
    frame_.realSeconds = engine_.unscaledDeltaTime();
    ++frames_;
    writer_->frame(engine_.frameCount(), frame_);
    checkWritten();
    // A fresh frame sets the step count back to 0 and empties the list. The last tilt, sensor and
    // window values live outside it, so they still serve to detect changes.
    frame_ = RecordedFrame{};
}

// ---- Player

void Player::start(const Recording& recording, std::function<void()> pause) {
    recording_ = &recording;
    pause_ = std::move(pause);
    next_ = 0;
    adNetwork(engine_).configure(recording.ads);
}

bool Player::finished() const {
    return recording_ == nullptr || next_ >= recording_->frames.size();
}

std::uint64_t Player::framesRecorded() const {
    return recording_ == nullptr ? 0 : recording_->frames.size();
}

double Player::nextFrameSeconds() const {
    return finished() ? 0.0 : recording_->frames[next_].realSeconds;
}

void Player::diverged(const std::string& what) {
    if (divergence_.empty()) divergence_ = what;
}

void Player::runFrame() {
    if (finished()) return;
    const RecordedFrame& frame = recording_->frames[next_];
    const std::string number = std::to_string(next_ + 1);
    for (const RecordedInput& in : frame.before) {
        switch (in.kind) {
            case RecordedInput::Kind::Event:
                engine_.input().queue(in.event);
                break;
            case RecordedInput::Kind::Tilt:
                // Tilt is recorded only on change, so it is kept across frames: with -0.25 before
                // frame 3 and nothing before frame 4, frame 4 still runs with -0.25.
                tilt_ = in.tilt;
                break;
            case RecordedInput::Kind::Accelerometer:
                accelerometer_ = in.accelerometer;
                break;
            case RecordedInput::Kind::Window:
                break;  // the input is already in canvas pixels
            case RecordedInput::Kind::CloseAd:
                if (!adNetwork(engine_).closeFullScreen())
                    diverged("before frame " + number +
                             " the recorded run closed a full-screen ad; the replay has none");
                break;
            case RecordedInput::Kind::Pause:
                if (pause_) pause_();
                break;
        }
    }
    // Set before every frame, over whatever the window's own sensor said.
    engine_.input().setHasAccelerometer(accelerometer_);
    engine_.input().setTilt(tilt_);
    steps_ = 0;
    running_ = true;
    engine_.runFrame(frame.realSeconds);
    running_ = false;
    // A window close came after the last frame, so the engine quits only once that frame has
    // returned; a stop signal is handled inside it, by lateUpdate(). This test and runningLast()
    // need next_ to still be the current index (5117 of 5118 frames), so it advances afterwards.
    if (next_ + 1 == recording_->frames.size() && recording_->stop == Recording::Stop::Window &&
        !engine_.quitRequested())
        engine_.quit();
    ++next_;
    if (steps_ != frame.fixedSteps)
        diverged("frame " + number + " took " + std::to_string(steps_) +
                 " fixed steps; the recorded run took " + std::to_string(frame.fixedSteps));
}

void Player::fixedStep(double /*seconds*/) {
    ++steps_;
}

// Acts only while runFrame() drives the last frame, so a recorded stop signal cannot end the
// replay early.
void Player::lateUpdate() {
    // Where the recorded run's stop signal was seen: modules made before the player (the
    // signal's among them) have had their late update.
    if (recording_ != nullptr && runningLast() && recording_->stop == Recording::Stop::Signal &&
        !engine_.quitRequested())
        engine_.quit();
}

std::string replayWarnings(const Recording& recording, const std::string& currentScenesDigest,
                           const std::string& recordingName) {
    std::string out;
    if (recording.scenesDigest != currentScenesDigest)
        out += "replay: the scene files changed since " + recordingName + " was recorded (digest " +
               recording.scenesDigest + ", now " + currentScenesDigest +
               "); the replay goes on and may take another way\n";
    if (recording.game != HAULROAD_VERSION)
        out += "replay: " + recordingName + " was recorded by haulroad " + recording.game + ", this is " +
               HAULROAD_VERSION + "\n";
    return out;
}

}  // namespace hr::app
