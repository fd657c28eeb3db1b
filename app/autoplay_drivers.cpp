#include "app/autoplay_drivers.h"

#include <algorithm>
#include <cmath>

#include "missions/parking_goal.h"
#include "platform/engine/engine.h"
#include "platform/engine/route.h"
#include "platform/physics/rigidbody.h"
#include "world/traffic_stop.h"

namespace hr::app {

std::unique_ptr<Driver> Driver::forMode(const ModeRow& mode, BotScreen& screen, ControlActuator& controls) {
    switch (mode.botPlan) {
        case BotPlan::Road:
            return std::make_unique<RoadDriver>(screen, controls);
        case BotPlan::Parking:
            return std::make_unique<ParkingDriver>(mode, screen, controls);
    }
    return nullptr;
}

// ---- the road

Route* RoadDriver::route() {
    if (!looks_.stillValid()) route_.reset();
    if (!route_) {
        Route* first = nullptr;
        engine_.forEachActiveObject([&](GameObject& o) {
            if (first == nullptr) first = o.getComponent<Route>();
        });
        route_ = first;
    }
    return *route_;
}

bool RoadDriver::crossTrafficAhead(Vec2 truckAt, float heading) {
    if (stopsGeneration_ != engine_.sceneGeneration()) {
        stopsGeneration_ = engine_.sceneGeneration();
        stops_.clear();
        engine_.forEachObject([&](GameObject& o) {
            if (const auto* stop = o.getComponent<TrafficStop>()) stops_.push_back(stop);
        });
    }
    for (const TrafficStop* stop : stops_) {
        const GameObject& zone = stop->gameObject();
        if (!zone.activeInScene() || stop->traffic == nullptr || !stop->traffic->isMoving()) continue;
        const Vec2 toZone = zone.position() - truckAt;
        const bool ahead = toZone.dot(Vec2{1.0f, 0.0f}.rotated(heading)) > 0.0f;
        const float truckGap = toZone.length();
        const float carGap = (stop->traffic->gameObject().position() - zone.position()).length();
        if (ahead && truckGap > 17.0f && truckGap < 40.0f && carGap < 11.0f) return true;
    }
    return false;
}

bool RoadDriver::drive() {
    GameObject* t = screen_.truck();
    Route* road = route();
    if (t == nullptr || road == nullptr) {
        controls_.release();
        return false;
    }
    bool nearer = false;
    routeProgress_ = road->progressOf(t->position(), std::max(0.0f, routeProgress_ - 5.0f));
    if (routeProgress_ > bestProgress_ + 1.0f) {
        bestProgress_ = routeProgress_;
        nearer = true;
    }
    const Vec2 pos = t->position();
    const Vec2 aim = road->pointAt(routeProgress_ + 9.0f) - pos;
    const float heading = t->rotation();
    const float error = signedDegrees(std::atan2(aim.y, aim.x) * kRadToDeg - heading);
    // Slow down before bends: how much the road turns over the next 35 m.
    const Vec2 a = road->pointAt(routeProgress_ + 5.0f) - road->pointAt(routeProgress_);
    const Vec2 b = road->pointAt(routeProgress_ + 40.0f) - road->pointAt(routeProgress_ + 30.0f);
    const float bend = std::abs(signedDegrees((std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kRadToDeg));
    const float wanted = bend > 50.0f ? 7.0f : bend > 20.0f ? 10.0f : 15.0f;
    auto* body = t->getComponent<Rigidbody>();
    const float speed = body != nullptr ? body->speed() : 0.0f;
    float throttle = 0.0f;
    if (std::abs(error) > 70.0f)
        throttle = speed > 4.0f ? -1.0f : 1.0f;
    else if (speed < wanted - 1.0f)
        throttle = 1.0f;
    else if (speed > wanted + 2.0f)
        throttle = -1.0f;
    if (crossTrafficAhead(pos, heading)) throttle = speed > 0.5f ? -1.0f : 0.0f;
    // Left is a turn counter-clockwise: a positive error wants the wheel to the left.
    controls_.apply(std::clamp(-error / 25.0f, -1.0f, 1.0f), throttle);
    return nearer;
}

// ---- parking

const ParkingBay* ParkingDriver::bay() {
    const auto* goal = dynamic_cast<const ParkingGoal*>(screen_.active("ParkingGoal"));
    const int n = mode_.level();
    if (goal == nullptr || n < 0 || n >= static_cast<int>(goal->bays.size()) || goal->bays[n] == nullptr)
        return nullptr;
    return goal->bays[n]->getComponent<ParkingBay>();
}

/// The way in, from where the truck stands: the bay's mouth is the end of its length nearer
/// the truck. A bay the truck may stand in nose first is driven into along its axis from
/// 10 m out; for a dock, whose heading wants the tail first, the truck meets the axis 6 m
/// out, turns away from the dock along it to 14 m out and backs in.
void ParkingDriver::plan(const GameObject& t, const ParkingBay& bay) {
    const Vec2 centre = bay.gameObject().position();
    const Vec2 axis = Vec2{1.0f, 0.0f}.rotated(bay.gameObject().rotation());
    const float half = bay.size.x * 0.5f;
    const bool mouthAtPlus =
        (centre + axis * half - t.position()).length() < (centre - axis * half - t.position()).length();
    const Vec2 in = mouthAtPlus ? axis * -1.0f : axis;  // from the mouth into the bay
    const Vec2 facing = Vec2{1.0f, 0.0f}.rotated(bay.gameObject().rotation() + bay.heading);
    const bool backIn = bay.headingTolerance < 90.0f && facing.dot(in) < 0.0f;
    legs_.clear();
    if (!backIn) {
        const Vec2 lineUp = centre - in * (half + 10.0f);
        legs_.push_back({t.position(), lineUp, false, false});
        legs_.push_back({lineUp, centre, false, true});
    } else {
        const Vec2 turned = centre - in * (half + 14.0f);
        const Vec2 turn = turned + in * 8.0f;
        legs_.push_back({t.position(), turn, false, false});
        legs_.push_back({turn, turned, false, false});
        legs_.push_back({turned, centre, true, true});
    }
    leg_ = 0;
    best_ = (centre - t.position()).length();
}

/// Follows the legs: steers for a point 4 m on along the leg (behind the truck when it
/// backs), keeps a walking pace near the bay and stops on its centre.
bool ParkingDriver::drive() {
    GameObject* t = screen_.truck();
    const ParkingBay* goal = bay();
    auto* body = t != nullptr ? t->getComponent<Rigidbody>() : nullptr;
    if (t == nullptr || goal == nullptr || body == nullptr) {
        controls_.release();
        return false;
    }
    if (planned_ != engine_.sceneGeneration()) {
        planned_ = engine_.sceneGeneration();
        plan(*t, *goal);
    }
    bool nearer = false;
    const Vec2 pos = t->position();
    const float toBay = (goal->gameObject().position() - pos).length();
    if (toBay < best_ - 1.0f) {
        best_ = toBay;
        nearer = true;
    }
    const Leg* leg = &legs_[leg_];
    Vec2 dir = leg->to - leg->from;
    float length = dir.length();
    dir = dir * (1.0f / std::max(length, 1e-3f));
    float along = (pos - leg->from).dot(dir);
    if (!leg->last && length - along < 1.5f) {
        leg = &legs_[++leg_];
        dir = leg->to - leg->from;
        length = dir.length();
        dir = dir * (1.0f / std::max(length, 1e-3f));
        along = (pos - leg->from).dot(dir);
    }
    const float remaining = length - along;
    const Vec2 aim = leg->from + dir * (along + 4.0f) - pos;
    const float heading = t->rotation();
    const float moving = signedDegrees(heading + (leg->reverse ? 180.0f : 0.0f));
    const float error = signedDegrees(std::atan2(aim.y, aim.x) * kRadToDeg - moving);
    // Reversing, the truck turns the other way for the same wheel.
    const float steer = std::clamp((leg->reverse ? error : -error) / 25.0f, -1.0f, 1.0f);

    const float ahead = body->velocity().dot(Vec2{1.0f, 0.0f}.rotated(heading));
    const float speed = leg->reverse ? -ahead : ahead;  // along the leg's way
    const float push = leg->reverse ? -1.0f : 1.0f;
    float want = leg->last ? std::clamp(remaining * 0.6f, 0.8f, 3.5f) : 5.0f;
    if (std::abs(error) > 30.0f) want = std::min(want, 2.5f);
    float throttle = 0.0f;
    if (leg->last && remaining < 0.3f)
        throttle = speed > 0.4f ? -push : 0.0f;  // stop on the centre
    else if (speed < want - 0.5f)
        throttle = push;
    else if (speed > want + 1.0f)
        throttle = -push;
    controls_.apply(steer, throttle);
    return nearer;
}

}  // namespace hr::app
