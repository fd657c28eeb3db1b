/*
 * Turns pointer and key events into button clicks, and registers the image, text and button
 * classes with their scene fields. A button lists itself in awake and leaves the list in onDestroy
 * or its destructor; the back key, the focus order and lookups by binding work from that list. A
 * tap is resolved by hitTest's walk of the active objects, which buttonAt narrows to an
 * interactable button. The back key and the focus ask buttonAt about a button's centre, so they
 * agree with taps on what is covered. onInput hands each click to the engine's dispatch, and
 * Button::click then runs the bindings.
 */
#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"

namespace hr {

void Text::setText(std::string text) {
    // Traced before the move below, which leaves `text` without a dependable value.
    if (engine().trace().enabled())
        engine().trace().record("text", {{"object", gameObject().path()}, {"text", text}});
    text_ = std::move(text);
}

std::string Text::validate() const {
    if (align != "left" && align != "center" && align != "right")
        return "unknown align \"" + align + "\" (known: left, center, right)";
    if (size <= 0) return "a text needs a size above 0";
    return {};
}

void Button::setInteractable(bool value) {
    if (engine().trace().enabled())
        engine().trace().record("interactable", {{"object", gameObject().path()}, {"value", value}});
    interactable_ = value;
}

Button::~Button() {
    // The module keeps raw pointers, so a button destroyed while still listed must be taken out
    // here. onDestroy clears listed_, so this does nothing when it has already run.
    if (listed_) onDestroy();
}

void Button::awake() {
    auto* ui = engine().findModule<UiModule>();
    // With no UiModule the button stays unlisted, and buttonsBoundTo walks the tree instead. The
    // listed_ test keeps a second awake from entering the button twice.
    if (ui == nullptr || listed_) return;
    ui->add(*this);
    listed_ = true;
}

void Button::onDestroy() {
    if (auto* ui = engine().findModule<UiModule>()) ui->forget(*this);
    listed_ = false;
}

// Does not look at interactable_ itself: onInput chooses its targets through lookups that do.
void Button::click() {
    ++clicks_;
    if (engine().trace().enabled()) engine().trace().record("click", {{"object", gameObject().path()}});
    // A binding that loads a scene ends the tap: the load is its last step, and nothing of
    // the old scene runs after it.
    const std::uint64_t generation = engine().sceneGeneration();
    // The engine and the bindings are held in locals because a binding may destroy this button or
    // change onClick_ while the loop runs.
    Engine& e = engine();
    const std::vector<Binding> bindings = onClick_;
    for (const Binding& b : bindings) {
        // Tested before each binding, the first included: if the second of three asks for a load,
        // the third is not run, and a click that comes while a load is pending runs none.
        if (e.sceneGeneration() != generation || e.loadPending()) break;
        b.invoke();
    }
}

bool UiModule::onScreen(const GameObject& object) {
    return object.activeInScene() && object.getComponent<RectTransform>() != nullptr;
}

std::vector<Button*> UiModule::buttonsBoundTo(Engine& engine, const std::string& className,
                                              const std::string& op, const std::optional<int>& argument) {
    auto bound = [&](const Button& b) {
        // One button per object: the first on it.
        if (!b.interactable() || !onScreen(b.gameObject()) || b.gameObject().getComponent<Button>() != &b)
            return false;
        // One matching binding is enough. When an argument of 2 is asked for, a binding with
        // argument 1 is passed over; when none is asked for, the argument is not compared.
        for (const Binding& binding : b.onClick())
            if (binding.action == Binding::Action::Operation &&
                (className.empty() || binding.className == className) && binding.op != nullptr &&
                binding.op->name == op && (!argument || binding.argument == argument))
                return true;
        return false;
    };
    std::vector<Button*> found;
    if (auto* ui = engine.findModule<UiModule>()) {
        for (Button* b : ui->buttons_)
            if (bound(*b)) found.push_back(b);
        // Listed as they were set up; the answer is in scene order (the last drawn on top).
        std::stable_sort(found.begin(), found.end(), [&](const Button* a, const Button* b) {
            return engine.comesBefore(a->gameObject(), b->gameObject());
        });
        return found;
    }
    // Without the module's list the active objects are walked, and the buttons come out in the
    // order of that walk, so no sort follows.
    engine.forEachActiveObject([&](GameObject& o) {
        auto* b = o.getComponent<Button>();
        if (b != nullptr && bound(*b)) found.push_back(b);
    });
    return found;
}

// Each match replaces the one before, so the last in the walk wins. An object without a rect lets
// the point through, as does an image with raycastTarget off and no button. A button that is not
// interactable still catches the point and so covers what lies beneath it.
GameObject* UiModule::hitTest(Vec2 point) const {
    GameObject* top = nullptr;
    engine_.forEachActiveObject([&](GameObject& o) {
        auto* rect = o.getComponent<RectTransform>();
        if (rect == nullptr) return;
        auto* image = o.getComponent<Image>();
        const bool catches =
            o.getComponent<Button>() != nullptr || (image != nullptr && image->raycastTarget);
        if (catches && rect->canvasRect().contains(point)) top = &o;
    });
    return top;
}

Button* UiModule::buttonAt(Vec2 point) const {
    // Only the top-most element counts: if it is a plain image or a disabled button the answer is
    // null, and nothing beneath it is tried.
    GameObject* top = hitTest(point);
    if (top == nullptr) return nullptr;
    auto* button = top->getComponent<Button>();
    return button != nullptr && button->interactable() ? button : nullptr;
}

Button* UiModule::backButton() const {
    Button* top = nullptr;
    for (Button* b : buttons_) {
        const GameObject& o = b->gameObject();
        // onScreen also makes sure that there is a rect, which is why the next step uses it
        // without a null check.
        if (o.tag() != kBackTag || !b->interactable() || !onScreen(o) || o.getComponent<Button>() != b)
            continue;
        // A panel drawn over it without a back button of its own keeps it out of reach.
        if (buttonAt(o.getComponent<RectTransform>()->canvasRect().centre()) != b) continue;
        // buttons_ is in the order of setup, not of drawing, so the scene order has to be compared
        // here.
        if (top == nullptr || engine_.comesBefore(top->gameObject(), o)) top = b;
    }
    return top;
}

// Knows a mission by its registered operations: some active object must have a component whose
// class has an operation named "pause". Registering that name on another class would also stop the
// arrow keys from moving the focus while that component is active and time runs.
bool UiModule::missionRunning() const {
    if (engine_.timeScale() == 0.0) return false;
    bool found = false;
    engine_.forEachActiveObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            const ClassInfo* info = Registry::global().classOf(*c);
            found = found || (info != nullptr && info->op("pause") != nullptr);
        }
    });
    return found;
}

