// The scene check's rules for the ground of a level: see app/check_levels.h.

#include "app/check_levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

#include "hud/fail_reason.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/route.h"
#include "platform/physics/collider.h"
#include "world/destination_name.h"

namespace hr::app {

namespace {

/// The point of the segment a-b nearest to p.
Vec2 nearestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len2 = d.dot(d);
    if (len2 <= 0.0f) return a;
    return a + d * std::clamp((p - a).dot(d) / len2, 0.0f, 1.0f);
}

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Where the segments p-q and a-b cross, if they do.
bool crossing(Vec2 p, Vec2 q, Vec2 a, Vec2 b, Vec2& at) {
    const Vec2 r = q - p, s = b - a;
    const float den = cross(r, s);
    if (den == 0.0f) return false;
    const float t = cross(a - p, s) / den, u = cross(a - p, r) / den;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    at = p + r * t;
    return true;
}

/// Inside the convex polygon `corners` (either winding), its edges included.
bool insideConvex(Vec2 p, const std::array<Vec2, 4>& corners) {
    bool below = false, above = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float side = cross(corners[(i + 1) % corners.size()] - corners[i], p - corners[i]);
        below = below || side < 0.0f;
        above = above || side > 0.0f;
    }
    return !(below && above);
}

/// How near a fail zone comes to the middle of a road, and the zone's point that does.
struct Nearest {
    float distance = std::numeric_limits<float>::max();
    Vec2 at;
    void offer(float d, Vec2 p) {
        if (d < distance) {
            distance = d;
            at = p;
        }
    }
};

/// The zone's box (four corners in the world) against one straight piece a-b of a road.
void boxAgainstPiece(const std::array<Vec2, 4>& box, Vec2 a, Vec2 b, Nearest& nearest) {
    if (insideConvex(a, box)) return nearest.offer(0.0f, a);
    if (insideConvex(b, box)) return nearest.offer(0.0f, b);
    for (std::size_t i = 0; i < box.size(); ++i) {
        const Vec2 c = box[i], e = box[(i + 1) % box.size()];
        if (Vec2 at; crossing(a, b, c, e, at)) return nearest.offer(0.0f, at);
        nearest.offer((nearestOnSegment(c, a, b) - c).length(), c);
        const Vec2 onA = nearestOnSegment(a, c, e), onB = nearestOnSegment(b, c, e);
        nearest.offer((onA - a).length(), onA);
        nearest.offer((onB - b).length(), onB);
    }
}

/// How near the zone collider comes to the middle line of the route, in world metres, with
/// the zone's point where it does; nothing for a collider of another shape.
bool nearestToRoute(const Collider& zone, const Route& route, Nearest& nearest) {
    const GameObject& o = zone.gameObject();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&zone)) {
        const Vec2 h = box->size * 0.5f;
        const std::array<Vec2, 4> corners{
            o.toWorld(zone.offset + Vec2{-h.x, -h.y}), o.toWorld(zone.offset + Vec2{h.x, -h.y}),
            o.toWorld(zone.offset + Vec2{h.x, h.y}), o.toWorld(zone.offset + Vec2{-h.x, h.y})};
        for (std::size_t i = 1; i < route.points.size(); ++i)
            boxAgainstPiece(corners, route.points[i - 1], route.points[i], nearest);
        return true;
    }
    if (const auto* circle = dynamic_cast<const CircleCollider*>(&zone)) {
        const Vec2 centre = o.toWorld(zone.offset);
        for (std::size_t i = 1; i < route.points.size(); ++i) {
            const Vec2 on = nearestOnSegment(centre, route.points[i - 1], route.points[i]);
            const float d = (on - centre).length();
            nearest.offer(std::max(d - circle->radius, 0.0f),
                          d > circle->radius ? centre + (on - centre) * (circle->radius / d) : on);
        }
        return true;
    }
    return false;
}

/// A length in metres to a tenth, as a fault line shows it.
std::string tenths(float metres) {
    std::ostringstream out;
    out << std::round(metres * 10.0f) / 10.0f;
    return out.str();
}

}  // namespace

/// How near to the level's start its goal zone ("complete", or the parking bay) comes, in a
/// straight line: no drive from the start to the goal is shorter. -1 for a level without one.
float leastDistanceToGoal(const GameObject& level, Vec2 start) {
    float least = -1.0f;
    std::vector<const GameObject*> stack{&level};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (o->tag() == "complete" || o->tag() == "parkingbay")
            if (const auto* box = o->getComponent<BoxCollider>()) {
                const Vec2 h = box->size * 0.5f;
                const std::array<Vec2, 4> corners{
                    o->toWorld(box->offset + Vec2{-h.x, -h.y}), o->toWorld(box->offset + Vec2{h.x, -h.y}),
                    o->toWorld(box->offset + Vec2{h.x, h.y}), o->toWorld(box->offset + Vec2{-h.x, h.y})};
                float d = 0.0f;
                if (!insideConvex(start, corners)) {
                    d = std::numeric_limits<float>::max();
                    for (std::size_t i = 0; i < corners.size(); ++i)
                        d = std::min(
                            d, (nearestOnSegment(start, corners[i], corners[(i + 1) % 4]) - start).length());
                }
                least = least < 0.0f ? d : std::min(least, d);
            }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return least;
}

std::string metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

