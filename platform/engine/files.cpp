/*
 * Reads whole files into memory under a byte limit, through one process-wide source that can be
 * swapped. A read by readDataFile goes to whatever gSource points at, which is kPlainFiles until a
 * FileSourceScope puts another there. The scope keeps the pointer it displaced and stores it back
 * at its end, so nested scopes unwind like a stack. Failures travel as a ReadProblem, which
 * describe turns into words.
 */
#include "platform/engine/files.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace hr {

namespace {

const PlainFiles kPlainFiles;
// Installed and restored on the main thread at start-up and shut-down; read by loads on any
// thread in between.
std::atomic<const FileSource*> gSource{&kPlainFiles};

// Writes both fields, so a problem reused from an earlier read keeps no old size.
bool fail(ReadProblem& problem, ReadProblem::Kind kind, std::uintmax_t sizeBytes = 0) {
    problem.kind = kind;
    problem.sizeBytes = sizeBytes;
    return false;
}

}  // namespace

std::string describe(const ReadProblem& problem, std::size_t limitBytes, std::string_view holder) {
    switch (problem.kind) {
        case ReadProblem::Kind::None:
            return {};
        case ReadProblem::Kind::NoFile:
            return "no such file";
        case ReadProblem::Kind::Folder:
            return "a folder, not a file";
        case ReadProblem::Kind::Unreadable:
            return "cannot read the file";
        case ReadProblem::Kind::TooLarge:
            return "the file is " + std::to_string(problem.sizeBytes) + " bytes, more than the " +
                   std::to_string(limitBytes) + " " + std::string(holder) + " may hold";
        case ReadProblem::Kind::GrewTooLarge:
            return "the file grows past the " + std::to_string(limitBytes) + " bytes " + std::string(holder) +
                   " may hold while it is read";
    }
    return "cannot read the file";
}

// The error_code overload makes a missing or unreachable path read as false instead of throwing.
bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool PlainFiles::read(const std::string& path, std::string& bytes, std::size_t limitBytes,
                      ReadProblem& problem) const {
    if (isFolder(path)) return fail(problem, ReadProblem::Kind::Folder);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return fail(problem, ReadProblem::Kind::NoFile);
    const std::streamoff size = in.tellg();
    if (size < 0) return fail(problem, ReadProblem::Kind::Unreadable);
    // Tested before the buffer is sized, so an oversized file costs no allocation; a file of
    // exactly `limitBytes` passes.
    if (static_cast<std::uintmax_t>(size) > limitBytes)
        return fail(problem, ReadProblem::Kind::TooLarge, static_cast<std::uintmax_t>(size));
    in.seekg(0);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    // A file that changed size while it was read: take what it holds by the end.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    char more[4096];
    // The last block is usually short: read() then fails but gcount() still counts its bytes. With
    // 5000 bytes left, the passes take 4096 and 904, and the third gets 0 and ends the loop.
    while (in.read(more, sizeof more) || in.gcount() > 0) {
        bytes.append(more, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limitBytes) return fail(problem, ReadProblem::Kind::GrewTooLarge);
    }
    // The loop ends on a failed read either way, so only the end-of-file flag without the bad flag
    // marks a complete read.
    if (!in.eof() || in.bad()) return fail(problem, ReadProblem::Kind::Unreadable);
    problem = {};
    return true;
}

const FileSource& fileSource() {
    return *gSource.load();
}

bool readDataFile(const std::string& path, std::string& bytes, std::size_t limitBytes, ReadProblem& problem) {
    return fileSource().read(path, bytes, limitBytes, problem);
}

FileSourceScope::FileSourceScope(const FileSource& source) : previous_(gSource.exchange(&source)) {}

FileSourceScope::~FileSourceScope() {
    gSource.store(previous_);
}

}  // namespace hr
