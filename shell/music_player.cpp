#include "shell/music_player.h"

#include "platform/engine/registry.h"

namespace hr {

MusicPlayer* MusicPlayer::instance = nullptr;

void MusicPlayer::start() {
    if (instance != nullptr && instance != this && !instance->gameObject().isDestroyed()) {
        engine().destroy(gameObject());
        return;
    }
    instance = this;
    engine().keepAcrossLoads(gameObject());
}

void MusicPlayer::onDestroy() {
    // The kept player goes only with the engine; a test that makes another engine starts over.
    if (instance == this) instance = nullptr;
}

HR_REGISTER_COMPONENT(MusicPlayer) {
    registry.add<MusicPlayer>("MusicPlayer");
}

}  // namespace hr