/// Every trigger tagged "fail" inside a level keeps kLeastRoadDistance from the edge of the
/// level's routes, unless its FailReason says the danger is drawn at the road. A level without
/// a route (a parking lot) has no road to keep from. One line per zone, in the scene's order.
void checkRoadEdges(const std::string& sceneName, const GameObject& level, const FaultReport& report) {
    std::vector<const Route*> routes;
    std::vector<const Collider*> zones;
    std::vector<const GameObject*> stack{&level};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components()) {
            if (const auto* route = dynamic_cast<const Route*>(c.get());
                route != nullptr && route->points.size() >= 2)
                routes.push_back(route);
            if (const auto* zone = dynamic_cast<const Collider*>(c.get());
                zone != nullptr && zone->isTrigger && o->tag() == "fail")
                zones.push_back(zone);
        }
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
    if (routes.empty()) return;
    for (const Collider* zone : zones) {
        if (const auto* reason = zone->gameObject().getComponent<FailReason>();
            reason != nullptr && reason->atRoad)
            continue;
        float least = std::numeric_limits<float>::max();
        Vec2 at;
        for (const Route* route : routes) {
            Nearest nearest;
            if (!nearestToRoute(*zone, *route, nearest)) break;
            if (const float edge = nearest.distance - route->width * 0.5f; edge < least) {
                least = edge;
                at = nearest.at;
            }
        }
        if (least >= kLeastRoadDistance) continue;
        report(
            zone->origin() + ": the fail zone " + zone->gameObject().path() + " of level " + level.path() +
            " in " + sceneName + " comes " +
            (least < 0.0f ? metres(-least) + " m onto the road" : metres(least) + " m from the road's edge") +
            " at (" + metres(at.x) + ", " + metres(at.y) + "); a fail zone keeps " +
            metres(kLeastRoadDistance) + " m from the road unless its FailReason says atRoad: true");
    }
}

/// The arrival scene shows the truck: every level's destination camera (`lastcam`) sees the
/// level's last post (zone "lastchoki"), where the truck stands through that scene, with the
/// truck's half length to spare on the narrowest screen (4:3). A camera that misses it is a
/// fault, told to `report`.
void checkArrivalCameras(const Scene& scene, const FaultReport& report) {
    constexpr float kNarrowestAspect = 4.0f / 3.0f;
    constexpr float kTruckHalfLength = 4.0f;
    forEachComponent(scene, [&](const Component& c) {
        const ClassInfo* info = Registry::global().classOf(c);
        if (info == nullptr) return;
        const FieldInfo* cams = info->field("lastcam");
        const FieldInfo* levels = info->field("levels");
        if (cams == nullptr || levels == nullptr || !cams->objectTable || !levels->objectTable) return;
        const std::vector<GameObject*> camTable = cams->objectTable(c);
        const std::vector<GameObject*> levelTable = levels->objectTable(c);
        for (std::size_t n = 0; n < camTable.size() && n < levelTable.size(); ++n) {
            const GameObject* cam = camTable[n];
            const Camera* camera = cam != nullptr ? cam->getComponent<Camera>() : nullptr;
            if (camera == nullptr || levelTable[n] == nullptr) continue;
            const float halfHeight = camera->viewSize / 2 - kTruckHalfLength;
            const float halfWidth = camera->viewSize / 2 * kNarrowestAspect - kTruckHalfLength;
            std::vector<const GameObject*> stack{levelTable[n]};
            while (!stack.empty()) {
                const GameObject* o = stack.back();
                stack.pop_back();
                for (const auto& child : o->children()) stack.push_back(child.get());
                if (o->tag() != "lastchoki") continue;
                const Vec2 at = o->position();
                const Vec2 centre = cam->position();
                if (std::abs(at.x - centre.x) <= halfWidth && std::abs(at.y - centre.y) <= halfHeight)
                    continue;
                report(c.origin() + ": " + info->name + ".lastcam entry " + std::to_string(n) + " (" +
                       cam->path() + ", viewSize " + tenths(camera->viewSize) +
                       ") does not see the last post " + o->path() + " at [" + tenths(at.x) + ", " +
                       tenths(at.y) + "]: the arrival scene would not show the truck");
            }
        }
    });
}

/// Every delivery level (a level of a controller with an arrival camera, `lastcam`) names its
/// destination: its `Destination` carries a DestinationName, which the objective line and the
/// arrival caption say. A level without one is a fault, told to `report`.
void checkDestinationNames(const Scene& scene, const FaultReport& report) {
    forEachComponent(scene, [&](const Component& c) {
        const ClassInfo* info = Registry::global().classOf(c);
        if (info == nullptr || info->field("lastcam") == nullptr) return;
        const FieldInfo* levels = info->field("levels");
        if (levels == nullptr || !levels->objectTable) return;
        const std::vector<GameObject*> levelTable = levels->objectTable(c);
        for (std::size_t n = 0; n < levelTable.size(); ++n) {
            const GameObject* level = levelTable[n];
            if (level == nullptr) continue;
            const GameObject* destination = level->find("Destination");
            const auto* named =
                destination != nullptr ? destination->getComponent<DestinationName>() : nullptr;
            if (named != nullptr && !named->name.empty()) continue;
            report(
                c.origin() + ": " + info->name + ".levels entry " + std::to_string(n) + " (" + level->path() +
                ") names no destination (a DestinationName on its Destination): the objective line and the "
                "arrival caption would not say where the cargo goes");
        }
    });
}

}  // namespace hr::app
