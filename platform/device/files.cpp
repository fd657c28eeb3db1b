#include "platform/device/files.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace hr::device {

namespace {

/// A file's bytes, shared by every stream of it openData has open: a font is opened once a
/// size, and FreeType reads it in thousands of small reads and seeks, each a system call on
/// a stream of the file itself.
class HeldFiles {
  public:
    std::shared_ptr<const std::string> find(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = held_.find(path);
        return it == held_.end() ? nullptr : it->second.lock();
    }
    void keep(const std::string& path, const std::shared_ptr<const std::string>& bytes) {
        std::lock_guard lock(mutex_);
        std::erase_if(held_, [](const auto& entry) { return entry.second.expired(); });
        held_[path] = bytes;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<const std::string>> held_;
};

HeldFiles& heldFiles() {
    static HeldFiles files;
    return files;
}

/// A stream's place in the bytes it reads.
struct HeldStream {
    std::shared_ptr<const std::string> bytes;
    Sint64 at = 0;
};

HeldStream& stream(SDL_RWops* rw) {
    return *static_cast<HeldStream*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL heldSize(SDL_RWops* rw) {
    return static_cast<Sint64>(stream(rw).bytes->size());
}

Sint64 SDLCALL heldSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    HeldStream& s = stream(rw);
    const Sint64 size = static_cast<Sint64>(s.bytes->size());
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = s.at;
    else if (whence == RW_SEEK_END)
        base = size;
    else if (whence != RW_SEEK_SET)
        return SDL_SetError("openData: unknown seek from %d", whence);
    if (offset < -base) return SDL_SetError("openData: seek before the start");
    // As with a file, a place past the end reads nothing.
    s.at = base + offset;
    return s.at;
}

size_t SDLCALL heldRead(SDL_RWops* rw, void* into, size_t size, size_t count) {
    HeldStream& s = stream(rw);
    const auto left =
        static_cast<std::size_t>(std::max<Sint64>(0, static_cast<Sint64>(s.bytes->size()) - s.at));
    if (size == 0) return 0;
    const std::size_t whole = std::min(count, left / size);
    if (whole == 0) return 0;
    std::memcpy(into, s.bytes->data() + s.at, whole * size);
    s.at += static_cast<Sint64>(whole * size);
    return whole;
}

size_t SDLCALL heldWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("openData: the game's data is read-only");
    return 0;
}

int SDLCALL heldClose(SDL_RWops* rw) {
    delete static_cast<HeldStream*>(rw->hidden.unknown.data1);
    SDL_FreeRW(rw);
    return 0;
}

/// The whole of `path`, read through SDL_RWFromFile; null with SDL's error set when it cannot
/// be opened or read.
std::shared_ptr<const std::string> readWhole(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) return nullptr;
    auto bytes = std::make_shared<std::string>();
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) bytes->reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    while (const std::size_t got = SDL_RWread(rw, chunk, 1, sizeof chunk)) bytes->append(chunk, got);
    // SDL_RWread gives 0 both at the end and on an error: a read of a known size that fell
    // short is the error.
    const bool fellShort = size >= 0 && bytes->size() < static_cast<std::size_t>(size);
    if (SDL_RWclose(rw) != 0 || fellShort) {
        SDL_SetError("cannot read %s", path.c_str());
        return nullptr;
    }
    return bytes;
}

}  // namespace

SDL_RWops* openData(const std::string& path) {
    std::shared_ptr<const std::string> bytes = heldFiles().find(path);
    if (bytes == nullptr) {
        bytes = readWhole(path);
        if (bytes == nullptr) return nullptr;
        heldFiles().keep(path, bytes);
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = heldSize;
    rw->seek = heldSeek;
    rw->read = heldRead;
    rw->write = heldWrite;
    rw->close = heldClose;
    rw->hidden.unknown.data1 = new HeldStream{std::move(bytes)};
    return rw;
}

bool SdlFiles::read(const std::string& path, std::string& bytes, std::size_t limitBytes,
                    ReadProblem& problem) const {
    problem = {};
    // Checked first: a folder opens as a stream of an endless size that reads nothing.
    if (isFolder(path)) {
        problem.kind = ReadProblem::Kind::Folder;
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        problem.kind = ReadProblem::Kind::NoFile;
        return false;
    }
    // A size SDL cannot tell (a stream) reads as -1: the loop below then reads to the end.
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0 && static_cast<Uint64>(size) > limitBytes) {
        SDL_RWclose(rw);
        problem.kind = ReadProblem::Kind::TooLarge;
        problem.sizeBytes = static_cast<std::uintmax_t>(size);
        return false;
    }
    bytes.clear();
    if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
    char chunk[16384];
    for (;;) {
        const std::size_t got = SDL_RWread(rw, chunk, 1, sizeof chunk);
        if (got == 0) break;
        bytes.append(chunk, got);
        // A file that grew while it was read.
        if (bytes.size() > limitBytes) {
            problem.kind = ReadProblem::Kind::GrewTooLarge;
            break;
        }
    }
    // SDL_RWread gives 0 both at the end and on an error: a read of a known size that fell
    // short is the error.
    if (problem.kind == ReadProblem::Kind::None && size >= 0 && bytes.size() < static_cast<std::size_t>(size))
        problem.kind = ReadProblem::Kind::Unreadable;
    if (SDL_RWclose(rw) != 0 && problem.kind == ReadProblem::Kind::None)
        problem.kind = ReadProblem::Kind::Unreadable;
    return problem.kind == ReadProblem::Kind::None;
}

}  // namespace hr::device
