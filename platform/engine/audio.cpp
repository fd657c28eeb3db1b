#include "platform/engine/audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <system_error>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"

namespace hr {

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

std::int16_t toSample(double v) {
    return static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 32000.0);
}

AudioClip makeClip(std::string name, double seconds, const auto& wave) {
    AudioClip clip{std::move(name), kRate, {}};
    const auto n = static_cast<std::size_t>(seconds * kRate);
    clip.samples.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        clip.samples.push_back(toSample(wave(static_cast<double>(i) / kRate)));
    return clip;
}

/// Soft attack and release so that clips do not click.
double envelope(double t, double length, double attack = 0.01, double release = 0.05) {
    return std::min({1.0, t / attack, (length - t) / release});
}

std::vector<AudioClip> synthesise() {
    std::vector<AudioClip> clips;
    // Two detuned square-ish tones, as a lorry's air horn.
    clips.push_back(makeClip("horn", 0.7, [](double t) {
        const double a = std::tanh(4.0 * std::sin(kTau * 311.0 * t));
        const double b = std::tanh(4.0 * std::sin(kTau * 370.0 * t));
        return 0.35 * (a + b) * envelope(t, 0.7);
    }));
    // 0.4 s holds a whole number of cycles of every partial, so the loop has no seam.
    clips.push_back(makeClip("engine", 0.4, [](double t) {
        double v = 0.0;
        for (int h = 1; h <= 6; ++h) v += std::sin(kTau * 50.0 * h * t + h) / h;
        return 0.4 * v * (0.8 + 0.2 * std::sin(kTau * 10.0 * t));
    }));
    // Eight bars of a plain arpeggio at 120 beats a minute: a 16 s loop.
    clips.push_back(makeClip("music", 16.0, [](double t) {
        static const double kNotes[] = {261.63, 329.63, 392.00, 523.25, 220.00, 261.63, 329.63, 440.00};
        const int beat = static_cast<int>(t * 4.0);
        const double inBeat = t * 4.0 - beat;
        const int bar = (beat / 8) % 4;
        const double root = bar == 1 ? 0.8909 : bar == 2 ? 0.7492 : bar == 3 ? 0.8409 : 1.0;
        const double f = kNotes[beat % 8] * root;
        return 0.25 * std::sin(kTau * f * t) * std::exp(-3.0 * inBeat) * std::min(1.0, inBeat * 100.0) *
               std::min(1.0, (1.0 - inBeat) * 100.0);
    }));
    // Two quick rising notes.
    clips.push_back(makeClip("coin", 0.25, [](double t) {
        const double f = t < 0.08 ? 987.77 : 1318.51;
        return 0.4 * (std::sin(kTau * f * t) > 0 ? 1.0 : -1.0) * 0.5 * envelope(t, 0.25, 0.005, 0.1);
    }));
    // A bright chime for a star landing on the results panel.
    clips.push_back(makeClip("star", 0.3, [](double t) {
        const double f = 1567.98;
        return 0.35 * (std::sin(kTau * f * t) + 0.4 * std::sin(kTau * 2.0 * f * t)) *
               envelope(t, 0.3, 0.004, 0.22);
    }));
    // Three rising notes for a new best.
    clips.push_back(makeClip("best", 0.6, [](double t) {
        const double f = t < 0.15 ? 1046.5 : t < 0.3 ? 1318.51 : 1567.98;
        return 0.3 * std::sin(kTau * f * t) * envelope(t, 0.6, 0.005, 0.25);
    }));
    return clips;
}

/// The clips, made on a thread of their own from the first call: the 16 s of music alone is
/// about 80M instructions, which the window's set-up (SDL, the renderer) covers instead of
/// waiting for (bench_start, WindowStart).
const std::shared_future<std::vector<AudioClip>>& synthesis() {
    static const std::shared_future<std::vector<AudioClip>> clips = [] {
        try {
            return std::async(std::launch::async, synthesise).share();
        } catch (const std::system_error&) {  // no thread to be had: made when first asked for
            return std::async(std::launch::deferred, synthesise).share();
        }
    }();
    return clips;
}

}  // namespace

const std::array<const char*, 6> kBuiltInClipNames = {"horn", "engine", "music", "coin", "star", "best"};

void startClipSynthesis() {
    synthesis();
}

