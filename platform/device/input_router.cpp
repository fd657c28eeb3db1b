#include "platform/device/input_router.h"

#include <SDL.h>

#include <string>

#include "platform/adsdk/network.h"
#include "platform/device/letterbox.h"
#include "platform/device/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace hr::device {

namespace {

std::string keyName(SDL_Keycode code) {
    switch (code) {
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back key
            return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_TAB:
            return "tab";
        default:
            break;
    }
    if (code >= SDLK_a && code <= SDLK_z) return std::string(1, static_cast<char>('a' + (code - SDLK_a)));
    return {};
}

// A controller's buttons as the keys they stand for: the d-pad as the arrows, A as Enter, B
// (and Back, and Start, which pauses) as Escape.
std::string controllerKeyName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        case SDL_CONTROLLER_BUTTON_A:
            return "return";
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START:
            return "escape";
        default:
            return {};
    }
}

// A stick or trigger holds its key past this share of its travel and lets it go below the
// lower one, so that a stick resting near the threshold does not flicker.
constexpr float kAxisPress = 0.5f;
constexpr float kAxisRelease = 0.3f;

}  // namespace

bool pauseActiveMission(Engine& engine) {
    // A stop panel (pause, fail, complete, parked) has already frozen play; a pause over it
    // would let `resume` start the game again under the panel.
    if (engine.timeScale() == 0.0) return false;
    Component* target = nullptr;
    const OpInfo* op = nullptr;
    engine.forEachObject([&](GameObject& o) {
        if (target != nullptr || !o.activeInScene()) return;
        for (const auto& c : o.components()) {
            const ClassInfo* info = Registry::global().classOf(*c);
            if (info == nullptr) continue;
            if (const OpInfo* pause = info->op("pause")) {
                target = c.get();
                op = pause;
                return;
            }
        }
    });
    if (target == nullptr) return false;
    engine.dispatch([&] { op->invoke(*target, 0); });
    return true;
}

void sendBack(Engine& engine) {
    InputEvent back;
    back.type = InputEvent::Type::KeyDown;
    back.key = "back";
    engine.input().queue(back);
    back.type = InputEvent::Type::KeyUp;
    engine.input().queue(back);
}

bool escapeOrBack(Engine& engine) {
    if (pauseActiveMission(engine)) return true;
    sendBack(engine);
    return false;
}

Vec2 InputRouter::toCanvas(Vec2 window) const {
    return windowToCanvas(window, geometry_.windowWidth, geometry_.windowHeight, geometry_.outputWidth,
                          geometry_.outputHeight);
}

void InputRouter::handle(const SDL_Event& e) {
    if (inputIgnored_) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            pointer(mouseHeld_ ? Phase::Down : Phase::Up, 0,
                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            pointer(Phase::Move, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 window{e.tfinger.x * static_cast<float>(geometry_.windowWidth),
                              e.tfinger.y * static_cast<float>(geometry_.windowHeight)};
            const std::int64_t id = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                int slot = 0;
                for (bool taken = true; taken; ++slot) {
                    taken = false;
                    for (const auto& [finger, p] : fingers_) taken = taken || p == slot;
                    if (!taken) break;
                }
                fingers_[id] = slot;
                pointer(Phase::Down, slot, window);
                return;
            }
            auto it = fingers_.find(id);
            if (it == fingers_.end()) return;
            const int slot = it->second;
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            pointer(e.type == SDL_FINGERUP ? Phase::Up : Phase::Move, slot, window);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.type == SDL_KEYDOWN,
                e.key.keysym.sym == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT) != 0
                    ? "backtab"
                    : keyName(e.key.keysym.sym),
                e.key.repeat != 0);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            key(e.type == SDL_CONTROLLERBUTTONDOWN, controllerKeyName(e.cbutton.button), false);
            return;
        case SDL_CONTROLLERAXISMOTION:
            axis(e.caxis.axis, static_cast<float>(e.caxis.value) / 32767.0f);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                away();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            away();
            return;
        default:
            return;
    }
}

void InputRouter::axis(std::uint8_t which, float value) {
    // The left stick steers; the right trigger accelerates, the left one brakes.
    auto hold = [this](const char* name, bool& held, float amount) {
        if (!held && amount >= kAxisPress) {
            held = true;
            key(true, name, false);
        } else if (held && amount < kAxisRelease) {
            held = false;
            key(false, name, false);
        }
    };
    switch (which) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            hold("left", stickLeft_, -value);
            hold("right", stickRight_, value);
            return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            hold("up", triggerRight_, value);
            return;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            hold("down", triggerLeft_, value);
            return;
        default:
            return;
    }
}

void InputRouter::away() {
    if (!pauseWhenAway_) return;
    if (pauseActiveMission(engine_) && pauseObserver_) pauseObserver_();
}

bool InputRouter::adTakes(Phase phase, int pointerId, Vec2 canvas) {
    const std::optional<adsdk::FullScreenOnScreen> full = ads_ != nullptr ? ads_->fullScreen() : std::nullopt;
    if (!full) {
        closeArmed_ = false;
        return false;
    }
    const Rect close = fullScreenAdCloseButton();
    if (pointerId == 0 && phase == Phase::Down) closeArmed_ = full->canClose && close.contains(canvas);
    if (pointerId == 0 && phase == Phase::Up) {
        const bool tap = closeArmed_ && full->canClose && close.contains(canvas);
        closeArmed_ = false;
        if (tap) ads_->closeFullScreen();
    }
    if (phase == Phase::Up && heldByGame_.erase(pointerId) > 0) {
        InputEvent up;
        up.type = InputEvent::Type::PointerUp;
        up.pointer = pointerId;
        up.position = {-1.0f, -1.0f};
        engine_.input().queue(up);
    }
    return true;
}

void InputRouter::pointer(Phase phase, int pointerId, Vec2 window) {
    const Vec2 canvas = toCanvas(window);
    if (adTakes(phase, pointerId, canvas)) return;
    InputEvent event;
    event.pointer = pointerId;
    event.position = canvas;
    switch (phase) {
        case Phase::Down:
            event.type = InputEvent::Type::PointerDown;
            heldByGame_.insert(pointerId);
            break;
        case Phase::Move:
            event.type = InputEvent::Type::PointerMove;
            break;
        case Phase::Up:
            event.type = InputEvent::Type::PointerUp;
            heldByGame_.erase(pointerId);
            break;
    }
    engine_.input().queue(event);
}

void InputRouter::key(bool down, const std::string& name, bool repeat) {
    if (name.empty()) return;
    // A repeat of a key the game already holds is dropped. A repeat of one it does not hold
    // is a key held down while its press was lost (dropped under a full-screen ad, or a key
    // release the window system sent in the middle of a long hold): it is pressed again, or
    // the key would stay dead until it is let go and pressed anew.
    if (down && repeat && keysDown_.contains(name)) return;
    if (ads_ != nullptr && ads_->fullScreen() && down) return;
    if (down)
        keysDown_.insert(name);
    else
        keysDown_.erase(name);
    InputEvent event;
    event.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    event.key = name;
    engine_.input().queue(event);
    if (down && !repeat && name == "escape") {
        const bool paused = pauseActiveMission(engine_);
        if (pauseObserver_) pauseObserver_();
        // Where Escape pauses nothing it is "back": the screen's back button takes it.
        if (!paused) sendBack(engine_);
    }
}

}  // namespace hr::device
