#pragma once
// --screenshot DIR: PNG frames of what the player would see, drawn by the device renderer on
// an off-screen 1280x720 target (the same drawing as the window, no display needed). Frames
// are numbered in the order taken and named after the scene: 0001-MainMenu.png. A script's
// `shot NAME` writes DIR/NAME.png. The screenshots belong to their engine (a module of it), so
// that whoever takes one finds them through the engine it draws.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace hr::device {
class Offscreen;
}  // namespace hr::device

namespace hr::app {

class Screenshots final : public EngineModule {
  public:
    /// Writes nothing until opened.
    explicit Screenshots(Engine& engine);
    ~Screenshots() override;
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    /// The screenshots of `engine` when it takes them (opened, not closed), else nullptr.
    static Screenshots* of(Engine& engine);

    /// Writes into `dir` from now on, made if needed. False, with a log line, when the folder
    /// or the off-screen target cannot be made.
    bool open(std::filesystem::path dir);
    /// Lets the off-screen target go (while the device that made it is still up); nothing is
    /// written afterwards.
    void close();

    bool ok() const { return target_ != nullptr; }
    const std::filesystem::path& dir() const { return dir_; }

    /// Writes the next numbered frame; returns its path (empty on failure).
    std::filesystem::path numbered();
    /// Writes DIR/NAME.png; returns its path (empty on failure).
    std::filesystem::path named(const std::string& name);

  private:
    bool write(const std::filesystem::path& file);

    Engine& engine_;
    std::filesystem::path dir_;
    std::unique_ptr<device::Offscreen> target_;
    int count_ = 0;
};

}  // namespace hr::app
