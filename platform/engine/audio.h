#pragma once
// Sound: sources on objects, clips synthesised in memory at start-up (no sound files), and
// a back end that plays them. The engine holds no device code: the default back end plays
// nothing (tests, tools), the app installs the SDL_mixer one (platform/device/audio_sdl.h).
// What a source is doing (playing, from where, how loud) is kept here, so it is the same
// with either back end. Sounds run in real time: they go on while the time scale is 0.
//
// AudioSource scene fields: clip (horn | engine | music | coin), loop, volume (0..1),
// pitch (1 is as recorded), playOnStart.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace hr {

/// Mono 16-bit PCM.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;
    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

/// The names of the clips every build has: "horn", "engine" (a seamless loop), "music" (a
/// loop), "coin", "star", "best".
extern const std::array<const char*, 6> kBuiltInClipNames;
/// Starts making the clips on a thread of their own, once a process (the audio system does
/// at its start); builtInClips waits for them.
void startClipSynthesis();
/// The clips every build has, made when first needed (waiting for startClipSynthesis's thread).
const std::vector<AudioClip>& builtInClips();
const AudioClip* findClip(const std::string& name);
/// One of kBuiltInClipNames, known without waiting for the clips to be made.
bool isBuiltInClip(const std::string& name);

/// Plays clips on a device. Voice ids are the back end's own; -1 means nothing plays.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int play(const AudioClip& clip, bool loop, float volume, float pitch) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void setPitch(int voice, float pitch) = 0;
    /// The listener's volume, 0..1, over everything.
    virtual void setMasterVolume(float volume) = 0;
};

/// Plays nothing; every voice id is valid.
class NullAudioBackend final : public AudioBackend {
  public:
    int play(const AudioClip&, bool, float, float) override { return nextVoice_++; }
    void stop(int) override {}
    void setVolume(int, float) override {}
    void setPitch(int, float) override {}
    void setMasterVolume(float) override {}

  private:
    int nextVoice_ = 1;
};

class AudioSource;

/// The sound module: the back end, the playing sources and the listener's volume.
class AudioSystem final : public EngineModule {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    /// Advances every playing source by the real frame time; applies the listener volume.
    void lateUpdate() override;

    void addPlaying(AudioSource& source);
    void removePlaying(AudioSource& source);

  private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> playing_;
    float masterVolume_ = -1.0f;
};

class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playOnStart = false;

    /// Plays the clip from its beginning (again, if it was playing).
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    /// 0..1, at once on the playing voice.
    void setVolume(float v);
    /// Speed and pitch factor, 0.1..4.
    void setPitch(float p);

    void start() override;
    void onActiveInSceneChanged(bool active) override;
    void onDestroy() override;
    std::string validate() const override;

    /// Called by AudioSystem each frame with the real frame time.
    void advance(double realSeconds);

  private:
    friend class AudioSystem;
    /// A trace line: the clip starts (again, from its beginning) or stops.
    void traceState();
    /// The back end is going away: its voice is stopped there, the source plays on as far as
    /// the game is concerned (its time runs, it stops when the scene stops it).
    void loseVoice(AudioBackend& old);

    bool playing_ = false;
    double position_ = 0.0;
    int voice_ = -1;
};

}  // namespace hr
