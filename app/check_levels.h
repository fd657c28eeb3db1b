#pragma once
// The scene check's rules for the ground of a level (haulroad --check-scenes): no fail zone
// close beside the road unless it is drawn at the road, an arrival camera that sees the truck
// at the last post, a destination with a name, and how near a level's goal lies to its start
// (no par time can beat the straight line). Each rule tells its faults to a FaultReport, one
// line per fault, naming the file and line, the object and what is wrong.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace hr::app {

using FaultReport = std::function<void(const std::string&)>;

/// Metres of verge between the road's edge and any fail zone the level does not draw at the
/// road: a truck that runs a little wide finds grass, not a fail.
inline constexpr float kLeastRoadDistance = 8.0f;

/// Every component of `scene`, parents before children, children in their order.
template <class Fn>
void forEachComponent(const Scene& scene, Fn fn) {
    std::vector<GameObject*> stack{&scene.root()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components()) fn(*c);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
}

/// Every trigger tagged "fail" inside `level` keeps kLeastRoadDistance from the edge of the
/// level's routes, unless its FailReason says `atRoad`. A level without a route (a parking
/// lot) has no road to keep from. One line per zone, in the scene's order.
void checkRoadEdges(const std::string& sceneName, const GameObject& level, const FaultReport& report);

/// Every level's destination camera (`lastcam`) sees the level's last post (zone
/// "lastchoki"), where the truck stands through the arrival scene, with the truck's half length
/// to spare on the narrowest screen (4:3).
void checkArrivalCameras(const Scene& scene, const FaultReport& report);

/// Every delivery level (a level of a controller with a `lastcam`) names its destination: its
/// `Destination` carries a DestinationName, which the objective line and the caption say.
void checkDestinationNames(const Scene& scene, const FaultReport& report);

/// How near to the level's start its goal zone ("complete", or the parking bay) comes, in a
/// straight line; -1 for a level without one.
float leastDistanceToGoal(const GameObject& level, Vec2 start);

/// A length or a time to two decimals, as the fault lines show it.
std::string metres(float v);

}  // namespace hr::app
