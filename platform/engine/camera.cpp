/*
 * Keeps a camera's object on a followed target and picks the active camera among those shown. Each
 * update finds the target, adds its position to samples_, and turns those into a velocity; roadWay
 * may bend that velocity towards the road ahead. The result is eased into lead_, which is added to
 * the target's position and offset. Losing the target or disabling the camera drops this history,
 * so old motion does not leak into the next follow.
 */
#include "platform/engine/camera.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/route.h"
#include "platform/engine/trace.h"

namespace hr {

void Camera::setEnabled(bool enabled) {
    enabled_ = enabled;
    engine().trace().record("camera", {{"object", gameObject().path()}, {"enabled", enabled}});
}

Vec2 Camera::centre() const {
    return gameObject().position();
}

// Covers a camera destroyed without an earlier onDestroy; listed_ makes the second call do
// nothing, so the engine's list keeps no pointer to a dead camera.
Camera::~Camera() {
    onDestroy();
}

void Camera::awake() {
    if (!listed_) engine().addCamera(*this);
    listed_ = true;
}

void Camera::onDestroy() {
    if (listed_) engine().removeCamera(*this);
    listed_ = false;
}

namespace {
/// The followed object's speed is measured over this much game time, so that frames with
/// one or two physics steps in them do not shake the view.
constexpr double kSpeedWindow = 0.25;
/// A move faster than this (m/s) is a jump (a reset or a teleport), not driving.
constexpr float kJumpSpeed = 80.0f;
}  // namespace

// Clearing road_ also makes the next roadWay treat its road as new and ignore the old progress.
void Camera::forgetMotion() {
    samples_.clear();
    sampled_ = nullptr;
    lead_ = {};
    road_ = nullptr;
}

// Gives the unit direction from `at` to the point roadAhead further along the first active road
// that has a Route, or zero when there is none or that point is within 1 unit.
Vec2 Camera::roadWay(Vec2 at) {
    const Route* route = nullptr;
    const GameObject* road = nullptr;
    for (const GameObject* o : roads)
        if (o != nullptr && !o->isDestroyed() && o->activeInScene())
            if ((route = o->getComponent<Route>()) != nullptr) {
                road = o;
                break;
            }
    if (route == nullptr) {
        road_ = nullptr;
        return {};
    }
    // On the same road the search starts 5 behind the last progress, but not below 0: 120 gives
    // 115, and 3 gives 0.
    if (road != road_)
        roadProgress_ = route->progressOf(at, 0.0f, route->length());
    else
        roadProgress_ = route->progressOf(at, std::max(0.0f, roadProgress_ - 5.0f));
    road_ = road;
    const Vec2 way = route->pointAt(roadProgress_ + roadAhead) - at;
    const float length = way.length();
    return length > 1.0f ? way * (1.0f / length) : Vec2{};
}

// Average velocity between the oldest and newest sample: 5 m over 0.25 s gives 20 m/s. Fewer than
// two samples give zero.
Vec2 Camera::recentVelocity() const {
    if (samples_.size() < 2) return {};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const double span = last.time - first.time;
    if (span <= 0.0) return {};
    return (last.position - first.position) * static_cast<float>(1.0 / span);
}

void Camera::update() {
    if (!enabled_) {
        forgetMotion();
        return;
    }
    GameObject* target = follow != nullptr && !follow->isDestroyed() ? follow : nullptr;
    if (target == nullptr && !followTag.empty()) target = engine().findActiveTagged(followTag);
    if (target == nullptr) {
        forgetMotion();
        return;
    }
    if (lead > 0.0f && maxLead > 0.0f) {
        const double now = engine().gameTime();
        const double dt = engine().deltaTime();
        const Vec2 at = target->position();
        // Must come before sampled_ is set, because forgetMotion clears it.
        if (target != sampled_) forgetMotion();
        sampled_ = target;
        if (!samples_.empty()) {
            const Sample& previous = samples_.back();
            const double gap = now - previous.time;
            // The allowed distance grows with the gap: over 0.02 s, a move beyond 1.6 m restarts
            // the history.
            if (gap > kSpeedWindow || (gap > 0.0 && (at - previous.position).length() > kJumpSpeed * gap)) {
                samples_.clear();
                lead_ = {};
            }
        }
        // A frame in which game time stands still adds no sample. The oldest sample goes only
        // while the second still spans the window: with samples at 0, 0.1, 0.2, 0.3 and 0.4 s,
        // only the first is dropped, leaving 0.3 s.
        if (samples_.empty() || now > samples_.back().time) samples_.push_back({now, at});
        while (samples_.size() > 2 && now - samples_[1].time >= kSpeedWindow) samples_.pop_front();
        if (dt > 0.0) {
            const Vec2 velocity = recentVelocity();
            Vec2 wanted = velocity * lead;
            // Along a road the view leans towards where the road goes next, as long as the
            // truck is going that way at all (not reversing, not turned back).
            if (const float speed = velocity.length(); speed > 0.5f && !roads.empty()) {
                const Vec2 going = velocity * (1.0f / speed);
                const Vec2 road = roadWay(at);
                // Both are unit vectors, so this accepts angles up to about 101 degrees; a zero
                // road also passes and leaves the direction unchanged.
                if (road.dot(going) > -0.2f) {
                    // The sum of two unit vectors points midway between them, then takes the old
                    // lead length: going (1, 0) with road (0, 1) and length 10 gives about (7.1,
                    // 7.1).
                    const Vec2 mixed = going + road;
                    if (const float m = mixed.length(); m > 0.01f) wanted = mixed * (wanted.length() / m);
                }
            }
            if (const float length = wanted.length(); length > maxLead) wanted = wanted * (maxLead / length);
            // The exponential makes the easing independent of frame rate: a dt equal to leadEase
            // covers about 63% of the gap, in one step or several. Zero leadEase moves there at
            // once and avoids the division.
            const float share = leadEase > 0.0f ? 1.0f - std::exp(-static_cast<float>(dt) / leadEase) : 1.0f;
            lead_ = lead_ + (wanted - lead_) * share;
        }
    } else {
        lead_ = {};
    }
    gameObject().setPosition(target->position() + offset + lead_);
}

std::string Camera::validate() const {
    // Written as a negated comparison so that NaN is refused too.
    if (!(viewSize > 0.0f)) return "viewSize must be above 0";
    if (!(lead >= 0.0f) || !(maxLead >= 0.0f) || !(leadEase >= 0.0f))
        return "lead, maxLead and leadEase cannot be negative";
    if (!(roadAhead >= 0.0f)) return "roadAhead cannot be negative";
    return {};
}

namespace {
/// True when camera `a` comes after `b` in scene order (on one object: later in its list).
bool later(const Engine& engine, const Camera& a, const Camera& b) {
    const GameObject& oa = a.gameObject();
    const GameObject& ob = b.gameObject();
    if (&oa != &ob) return engine.comesBefore(ob, oa);
    for (const auto& c : oa.components()) {
        if (c.get() == &a) return false;
        if (c.get() == &b) return true;
    }
    return false;
}
}  // namespace

// The greatest depth wins, and a tie goes to the camera later in scene order, so the order of
// shownCameras does not decide it. Returns nullptr when no shown camera is enabled.
Camera* activeCamera(Engine& engine) {
    Camera* best = nullptr;
    for (Camera* cam : engine.shownCameras()) {
        if (!cam->enabled()) continue;
        if (best == nullptr || cam->depth > best->depth ||
            (cam->depth == best->depth && later(engine, *cam, *best)))
            best = cam;
    }
    return best;
}

HR_REGISTER_COMPONENT(Camera) {
    registry.add<Camera>("Camera")
        .field("enabled", &Camera::enabled_)
        .field("viewSize", &Camera::viewSize)
        .field("depth", &Camera::depth)
        .field("follow", &Camera::follow)
        .field("followTag", &Camera::followTag)
        .field("offset", &Camera::offset)
        .field("lead", &Camera::lead)
        .field("maxLead", &Camera::maxLead)
        .field("leadEase", &Camera::leadEase)
        .field("roads", &Camera::roads)
        .field("roadAhead", &Camera::roadAhead);
}

}  // namespace hr
