#pragma once
// The game's read-only data (scene files, the font) is read through this one small layer, so
// that a platform whose data is not plain files can serve it: a phone's packaged assets, a
// browser's preloaded file system. The engine knows only the interface; the device layer
// installs its source over SDL_RWops (platform/device/files.h) for as long as SDL is up, and
// without it plain files are read through the C++ library (tests, the scene check).
//
// The source is one for the process, like the storage it stands for: every engine of the
// process reads the same files. Reads may come from any thread; a source must allow that.

#include <cstddef>
#include <string>

namespace hr {

class FileSource {
  public:
    virtual ~FileSource() = default;
    /// Reads the whole of `path` into `bytes`. False with `problem` (one short phrase: "no
    /// such file", "a folder, not a file", "cannot read the file", or the size beyond
    /// `limitBytes`) when the file
    /// cannot be read whole or holds more than `limitBytes` bytes; `bytes` is then unspecified.
    virtual bool read(const std::string& path, std::string& bytes, std::size_t limitBytes,
                      std::string& problem) const = 0;
};

/// Plain files through std::ifstream.
class PlainFiles final : public FileSource {
  public:
    bool read(const std::string& path, std::string& bytes, std::size_t limitBytes,
              std::string& problem) const override;
};

/// The source every read of the game's data goes through: the one installed last by a living
/// FileSourceScope, else plain files.
const FileSource& fileSource();

/// Reads `path` whole through fileSource().
bool readDataFile(const std::string& path, std::string& bytes, std::size_t limitBytes, std::string& problem);

/// Installs `source` for the scope's life; the one before comes back when it ends. Scopes end
/// in the reverse order of their making. `source` must outlive the scope.
class FileSourceScope {
  public:
    explicit FileSourceScope(const FileSource& source);
    ~FileSourceScope();
    FileSourceScope(const FileSourceScope&) = delete;
    FileSourceScope& operator=(const FileSourceScope&) = delete;

  private:
    const FileSource* previous_;
};

/// True when `path` names a folder of the disk (which C streams open as a file of an endless
/// size that reads nothing).
bool isFolder(const std::string& path);

/// The phrase for a file of `sizeBytes` beyond `limitBytes`, the same from every source.
std::string tooLargeProblem(std::size_t sizeBytes, std::size_t limitBytes);

}  // namespace hr
