/*
 * Gathers the on-screen driving controls, the keys and the tilt into one ControlsState. Drive
 * buttons and wheels join DrivingControls in awake and leave it in onDestroy. The wheels follow
 * the touches once a frame, in the first fixedStep or, in a frame without one, in lateUpdate.
 * state() then adds up the held keys, the buttons under a finger, a finger on no control and the
 * wheels' steering. What the touches cover is kept and reused until the frame, the engine's tree
 * or a touch changes.
 */
#include "platform/vehicle/driving_controls.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/ui/rect_transform.h"

namespace hr {

namespace {

const RectTransform* rectOf(const Component& c) {
    return c.gameObject().getComponent<RectTransform>();
}

bool touchedAt(const Input& input, const Rect& r) {
    for (const Input::Touch& t : input.touches())
        if (r.contains(t.position)) return true;
    return false;
}

/// Screen angle of `p` about `centre`: 0 straight up, clockwise positive (canvas y is down).
float screenAngle(Vec2 centre, Vec2 p) {
    // The arguments are x first and y negated, to measure from straight up: a point 10 pixels
    // right of the centre gives atan2(10, 0) = 90, and one 10 pixels below gives atan2(0, -10) =
    // 180.
    return std::atan2(p.x - centre.x, centre.y - p.y) * kRadToDeg;
}

}  // namespace

// ---------------------------------------------------------------- DriveButton

bool DriveButton::pressed() const {
    const RectTransform* rect = rectOf(*this);
    // A hidden button is not pressed, even with a finger where it would be.
    if (rect == nullptr || !gameObject().activeInScene()) return false;
    return touchedAt(engine().input(), rect->canvasRect());
}

void DriveButton::awake() {
    engine().module<DrivingControls>().add(*this);
}

void DriveButton::onDestroy() {
    if (auto* controls = engine().findModule<DrivingControls>()) controls->remove(*this);
}

std::string DriveButton::validate() const {
    if (action != "left" && action != "right" && action != "accelerate" && action != "brake")
        return "action must be left, right, accelerate or brake, not \"" + action + "\"";
    if (rectOf(*this) == nullptr) return "a drive button needs a rect";
    return {};
}

std::string Pedal::validate() const {
    if (action != "accelerate" && action != "brake")
        return "a pedal's action is accelerate or brake, not \"" + action + "\"";
    // The pedal's narrower choice is tested first; the base check then accepts either action and
    // adds the need for a rect.
    return DriveButton::validate();
}

// ---------------------------------------------------------------- SteeringWheel

void SteeringWheel::awake() {
    engine().module<DrivingControls>().add(*this);
}

void SteeringWheel::onDestroy() {
    if (auto* controls = engine().findModule<DrivingControls>()) controls->remove(*this);
}

// track skips a hidden wheel, so without this reset the wheel would come back with the angle and
// the finger it had when it was hidden.
void SteeringWheel::onActiveInSceneChanged(bool active) {
    if (active) return;
    grip_ = -1;
    angle_ = 0.0f;
}

std::string SteeringWheel::validate() const {
    // Written as a negated comparison so that a NaN is refused too; the same holds for
    // returnSpeed.
    if (!(maxAngle > 0.0f)) return "maxAngle must be above 0";
    if (!(returnSpeed >= 0.0f)) return "returnSpeed cannot be negative";
    if (rectOf(*this) == nullptr) return "a steering wheel needs a rect";
    return {};
}

// Follows one finger by its id. A finger must be inside the rect to take hold, but once it has, it
// may slide outside and still turn the wheel, because only the id is looked up.
void SteeringWheel::track(const Input& input, double realSeconds) {
    const RectTransform* rect = rectOf(*this);
    if (rect == nullptr || !gameObject().activeInScene()) return;
    const Rect r = rect->canvasRect();
    const Vec2 centre = r.centre();
    const Input::Touch* held = nullptr;
    for (const Input::Touch& t : input.touches())
        if (t.id == grip_) held = &t;
    if (held == nullptr) {
        grip_ = -1;
        for (const Input::Touch& t : input.touches())
            if (r.contains(t.position)) {
                grip_ = t.id;
                // Taking hold only notes where the finger is. The wheel turns by later movement,
                // so it does not jump to the finger, and it can be caught on its way back to the
                // centre.
                lastPointerAngle_ = screenAngle(centre, t.position);
                return;
            }
        // Let go: the wheel turns back to the centre.
        const float back = static_cast<float>(returnSpeed * realSeconds);
        // Steps towards 0 without passing it: at a returnSpeed of 200 and 0.1 seconds the step is
        // 20, so -50 becomes -30, while 15 becomes 0.
        angle_ = std::abs(angle_) <= back ? 0.0f : angle_ - std::copysign(back, angle_);
        return;
    }
    const float now = screenAngle(centre, held->position);
    // Brought into -180..180 below, so that crossing the bottom of the wheel is a small turn: from
    // 170 to -170 the raw difference is -340, which becomes 20.
    float delta = now - lastPointerAngle_;
    while (delta > 180.0f) delta -= 360.0f;
    while (delta < -180.0f) delta += 360.0f;
    // Moves on even when the angle is stopped at maxAngle, so turning the finger back acts at
    // once: with a limit of 90, going 30 past it and then 10 back gives 80.
    lastPointerAngle_ = now;
    angle_ = std::clamp(angle_ + delta, -maxAngle, maxAngle);
}

// ---------------------------------------------------------------- ControlScheme

std::string ControlScheme::validate() const {
    return scheme >= 0 && scheme < kSchemeCount ? std::string() : "scheme must be 0, 1 or 2";
}

// ---------------------------------------------------------------- DrivingControls

void DrivingControls::trackWheels() {
    // A frame can hold several fixed steps. Each would otherwise move a released wheel by the
    // whole frame's time again.
    if (trackedFrame_ == engine_.frameCount()) return;
    trackedFrame_ = engine_.frameCount();
    // Unscaled time lets a released wheel return at the same pace when the game's time is slowed
    // or frozen.
    for (SteeringWheel* w : wheels_) w->track(engine_.input(), engine_.unscaledDeltaTime());
}

void DrivingControls::fixedStep(double) {
    trackWheels();
    // What the fingers press, once a frame after its input, before the vehicles' steps.
    touched(engine_.input());
}

void DrivingControls::lateUpdate() {
    trackWheels();
}

bool DrivingControls::controlsShown() const {
    for (const DriveButton* b : buttons_)
        if (b->gameObject().activeInScene()) return true;
    for (const SteeringWheel* w : wheels_)
        if (w->gameObject().activeInScene()) return true;
    return false;
}

// The kept answer holds only for the same frame, the same tree revision and the same touches in
// the same order.
bool DrivingControls::keptTouchedHolds(const Input& in) const {
    if (!keptValid_ || keptFrame_ != engine_.frameCount() || keptTree_ != engine_.treeRevision())
        return false;
    const std::vector<Input::Touch>& now = in.touches();
    if (now.size() != keptTouches_.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const Input::Touch& a = now[i];
        const Input::Touch& b = keptTouches_[i];
        // Positions are compared by their bits, so the smallest movement of a finger counts as a
        // change.
        if (a.id != b.id ||
            std::bit_cast<std::uint64_t>(a.position) != std::bit_cast<std::uint64_t>(b.position))
            return false;
    }
    return true;
}

DrivingControls::Touched DrivingControls::touched(const Input& in) const {
    Touched s;
    // Where the controls stand matters only to a finger on the screen.
    if (in.touches().empty()) return s;
    if (keptTouchedHolds(in)) return kept_;
    // The shown controls' rects, read together (a panel above several is checked once): the
    // buttons first, in their order, then the wheels.
    std::vector<const RectTransform*>& shownRects = shownRects_;
    std::vector<const DriveButton*>& shownButtons = shownButtons_;
    shownRects.clear();
    shownButtons.clear();
    for (const DriveButton* b : buttons_) {
        if (!b->gameObject().activeInScene()) continue;
        const RectTransform* r = rectOf(*b);
        if (r == nullptr) continue;
        // Both lists grow together, so that controlRects[i] belongs to shownButtons[i]. The
        // wheels' rects come after them and have no entry in shownButtons.
        shownRects.push_back(r);
        shownButtons.push_back(b);
    }
    for (const SteeringWheel* w : wheels_) {
        if (!w->gameObject().activeInScene()) continue;
        if (const RectTransform* r = rectOf(*w); r != nullptr) shownRects.push_back(r);
    }
    std::vector<Rect>& controlRects = controlRects_;
    // canvasRects writes through a span, which cannot grow, so the room must be there first.
    controlRects.resize(shownRects.size());
    RectTransform::canvasRects(shownRects, controlRects);
    // Stops at the last button, before the wheels' rects. Several fingers can set several actions,
    // left and right together included.
    for (std::size_t i = 0; i < shownButtons.size(); ++i) {
        if (!touchedAt(in, controlRects[i])) continue;
        const DriveButton& b = *shownButtons[i];
        if (b.action == "accelerate") s.accelerate = true;
        if (b.action == "brake") s.brakePedal = true;
        if (b.action == "left") s.left = true;
        if (b.action == "right") s.right = true;
    }
    // The first finger on no shown control, wheels included, becomes the free pointer; later ones
    // are ignored.
    for (const Input::Touch& t : in.touches()) {
        bool onControl = false;
        for (const Rect& r : controlRects) onControl = onControl || r.contains(t.position);
        if (onControl) continue;
        s.pointerHeld = true;
        s.pointerX = t.position.x;
        break;
    }
    kept_ = s;
    keptValid_ = true;
    keptFrame_ = engine_.frameCount();
    keptTree_ = engine_.treeRevision();
    keptTouches_ = in.touches();
    return s;
}

// Reports each source side by side without looking at the current scheme.
ControlsState DrivingControls::state() const {
    const Input& in = engine_.input();
    ControlsState s;
    // The keys are one more hand on the on-screen controls: while a phase hides them (the
    // opening, the wait for the start button, a held step, a panel) the keys do nothing. A
    // key still held when they come back drives again, as a finger left on a pedal does.
    if (shownTree_ != engine_.treeRevision()) {
        shown_ = controlsShown();
        shownTree_ = engine_.treeRevision();
    }
    if (shown_) {
        s.keyUp = in.keyHeld("up") || in.keyHeld("w");
        s.keyDown = in.keyHeld("down") || in.keyHeld("s");
        s.keyLeft = in.keyHeld("left") || in.keyHeld("a");
        s.keyRight = in.keyHeld("right") || in.keyHeld("d");
        s.keySpace = in.keyHeld("space");
    }
    const Touched t = touched(in);
    s.accelerate = t.accelerate;
    s.brakePedal = t.brakePedal;
    s.left = t.left;
    s.right = t.right;
    s.pointerHeld = t.pointerHeld;
    s.pointerX = t.pointerX;
    for (const SteeringWheel* w : wheels_) {
        if (!w->gameObject().activeInScene()) continue;
        // A wheel at rest does not overwrite one that is turned; if several are turned, the last
        // in the list counts.
        if (w->steer() != 0.0f) s.wheel = w->steer();
    }
    s.hasAccelerometer = in.hasAccelerometer();
    s.tilt = in.tilt();
    return s;
}

HR_REGISTER_COMPONENT(DriveButton) {
    registry.add<DriveButton>("DriveButton").field("action", &DriveButton::action);
}

HR_REGISTER_COMPONENT(Pedal) {
    // The value type is spelled out because `action` is inherited: &Pedal::action has the type of
    // a pointer to a DriveButton member.
    registry.add<Pedal>("Pedal").field<std::string>("action", &Pedal::action);
}

HR_REGISTER_COMPONENT(SteeringWheel) {
    registry.add<SteeringWheel>("SteeringWheel")
        .field("maxAngle", &SteeringWheel::maxAngle)
        .field("returnSpeed", &SteeringWheel::returnSpeed);
}

HR_REGISTER_COMPONENT(ControlScheme) {
    registry.add<ControlScheme>("ControlScheme").field("scheme", &ControlScheme::scheme);
}

}  // namespace hr