const std::vector<AudioClip>& builtInClips() {
    return synthesis().get();
}

bool isBuiltInClip(const std::string& name) {
    return std::find(kBuiltInClipNames.begin(), kBuiltInClipNames.end(), name) != kBuiltInClipNames.end();
}

const AudioClip* findClip(const std::string& name) {
    for (const AudioClip& c : builtInClips())
        if (c.name == name) return &c;
    return nullptr;
}

// ---------------------------------------------------------------- AudioSystem

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
    startClipSynthesis();  // made once a process, beside the rest of the start-up
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A change of device is not a change of play: the sources keep playing and are stopped by
    // the scene in its own order, as on a machine without a sound device. Stopping them here
    // wrote their stops to the trace in the order they had started, so a run recorded in a
    // window with sound did not replay the same on a machine without it.
    for (AudioSource* s : playing_) s->loseVoice(*backend_);
    backend_ = backend != nullptr ? std::move(backend) : std::make_unique<NullAudioBackend>();
    masterVolume_ = -1.0f;
}

void AudioSystem::lateUpdate() {
    if (engine_.listenerVolume() != masterVolume_) {
        masterVolume_ = engine_.listenerVolume();
        backend_->setMasterVolume(masterVolume_);
    }
    const double dt = engine_.unscaledDeltaTime();
    for (AudioSource* s : std::vector<AudioSource*>(playing_)) s->advance(dt);
}

void AudioSystem::addPlaying(AudioSource& source) {
    if (std::find(playing_.begin(), playing_.end(), &source) == playing_.end()) playing_.push_back(&source);
}

void AudioSystem::removePlaying(AudioSource& source) {
    std::erase(playing_, &source);
}

// ---------------------------------------------------------------- AudioSource

std::string AudioSource::validate() const {
    if (!isBuiltInClip(clip)) return "no clip named \"" + clip + "\" (horn, engine, music, coin, star, best)";
    if (!(volume >= 0.0f && volume <= 1.0f)) return "volume must be 0..1";
    if (!(pitch >= 0.1f && pitch <= 4.0f)) return "pitch must be 0.1..4";
    return {};
}

void AudioSource::play() {
    const AudioClip* c = findClip(clip);
    if (c == nullptr) {
        engine().warnOnce("clip:" + clip,
                          "AudioSource on " + gameObject().path() + ": no clip \"" + clip + "\"");
        return;
    }
    AudioSystem& sound = engine().module<AudioSystem>();
    if (voice_ >= 0) sound.backend().stop(voice_);
    voice_ = sound.backend().play(*c, loop, volume, pitch);
    playing_ = true;
    position_ = 0.0;
    sound.addPlaying(*this);
    traceState();
}

void AudioSource::traceState() {
    Trace& trace = engine().trace();
    if (!trace.enabled()) return;
    trace.record("sound", {{"object", gameObject().path()}, {"clip", clip}, {"playing", playing_}});
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto* sound = engine().findModule<AudioSystem>()) {
        if (voice_ >= 0) sound->backend().stop(voice_);
        sound->removePlaying(*this);
    }
    voice_ = -1;
    traceState();
}

void AudioSource::loseVoice(AudioBackend& old) {
    if (voice_ >= 0) old.stop(voice_);
    voice_ = -1;
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (playing_ && voice_ >= 0) engine().module<AudioSystem>().backend().setVolume(voice_, volume);
}

void AudioSource::setPitch(float p) {
    pitch = std::clamp(p, 0.1f, 4.0f);
    if (playing_ && voice_ >= 0) engine().module<AudioSystem>().backend().setPitch(voice_, pitch);
}

void AudioSource::advance(double realSeconds) {
    const AudioClip* c = findClip(clip);
    if (!playing_ || c == nullptr) return;
    position_ += realSeconds * pitch;
    if (position_ < c->seconds()) return;
    if (loop)
        position_ = std::fmod(position_, c->seconds());
    else
        stop();
}

void AudioSource::start() {
    if (playOnStart) play();
}

void AudioSource::onActiveInSceneChanged(bool active) {
    if (!active) stop();
}

void AudioSource::onDestroy() {
    stop();
}

HR_REGISTER_COMPONENT(AudioSource) {
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("playOnStart", &AudioSource::playOnStart)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}

}  // namespace hr
