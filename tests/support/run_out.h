#pragma once
// The room a hold zone leaves a truck, which the day and city layout tests both check: the
// zone sits on a straight of its road, and a truck coming in at top speed stops under the
// hold's drag with a truck's length and a reaction run of that straight still ahead, with no
// fail zone in that stretch.
//
// Under Box2D's damping (v <- v / (1 + c h) each step, then x += v h) a truck coasting in at
// v stops after v / c metres, whatever the step.

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "tests/support/road_geometry.h"

namespace hr::test {

struct RunOut {
    float topSpeed = 0.0f;      ///< of the fastest truck, m/s
    float truckLength = 0.0f;   ///< of the longest truck, metres
    float reactionRun = 15.0f;  ///< straight road wanted beyond the stop, metres
    float halfWidth = 0.0f;     ///< half the width of the run-out kept clear of fail zones
    float offRoad = 0.0f;       ///< how far the zone's centre may lie from its road
};

/// What is wrong with the room after the hold `zone` (drag `drag`) on `road`; `fails` are the
/// level's fail zones. Empty when nothing is.
inline std::vector<std::string> runOutFaults(const std::vector<Vec2>& road, const GameObject& zone,
                                             float drag, const std::vector<Box>& fails, const RunOut& r) {
    std::vector<std::string> faults;
    const std::string where = zone.path();
    const Vec2 at = zone.position();
    const Straight straight = nearestStraight(road, at);
    const Vec2 a = road[straight.index], b = road[straight.index + 1];
    const Vec2 dir = (b - a) * (1.0f / (b - a).length());
    const float entry =
        (at - a).dot(dir) - zone.getComponent<BoxCollider>()->size.x * 0.5f;  // along the straight
    const float reach = r.topSpeed / drag + r.truckLength + r.reactionRun;
    if (straight.distance > r.offRoad) faults.push_back(where + " is off its road");
    if (entry + reach > (b - a).length())
        faults.push_back(where + ": the straight ends " + std::to_string((b - a).length() - entry) +
                         " m after the zone's edge; a truck needs " + std::to_string(reach));
    const Box runOut = sweep(a + dir * entry, a + dir * (entry + reach), r.halfWidth);
    for (const Box& f : fails)
        if (overlap(runOut, f)) faults.push_back(where + ": " + f.name + " lies in the run-out");
    return faults;
}

}  // namespace hr::test
