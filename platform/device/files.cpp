#include "platform/device/files.h"

#include <SDL.h>

namespace hr::device {

SDL_RWops* openData(const std::string& path) {
    return SDL_RWFromFile(path.c_str(), "rb");
}

bool SdlFiles::read(const std::string& path, std::string& bytes, std::size_t limitBytes,
                    ReadProblem& problem) const {
    problem = {};
    // Checked first: a folder opens as a stream of an endless size that reads nothing.
    if (isFolder(path)) {
        problem.kind = ReadProblem::Kind::Folder;
        return false;
    }
    SDL_RWops* rw = openData(path);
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
