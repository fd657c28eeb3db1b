#pragma once
// MusicPlayer: the background music object. The first one created in a run is kept across
// scene loads and plays on without a break; every later copy (its scene loaded again)
// destroys its own object, and its music with it, when it starts. The music itself is the
// object's AudioSource as the scene sets it; nothing here starts, stops or changes it.

#include "platform/engine/behaviour.h"

namespace hr {

class MusicPlayer : public Behaviour {
  public:
    /// The music player that survives scene loads; nullptr until the first one starts.
    static MusicPlayer* instance;
    /// Returns `instance`.
    static MusicPlayer* Instance() { return instance; }

    /// Keeps this one (the first) across loads, or destroys this later copy's object.
    void start() override;
    void onDestroy() override;
};

}  // namespace hr
