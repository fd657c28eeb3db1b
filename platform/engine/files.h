#pragma once
// The game's read-only data (scene files, the font) is read through this one small layer, so
// that a platform whose data is not plain files can serve it: a phone's packaged assets, a
// browser's preloaded file system. The engine knows only the interface; the device layer
// installs its source over SDL_RWops (platform/device/files.h) for as long as the app's
// device lives, and without it plain files are read through the C++ library (tests, the
// scene check).
//
// The source is one for the process, like the storage it stands for: every engine of the
// process reads the same files. Reads may come from any thread; a source must allow that.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hr {

/// Why a read failed.
struct ReadProblem {
    enum class Kind { None, NoFile, Folder, Unreadable, TooLarge, GrewTooLarge };
    Kind kind = Kind::None;
    std::uintmax_t sizeBytes = 0;  ///< TooLarge: the size the file has
};

/// `problem` in words, for a file that `holder` ("a scene file") may hold `limitBytes` of.
std::string describe(const ReadProblem& problem, std::size_t limitBytes, std::string_view holder);

class FileSource {
  public:
    virtual ~FileSource() = default;
    /// Reads the whole of `path` into `bytes`. False with `problem` when there is no such
    /// file, it is a folder, it cannot be read whole, or it holds more than `limitBytes`
    /// (at the start or by the end of the read); `bytes` is then unspecified.
    virtual bool read(const std::string& path, std::string& bytes, std::size_t limitBytes,
                      ReadProblem& problem) const = 0;
};

/// Plain files through std::ifstream.
class PlainFiles final : public FileSource {
  public:
    bool read(const std::string& path, std::string& bytes, std::size_t limitBytes,
              ReadProblem& problem) const override;
};

/// The source every read of the game's data goes through: the one installed last by a living
/// FileSourceScope, else plain files.
const FileSource& fileSource();

/// Reads `path` whole through fileSource().
bool readDataFile(const std::string& path, std::string& bytes, std::size_t limitBytes, ReadProblem& problem);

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

}  // namespace hr
