#include "platform/device/mixer_library.h"

#include <map>
#include <mutex>

#include "platform/engine/log.h"

namespace hr::device {

namespace {

template <typename Function>
bool find(void* handle, Function& function, const char* name) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
    return function != nullptr;
}

MixerLibrary open(const std::string& file) {
    MixerLibrary mixer;
    void* handle = SDL_LoadObject(file.c_str());
    const bool found = handle != nullptr && find(handle, mixer.openAudioDevice, "Mix_OpenAudioDevice") &&
                       find(handle, mixer.closeAudio, "Mix_CloseAudio") &&
                       find(handle, mixer.allocateChannels, "Mix_AllocateChannels") &&
                       find(handle, mixer.groupAvailable, "Mix_GroupAvailable") &&
                       find(handle, mixer.quickLoadRaw, "Mix_QuickLoad_RAW") &&
                       find(handle, mixer.freeChunk, "Mix_FreeChunk") &&
                       find(handle, mixer.playChannelTimed, "Mix_PlayChannelTimed") &&
                       find(handle, mixer.haltChannel, "Mix_HaltChannel") &&
                       find(handle, mixer.volume, "Mix_Volume") &&
                       find(handle, mixer.masterVolume, "Mix_MasterVolume");
    if (!found) {
        // SDL's error names the file or the function that was missing.
        const std::string why = SDL_GetError();
        mixer = MixerLibrary{};
        mixer.error = "cannot open SDL_mixer (" + file + "): " + why;
        if (handle != nullptr) SDL_UnloadObject(handle);
        // Said here, once for each file: every later ask gets the same answer unsaid.
        log::warning("sound: " + mixer.error + "; playing nothing");
    }
    // A library found stays loaded: its audio thread and chunks live until the process ends.
    return mixer;
}

}  // namespace

const char* systemMixerLibrary() {
    return HAULROAD_SDL_MIXER_LIBRARY;
}

const MixerLibrary& mixerLibrary(const std::string& file) {
    static std::mutex lock;
    // Node-based: an answer keeps its place while others are added.
    static std::map<std::string, MixerLibrary> opened;
    const std::lock_guard<std::mutex> held(lock);
    auto it = opened.find(file);
    if (it == opened.end()) it = opened.emplace(file, open(file)).first;
    return it->second;
}

}  // namespace hr::device
