#pragma once
// SDL_mixer, opened when the sound device is first opened instead of at the process's start:
// it and its decoder libraries (14 of them, which the game's clips made in memory never use)
// took a share of every start before the first frame. A window opens it on the thread that
// opens the sound device while the window is made. The package still depends on it; without
// it the game says so once in its log and plays nothing.

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace hr::device {

/// The SDL_mixer functions the sound back end calls, found in one library file.
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_GroupAvailable) groupAvailable = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_MasterVolume) masterVolume = nullptr;
    /// Why the library or one of its functions could not be found; empty when all were.
    std::string error;

    bool usable() const { return error.empty(); }
};

/// The file name the system's loader knows the SDL_mixer the game was built with by.
const char* systemMixerLibrary();

/// SDL_mixer from `file` (a name the system's loader finds, or a path), opened the first time
/// it is asked for and kept for the process; the same answer for the same name afterwards.
/// When it cannot be opened the log says so (naming the file and SDL's error) that first
/// time. Safe from any thread.
const MixerLibrary& mixerLibrary(const std::string& file);

}  // namespace hr::device
