#include "app/autoplay_human_senses.h"

#include <cmath>

#include "hud/objective.h"
#include "hud/screen.h"
#include "hud/street_plan.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/route.h"
#include "platform/engine/shape.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_vehicle.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "world/traffic_stop.h"

namespace hr::app {

namespace {

// The road's middle line is looked at a point every this many metres.
constexpr float kRoadStep = 2.0f;
// A car this near its crossing is in it or about to be.
constexpr float kCarNearCrossing = 11.0f;

}  // namespace

std::uint64_t HumanDice::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float HumanDice::uniform(float lo, float hi) {
    const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(unit) * (hi - lo);
}

// ---- the eyes

std::optional<ViewBox> HumanEyes::cameraView(Engine& engine) {
    const Camera* camera = shownCamera(engine);
    if (camera == nullptr) return std::nullopt;
    ViewBox box;
    box.centre = camera->centre();
    box.halfHeight = (camera->viewSize > 0.0f ? camera->viewSize : 24.0f) * 0.5f;
    box.halfWidth = box.halfHeight * kCanvasWidth / kCanvasHeight;
    return box;
}

Sight HumanEyes::look() {
    Sight sight;
    sight.view = cameraView(engine_);
    if (!sight.view) return sight;
    const ViewBox& view = *sight.view;
    const float pixelsPerMetre = kCanvasHeight / (view.halfHeight * 2.0f);
    auto toWorld = [&](Vec2 canvas) {
        return Vec2{view.centre.x + (canvas.x - kCanvasWidth * 0.5f) / pixelsPerMetre,
                    view.centre.y - (canvas.y - kCanvasHeight * 0.5f) / pixelsPerMetre};
    };

    if (GameObject* truck = shownTruck(engine_); truck != nullptr && view.contains(truck->position())) {
        sight.truckSeen = true;
        sight.truckAt = truck->position();
        sight.heading = truck->rotation();
        if (auto* body = truck->getComponent<Rigidbody>()) {
            sight.speed = body->speed();
            sight.ahead = body->velocity().dot(Vec2{1.0f, 0.0f}.rotated(sight.heading));
        }
    }

    // The road as drawn: only the stretches inside the view. A road that nothing draws (the
    // city's laid-out way between its streets) is not seen.
    if (const Route* route = shownRoute(engine_); route != nullptr && route->points.size() >= 2 &&
                                                  route->gameObject().getComponent<Shape>() != nullptr) {
        sight.roadWidth = route->width;
        float along = 0.0f;
        for (std::size_t i = 1; i < route->points.size(); ++i) {
            const Vec2 a = route->points[i - 1];
            const Vec2 d = route->points[i] - a;
            const float len = d.length();
            // A stretch whose box misses the view shows nothing of itself.
            const float margin = 1.0f;
            const bool missesX = std::max(a.x, a.x + d.x) < view.centre.x - view.halfWidth - margin ||
                                 std::min(a.x, a.x + d.x) > view.centre.x + view.halfWidth + margin;
            const bool missesY = std::max(a.y, a.y + d.y) < view.centre.y - view.halfHeight - margin ||
                                 std::min(a.y, a.y + d.y) > view.centre.y + view.halfHeight + margin;
            if (len > 0.0f && !missesX && !missesY) {
                const float first = std::ceil(along / kRoadStep) * kRoadStep;
                for (float s = first; s < along + len; s += kRoadStep) {
                    const Vec2 p = a + d * ((s - along) / len);
                    if (view.contains(p)) sight.road.push_back({p, s});
                }
            }
            along += len;
        }
        if (view.contains(route->points.back())) sight.road.push_back({route->points.back(), along});
    }

    if (!looks_.stillValid() || !listed_) {
        listed_ = true;
        objectives_.clear();
        crossings_.clear();
        forEachShown(engine_, [&](GameObject& o) {
            if (const auto* objective = o.getComponent<Objective>()) objectives_.push_back(objective);
            if (const auto* stop = o.getComponent<TrafficStop>()) crossings_.push_back(stop);
        });
    }

    // The objective line and its arrow.
    for (const Objective* objective : objectives_) {
        if (objective->line != nullptr && objective->line->gameObject().activeInScene() &&
            sight.objective.empty())
            sight.objective = objective->line->text();
        GameObject* arrow = objective->arrow;
        if (arrow == nullptr || !arrow->activeInScene() || sight.arrowHeading) continue;
        auto* rect = arrow->getComponent<RectTransform>();
        if (rect == nullptr) continue;
        const Vec2 place = rect->canvasRect().centre();
        const float degrees = arrow->localEuler().z;
        // An arrow for a stop off the screen rides a ring round the middle, 520 px across and
        // 250 px up and down from it; one over a stop on screen points straight down.
        const float rx = (place.x - kCanvasWidth * 0.5f) / 520.0f;
        const float ry = (place.y - kCanvasHeight * 0.5f) / 250.0f;
        const bool onRing = std::abs(rx * rx + ry * ry - 1.0f) < 0.02f;
        const bool hovers = std::abs(degrees + 90.0f) < 0.5f && !onRing;
        if (!onRing) sight.arrowAt = toWorld(place);
        if (hovers && sight.truckSeen) {
            // Over a stop on screen, pointing down at it.
            sight.stopSeen = toWorld(place);
            const Vec2 to = *sight.stopSeen - sight.truckAt;
            sight.arrowHeading = std::atan2(to.y, to.x) * kRadToDeg;
        } else {
            sight.arrowHeading = degrees;  // the screen's axes are the world's
        }
    }

    // The streets in view, from the objective's street objects (the asphalt drawn there).
    const GameObject* streets = nullptr;
    for (const Objective* objective : objectives_)
        for (const GameObject* o : objective->streets)
            if (streets == nullptr && o != nullptr && o->activeInScene()) streets = o;
    if (streets != streetsOf_) {
        streetsOf_ = streets;
        streets_.clear();
        if (streets != nullptr)
            for (const StreetPlan::Street& street : StreetPlan::stripsOf(*streets))
                streets_.push_back({street.a, street.b, street.width});
    }
    for (const Sight::Street& street : streets_) {
        // The part of the middle line inside the view.
        const Vec2 d = street.b - street.a;
        float t0 = 0.0f, t1 = 1.0f;
        const float lo[2] = {view.centre.x - view.halfWidth, view.centre.y - view.halfHeight};
        const float hi[2] = {view.centre.x + view.halfWidth, view.centre.y + view.halfHeight};
        const float start[2] = {street.a.x, street.a.y}, step[2] = {d.x, d.y};
        bool seen = true;
        for (int axis = 0; axis < 2 && seen; ++axis) {
            if (std::abs(step[axis]) < 1e-6f) {
                seen = start[axis] >= lo[axis] - street.width * 0.5f &&
                       start[axis] <= hi[axis] + street.width * 0.5f;
                continue;
            }
            float ta = (lo[axis] - start[axis]) / step[axis], tb = (hi[axis] - start[axis]) / step[axis];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            seen = t0 < t1;
        }
        if (seen) sight.streets.push_back({street.a + d * t0, street.a + d * t1, street.width});
    }

    // Cars at the crossings in view.
    for (const TrafficStop* stop : crossings_) {
        const GameObject& zone = stop->gameObject();
        if (!zone.activeInScene() || stop->traffic == nullptr || !stop->traffic->isMoving()) continue;
        const GameObject& car = stop->traffic->gameObject();
        if (!car.activeInScene() || !view.contains(car.position()) || !view.contains(zone.position()))
            continue;
        if ((car.position() - zone.position()).length() < kCarNearCrossing)
            sight.busyCrossings.push_back(zone.position());
    }
    return sight;
}

// ---- the hands

HumanHands::HumanHands(int scheme, HumanDice& dice)
    : scheme_(scheme),
      dice_(&dice),
      tapPeriod_(static_cast<int>(dice.uniform(20.0f, 30.0f))),
      wobbleSize_(dice.uniform(0.05f, 0.1f)) {}

void HumanHands::letGo() {
    pedal_ = 0;
    button_ = 0;
    pedalFrames_ = buttonFrames_ = 1000;
    tapPhase_ = 0;
    handAngle_ = 0.0f;
    wobble_ = 0.0f;
}

int HumanHands::pedalFor(float throttle) const {
    return throttle > 0.3f ? 1 : throttle < -0.3f ? -1 : 0;
}

int HumanHands::buttonFor(float steer) {
    const float size = std::abs(steer);
    const int side = steer < 0.0f ? -1 : 1;
    if (size >= 0.6f) return side;
    if (size < 0.15f) {
        tapPhase_ = 0;
        return 0;
    }
    // A half-wish is a run of taps: pressed for part of each period, longer the more is wished.
    const int pressed = std::max(kShortestPress, static_cast<int>(std::lround(tapPeriod_ * size * 1.3f)));
    const int phase = tapPhase_++ % tapPeriod_;
    return phase < pressed ? side : 0;
}

HumanWish HumanHands::move(const HumanWish& wish) {
    HumanWish out;
    ++pedalFrames_;
    ++buttonFrames_;
    const int pedal = pedalFor(wish.throttle);
    if (pedal != pedal_ && pedalFrames_ >= kShortestPress) {
        pedal_ = pedal;
        pedalFrames_ = 0;
    }
    out.throttle = static_cast<float>(pedal_);
    if (scheme_ == 0) {
        const int button = buttonFor(wish.steer);
        if (button != button_ && buttonFrames_ >= kShortestPress) {
            button_ = button;
            buttonFrames_ = 0;
        }
        out.steer = static_cast<float>(button_);
        return out;
    }
    // A hand turns the device or the wheel at a finite pace and never holds it quite still.
    const float pace = scheme_ == 1 ? 0.08f : 0.12f;
    handAngle_ += std::clamp(std::clamp(wish.steer, -1.0f, 1.0f) - handAngle_, -pace, pace);
    wobble_ = 0.9f * wobble_ + dice_->uniform(-1.0f, 1.0f) * wobbleSize_ * 0.75f;
    out.steer = std::clamp(handAngle_ + wobble_, -1.0f, 1.0f);
    return out;
}

}  // namespace hr::app
