/*
 * Turns a wish for steering and throttle into touches on the driving controls shown, or into a
 * tilt of the device. apply finds the wanted control's place through controlCentre and passes it
 * to hold, which compares it with the touch already down and queues the event that leads from one
 * to the other. Steering and pedal have a pointer each, so one can change while the other stays
 * down. What a walk over the active objects finds is cached until looks_ reports a change.
 */
#include "app/autoplay_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/control_selector.h"
#include "platform/vehicle/driving_controls.h"

namespace hr::app {

namespace {

constexpr int kSteerPointer = 1;
constexpr int kPedalPointer = 2;
// The mission's buttons that choose the schemes, by scheme.
constexpr const char* kSchemeOps[] = {"buttons", "Tilt", "steering"};

}  // namespace

// The caches hold bare pointers, so all three are dropped at the same check; one kept over a
// change could name an object that is gone.
void ControlActuator::forgetOnChange() {
    if (looks_.stillValid()) return;
    controlsShown_.reset();
    wheel_.reset();
    controls_.clear();
}

// An empty list of holders is cached too, so a missing control costs one walk and not one a frame.
// The result is then empty, which makes hold lift the touch.
std::optional<Vec2> ControlActuator::controlCentre(Kind kind, const std::string& action) {
    forgetOnChange();
    auto [it, fresh] = controls_.try_emplace({kind, action});
    std::vector<GameObject*>& holders = it->second;
    if (fresh) {
        engine_.forEachActiveObject([&](GameObject& o) {
            for (const auto& c : o.components()) {
                const bool matches = [&] {
                    switch (kind) {
                        case Kind::Pedal: {
                            auto* pedal = dynamic_cast<Pedal*>(c.get());
                            return pedal != nullptr && pedal->action == action;
                        }
                        case Kind::Button: {
                            auto* button = dynamic_cast<DriveButton*>(c.get());
                            // apply asks for both kinds by the same action names, so a Pedal must
                            // not pass for a plain button.
                            return button != nullptr && button->action == action &&
                                   dynamic_cast<Pedal*>(c.get()) == nullptr;
                        }
                        case Kind::Wheel:
                            return dynamic_cast<SteeringWheel*>(c.get()) != nullptr;
                    }
                    return false;
                }();
                if (matches) holders.push_back(&o);
            }
        });
    }
    // The controls slide in and out: their places are read afresh.
    std::optional<Vec2> at;
    for (GameObject* o : holders)
        if (auto* rect = o->getComponent<RectTransform>()) at = rect->canvasRect().centre();
    return at;
}

// Equal places queue nothing, two empty ones included. From accelerate straight to brake the pedal
// pointer moves across, with no lift between.
void ControlActuator::hold(int pointer, std::optional<Vec2>& held, std::optional<Vec2> where) {
    if (where == held) return;
    if (held && !where) {
        engine_.input().queue({InputEvent::Type::PointerUp, *held, pointer, {}});
    } else if (!held && where) {
        engine_.input().queue({InputEvent::Type::PointerDown, *where, pointer, {}});
    } else {
        engine_.input().queue({InputEvent::Type::PointerMove, *where, pointer, {}});
    }
    held = where;
}

void ControlActuator::release() {
    hold(kSteerPointer, steerTouch_, std::nullopt);
    hold(kPedalPointer, pedalTouch_, std::nullopt);
    engine_.input().setTilt(0.0f);
}

void ControlActuator::apply(float steer, float throttle) {
    const char* pedal = throttle > 0.0f ? "accelerate" : throttle < 0.0f ? "brake" : nullptr;
    std::optional<Vec2> pedalAt;
    if (pedal != nullptr) pedalAt = controlCentre(scheme_ == 0 ? Kind::Button : Kind::Pedal, pedal);
    hold(kPedalPointer, pedalTouch_, pedalAt);

    if (scheme_ == 0) {
        const char* side = steer < -0.2f ? "left" : steer > 0.2f ? "right" : nullptr;
        hold(kSteerPointer, steerTouch_, side != nullptr ? controlCentre(Kind::Button, side) : std::nullopt);
    } else if (scheme_ == 1) {
        // In the pointer case below, a tilt of -1, 0 and 1 lands at 2.5, 50 and 97.5 percent of
        // the canvas width.
        const float tilt = std::clamp(steer, -1.0f, 1.0f);
        if (engine_.input().hasAccelerometer()) {
            engine_.input().setTilt(tilt);
        } else {
            // Without a sensor a pointer held away from the controls tilts by its place
            // across the screen, as a player on a desktop would.
            hold(kSteerPointer, steerTouch_, Vec2{kCanvasWidth * 0.5f * (1.0f + 0.95f * tilt), 250.0f});
        }
    } else {
        // Grip the wheel at its rim and turn it round to the wanted angle.
        std::optional<Vec2> centre = controlCentre(Kind::Wheel, "");
        forgetOnChange();
        // An empty wheel_ means not looked for yet; a null pointer inside it means looked for and
        // not found.
        if (!wheel_) {
            SteeringWheel* first = nullptr;
            engine_.forEachActiveObject([&](GameObject& o) {
                if (first == nullptr) first = o.getComponent<SteeringWheel>();
            });
            wheel_ = first;
        }
        SteeringWheel* wheel = *wheel_;
        if (!centre || wheel == nullptr) return hold(kSteerPointer, steerTouch_, std::nullopt);
        const float radius = 80.0f;
        const float want = std::clamp(steer, -1.0f, 1.0f) * wheel->maxAngle;
        const float now = wheel->angle();
        // The first touch lands at the wheel's present angle and asks for no turn; turning starts
        // with the next call.
        if (!steerTouch_) {
            const float a = now * kDegToRad;
            hold(kSteerPointer, steerTouch_,
                 Vec2{centre->x + radius * std::sin(a), centre->y - radius * std::cos(a)});
            return;
        }
        // With the wheel at 10 degrees and 90 wanted, this call moves the grip to 50.
        const float step = std::clamp(want - now, -40.0f, 40.0f);
        const float a = (now + step) * kDegToRad;
        hold(kSteerPointer, steerTouch_,
             Vec2{centre->x + radius * std::sin(a), centre->y - radius * std::cos(a)});
    }
}

bool ControlActuator::controlsOnScreen() {
    forgetOnChange();
    if (controlsShown_) return *controlsShown_;
    bool any = false;
    engine_.forEachActiveObject([&](GameObject& o) {
        if (!any && (o.getComponent<DriveButton>() != nullptr || o.getComponent<SteeringWheel>() != nullptr))
            any = true;
    });
    controlsShown_ = any;
    return any;
}

// scheme_ indexes kSchemeOps, so it must be 0 to 2. The button is not tapped when the scheme is
// already the chosen one.
bool ControlActuator::chooseScheme() {
    return ControlSelector::scheme() != scheme_ && screen_.tap(kSchemeOps[scheme_]);
}

}  // namespace hr::app
