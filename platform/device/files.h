#pragma once
// The game's data read through SDL_RWops: on the desktop these are plain files; on a phone
// SDL_RWFromFile reads the app's packaged assets for a relative path (Android's asset
// manager, the app bundle on iOS), so the same calls serve the scene files and the font there.

#include <string>

#include "platform/engine/files.h"

struct SDL_RWops;

namespace hr::device {

/// A FileSource over SDL_RWFromFile. Needs no SDL_Init.
class SdlFiles final : public FileSource {
  public:
    bool read(const std::string& path, std::string& bytes, std::size_t limitBytes,
              ReadProblem& problem) const override;
};

/// Opens `path` for reading through SDL_RWops (for SDL_ttf's and SDL_image's *_RW loaders,
/// which close it); null with SDL's error set when it cannot be opened or read. The file is
/// read whole through SDL_RWFromFile, and its bytes are shared by every stream of it open at
/// once (a font opened at several sizes), so that the loaders' small reads and seeks are no
/// system calls.
SDL_RWops* openData(const std::string& path);

}  // namespace hr::device
