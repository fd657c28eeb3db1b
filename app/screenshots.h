#pragma once
// --screenshot DIR: PNG frames of what the player would see, drawn by the device renderer on
// an off-screen 1280x720 target (the same drawing as the window, no display needed). Frames
// are numbered in the order taken and named after the scene: 0001-MainMenu.png. A script's
// `shot NAME` writes DIR/NAME.png.

#include <filesystem>
#include <memory>
#include <string>

namespace hr {
class Engine;
namespace device {
class Offscreen;
}
}  // namespace hr

namespace hr::app {

class Screenshots {
  public:
    /// Creates `dir` if needed. Check ok().
    Screenshots(const Engine& engine, std::filesystem::path dir);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    bool ok() const { return ok_; }
    const std::filesystem::path& dir() const { return dir_; }

    /// Writes the next numbered frame; returns its path (empty on failure).
    std::filesystem::path numbered();
    /// Writes DIR/NAME.png; returns its path (empty on failure).
    std::filesystem::path named(const std::string& name);

    /// The screenshots of this run, if --screenshot was given (for the script command).
    static Screenshots* active();

  private:
    bool write(const std::filesystem::path& file);

    const Engine& engine_;
    std::filesystem::path dir_;
    std::unique_ptr<device::Offscreen> target_;
    int count_ = 0;
    bool ok_ = false;
};

}  // namespace hr::app
