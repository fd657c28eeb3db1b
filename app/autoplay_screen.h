#pragma once
// What the autoplay bot sees and taps: the buttons on screen, the first shown component of a
// class, the truck. Every room of the bot looks through it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/math.h"

namespace hr {
class Button;
class Component;
class Engine;
class GameObject;
}  // namespace hr

namespace hr::app {

/// Answers that hold while the engine's tree stays as it was (no object added, removed, shown,
/// hidden or retagged, no component attached): the bot looks again only after a change, as
/// the screen's own per-frame work does. Without them the bot is 2.2 times as slow: three runs
/// of each of the five modes took 12.0 s against 5.4 s with them (asan build).
class TreeLooks {
  public:
    explicit TreeLooks(const Engine& engine) : engine_(engine) {}
    /// False, once, after each change of the tree: the caller forgets what it kept.
    bool stillValid();

  private:
    const Engine& engine_;
    std::uint64_t revision_ = 0;
};

class BotScreen {
  public:
    /// Frames between two taps, as a person would.
    static constexpr int kTapPauseFrames = 12;

    explicit BotScreen(Engine& engine) : engine_(engine), looks_(engine) {}

    Engine& engine() const { return engine_; }

    /// The last (top-most) interactable button on screen bound to OP of any class.
    Button* button(const std::string& op, std::optional<int> argument = std::nullopt) const;
    /// Taps the centre of `b` and pauses before the next tap; false for none.
    bool tap(Button* b);
    /// Taps `button(op, argument)`.
    bool tap(const std::string& op, std::optional<int> argument = std::nullopt) {
        return tap(button(op, argument));
    }
    /// Frames left of the pause after a tap.
    int tapPause = 0;

    /// The first shown component of class `className`.
    Component* active(const char* className);
    /// The truck: the active object tagged as the player's.
    GameObject* truck() const;

  private:
    Engine& engine_;
    TreeLooks looks_;
    std::map<std::string, Component*, std::less<>> active_;
};

}  // namespace hr::app
