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

}  // namespace

std::string tooLargeProblem(std::size_t sizeBytes, std::size_t limitBytes) {
    return "the file holds " + std::to_string(sizeBytes) + " bytes, more than the " +
           std::to_string(limitBytes) + " it may hold";
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool PlainFiles::read(const std::string& path, std::string& bytes, std::size_t limitBytes,
                      std::string& problem) const {
    // A folder opens as a stream of an endless size that reads nothing.
    if (isFolder(path)) {
        problem = "a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        problem = "no such file";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        problem = "cannot read the file";
        return false;
    }
    if (static_cast<std::uintmax_t>(size) > limitBytes) {
        problem = tooLargeProblem(static_cast<std::size_t>(size), limitBytes);
        return false;
    }
    in.seekg(0);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    // A file that changed size while it was read: take what it holds by the end.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    char more[4096];
    while (in.read(more, sizeof more) || in.gcount() > 0) {
        bytes.append(more, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limitBytes) {
            problem = tooLargeProblem(bytes.size(), limitBytes);
            return false;
        }
    }
    if (!in.eof() || in.bad()) {
        problem = "cannot read the file";
        return false;
    }
    return true;
}

const FileSource& fileSource() {
    return *gSource.load();
}

bool readDataFile(const std::string& path, std::string& bytes, std::size_t limitBytes, std::string& problem) {
    return fileSource().read(path, bytes, limitBytes, problem);
}

FileSourceScope::FileSourceScope(const FileSource& source) : previous_(gSource.exchange(&source)) {}

FileSourceScope::~FileSourceScope() {
    gSource.store(previous_);
}

}  // namespace hr
