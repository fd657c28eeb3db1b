#pragma once
// Geometry the level layout tests share: turned boxes, the box a stretch of road sweeps, and
// the straight of a route a point sits on.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace hr::test {

/// A box turned by `degrees` about its centre; `name` says what it stands for in a fault.
struct Box {
    Vec2 centre;
    Vec2 half;
    float degrees = 0.0f;
    std::string name = {};
};

/// True when two turned boxes overlap (separating axes).
inline bool overlap(const Box& a, const Box& b) {
    const Box* boxes[2] = {&a, &b};
    for (const Box* axisBox : boxes)
        for (int k = 0; k < 2; ++k) {
            const Vec2 axis = Vec2{k == 0 ? 1.0f : 0.0f, k == 0 ? 0.0f : 1.0f}.rotated(axisBox->degrees);
            float lo[2], hi[2];
            for (int i = 0; i < 2; ++i) {
                const Box& q = *boxes[i];
                const Vec2 ux = Vec2{q.half.x, 0.0f}.rotated(q.degrees),
                           uy = Vec2{0.0f, q.half.y}.rotated(q.degrees);
                const float c = q.centre.dot(axis), r = std::abs(ux.dot(axis)) + std::abs(uy.dot(axis));
                lo[i] = c - r;
                hi[i] = c + r;
            }
            if (hi[0] < lo[1] || hi[1] < lo[0]) return false;
        }
    return true;
}

/// The box the road from `a` to `b` sweeps with something `halfWidth` wide on it.
inline Box sweep(Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 ab = b - a;
    return {(a + b) * 0.5f, {ab.length() * 0.5f, halfWidth}, std::atan2(ab.y, ab.x) * 57.29578f, "road"};
}

/// The straight of a route nearest a point: its index (points[index] to points[index + 1])
/// and the point's distance from it, in metres. The route has at least two points.
struct Straight {
    std::size_t index = 0;
    float distance = 1e30f;
};

inline Straight nearestStraight(const std::vector<Vec2>& points, Vec2 at) {
    Straight best;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], ab = points[i + 1] - points[i];
        const float t = std::clamp((at - a).dot(ab) / ab.dot(ab), 0.0f, 1.0f);
        const float d = (a + ab * t - at).length();
        if (d < best.distance) best = {i, d};
    }
    return best;
}

}  // namespace hr::test
