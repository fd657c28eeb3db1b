#pragma once
// Routes taps to buttons. A tap is a pointer that goes down and comes up on the same
// button; it goes to the top-most element under the pointer (later in scene order is on
// top). Images that catch taps stop them; a button that is not interactable ignores them.
//
// The key "back" (Escape where it pauses nothing, a phone's back key, a controller's B) clicks
// the screen's back button: the top-most on-screen, interactable button tagged "Back" that a
// tap on its centre would reach. Each screen names its back button in its scene file: the
// back arrow, a dialog's "no", a panel's "done" or "resume", the main menu's "exit".
//
// Keyboard and controller focus: Tab and Shift+Tab ("tab", "backtab"), and the arrow keys
// where no mission is running (there they drive), move the focus through the on-screen,
// interactable, reachable buttons in reading order (rows top to bottom, each left to right);
// Enter ("return") clicks the focused button. A pointer going down drops the focus.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"

namespace hr {

class Button;

class UiModule final : public EngineModule {
  public:
    explicit UiModule(Engine& engine) : engine_(engine) {}

    void onInput(const InputEvent& event) override;
    void onSceneUnloading(Scene&) override {
        pressed_ = nullptr;
        focused_ = nullptr;
    }

    /// The top-most element under `point` that catches taps, or nullptr.
    GameObject* hitTest(Vec2 point) const;
    /// The button a tap at `point` would reach, or nullptr.
    Button* buttonAt(Vec2 point) const;
    /// The tag of the objects whose button the key "back" clicks.
    static constexpr const char* kBackTag = "Back";
    /// The button the key "back" clicks now, or nullptr.
    Button* backButton() const;
    /// The button with the keyboard focus, while it can still take it (on screen,
    /// interactable, reachable); nullptr when none has it.
    Button* focused() const;
    /// The buttons the focus moves through, in reading order.
    std::vector<Button*> focusOrder() const;
    /// Lists a button that was set up, so that lookups by binding need no walk of the tree.
    void add(Button& button) { buttons_.push_back(&button); }
    /// Forgets a button that is going away (a pointer may still be held on it).
    void forget(const Button& button) {
        if (pressed_ == &button) pressed_ = nullptr;
        if (focused_ == &button) focused_ = nullptr;
        std::erase(buttons_, &button);
    }
    /// True when `object` is shown and has a rect (what the player can see and tap).
    static bool onScreen(const GameObject& object);
    /// The interactable buttons on screen bound to the operation CLASS.OP (any class when
    /// `className` is empty; with `argument` when one is given), in scene order: the last is
    /// drawn on top.
    static std::vector<Button*> buttonsBoundTo(Engine& engine, const std::string& className,
                                               const std::string& op,
                                               const std::optional<int>& argument = std::nullopt);

  private:
    /// A mission's controller is active and play is not frozen (its arrows drive).
    bool missionRunning() const;
    void moveFocus(int step);

    Engine& engine_;
    Button* pressed_ = nullptr;
    Button* focused_ = nullptr;
    std::vector<Button*> buttons_;  ///< every button set up and not yet gone, shown or not
};

}  // namespace hr
