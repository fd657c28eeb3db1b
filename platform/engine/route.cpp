/*
 * Walks the line segment by segment from the first point, adding up lengths. pointAt turns a
 * distance into a position and progressOf a position into a distance, both on the scale whose end
 * is length.
 */
#include "platform/engine/route.h"

#include <algorithm>
#include <limits>

#include "platform/engine/registry.h"

namespace hr {

float Route::length() const {
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).length();
    return total;
}

Vec2 Route::pointAt(float distance) const {
    if (points.empty()) return {};
    float left = std::max(distance, 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 d = points[i] - points[i - 1];
        const float len = d.length();
        // A repeated point makes a segment of length 0, passed over here so that nothing is
        // divided by 0.
        if (left <= len && len > 0.0f) return points[i - 1] + d * (left / len);
        left -= len;
    }
    return points.back();
}

// Projects p onto the segments in reach and keeps the nearest hit. A hit before from is moved up
// to it: with points (0,0) and (10,0), from 4 and p (2,1), t goes from 0.2 to 0.4 and the result
// is 4.
float Route::progressOf(Vec2 p, float from, float window) const {
    float best = std::numeric_limits<float>::max();
    float bestAt = from;
    float start = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1];
        const Vec2 d = points[i] - a;
        const float len = d.length();
        if (len <= 0.0f) continue;
        if (start > from + window) break;
        if (start + len >= from) {
            float t = std::clamp((p - a).dot(d) / (len * len), 0.0f, 1.0f);
            if (start + t * len < from) t = (from - start) / len;
            const float dist = (a + d * t - p).length();
            if (dist < best) {
                best = dist;
                bestAt = start + t * len;
            }
        }
        start += len;
    }
    return bestAt;
}

std::string Route::validate() const {
    if (points.size() < 2) return "a route needs at least two points";
    if (width <= 0.0f) return "a route needs a width above 0";
    return {};
}

HR_REGISTER_COMPONENT(Route) {
    registry.add<Route>("Route").field("points", &Route::points).field("width", &Route::width);
}

}  // namespace hr