std::vector<Button*> UiModule::focusOrder() const {
    struct Entry {
        Button* button;
        int row;
        float x;
    };
    std::vector<Entry> entries;
    for (Button* b : buttons_) {
        const GameObject& o = b->gameObject();
        if (!b->interactable() || !onScreen(o) || o.getComponent<Button>() != b) continue;
        const Vec2 centre = o.getComponent<RectTransform>()->canvasRect().centre();
        // Only what a tap could reach: a panel over a button keeps the focus off it.
        if (buttonAt(centre) != b) continue;
        constexpr float kRowPixels = 40.0f;  // centres this close in height read as one row
        // The row is the centre's height divided into bands of 40 pixels: heights 85 and 115 both
        // give row 2, and 125 gives row 3. Whole row numbers also keep the sort's comparison
        // consistent, which a test of "less than 40 apart" would not.
        entries.push_back({b, static_cast<int>(centre.y / kRowPixels), centre.x});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.row != b.row ? a.row < b.row : a.x < b.x;
    });
    std::vector<Button*> order;
    for (const Entry& e : entries) order.push_back(e.button);
    return order;
}

void UiModule::moveFocus(int step) {
    const std::vector<Button*> order = focusOrder();
    if (order.empty()) {
        focused_ = nullptr;
        return;
    }
    const auto at = std::find(order.begin(), order.end(), focused_);
    // Nothing has the focus, or its button can no longer be reached: a forward step enters at the
    // first button and a backward step at the last.
    if (at == order.end()) {
        focused_ = step > 0 ? order.front() : order.back();
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    // Adding n before the second remainder keeps the index from going negative: with 3 buttons, a
    // step of -1 from index 0 gives (-1 + 3) % 3 = 2, the last.
    focused_ = order[static_cast<std::size_t>((((at - order.begin()) + step) % n + n) % n)];
}

// Checks focused_ against a fresh order at each call but leaves it set, so a button covered by a
// panel has the focus again once the panel goes, unless the focus was moved or dropped meanwhile.
Button* UiModule::focused() const {
    if (focused_ == nullptr) return nullptr;
    const std::vector<Button*> order = focusOrder();
    return std::find(order.begin(), order.end(), focused_) != order.end() ? focused_ : nullptr;
}

void UiModule::onInput(const InputEvent& event) {
    if (event.type == InputEvent::Type::KeyDown) {
        const std::string& key = event.key;
        if (key == "back") {
            if (Button* back = backButton()) engine_.dispatch([back] { back->click(); });
        } else if (key == "tab" || key == "backtab") {
            moveFocus(key == "tab" ? 1 : -1);
        } else if ((key == "up" || key == "down" || key == "left" || key == "right") && !missionRunning()) {
            // While a mission runs the arrows drive the truck.
            moveFocus(key == "down" || key == "right" ? 1 : -1);
        } else if (key == "return") {
            if (Button* target = focused()) engine_.dispatch([target] { target->click(); });
        }
        return;
    }
    // Only pointer 0 taps; further fingers neither press buttons nor drop the focus.
    if (event.pointer != 0) return;
    if (event.type == InputEvent::Type::PointerDown) focused_ = nullptr;  // the pointer takes over
    if (event.type == InputEvent::Type::PointerDown) {
        // A second down without an up between them must not leave the earlier button looking
        // pressed.
        if (pressed_ != nullptr) pressed_->setPressed(false);
        pressed_ = buttonAt(event.position);
        if (pressed_ != nullptr) pressed_->setPressed(true);
    } else if (event.type == InputEvent::Type::PointerUp) {
        Button* down = pressed_;
        pressed_ = nullptr;
        if (down == nullptr) return;
        // Released before the test below, so that a tap that ends elsewhere also lets the button
        // up.
        down->setPressed(false);
        // The button is looked up again at the release: if it was covered or disabled during the
        // press, or the pointer slid off it, there is no click.
        if (buttonAt(event.position) != down) return;
        engine_.dispatch([down] { down->click(); });
    }
}

HR_REGISTER_COMPONENT(Image) {
    registry.add<Image>("Image")
        .field("color", &Image::color)
        .field("radius", &Image::radius)
        .field("outline", &Image::outline)
        .field("outlineWidth", &Image::outlineWidth)
        .field("icon", &Image::icon)
        .field("iconColor", &Image::iconColor)
        .field("raycastTarget", &Image::raycastTarget);
}

HR_REGISTER_COMPONENT(Text) {
    // The scene's "text" is bound to text_ itself, so a text read from a scene does not pass
    // through setText and is not traced by it.
    registry.add<Text>("Text")
        .field("text", &Text::text_)
        .field("size", &Text::size)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("bold", &Text::bold);
}

HR_REGISTER_COMPONENT(Button) {
    registry.add<Button>("Button")
        .field("interactable", &Button::interactable_)
        .field("onClick", &Button::onClick_);
}

}  // namespace hr
