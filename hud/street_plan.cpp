/*
 * Turns a level's street strips into a graph and finds the way from the truck to a stop along it.
 * fromScene gathers the strips, the blocking boxes and the laid-out road; the constructor makes
 * nodes of crossings and dead ends, and edges of the stretches between them, with blocked parts as
 * cuts. plan places truck and stop on edges, takes weighted distances to the stop from
 * distancesTo, picks the cheapest way out of the truck's edge and reduces the result to corners,
 * the first of which nextTurn reads. The distance table is kept between calls until the stop
 * changes.
 */
#include "hud/street_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hud/screen.h"
#include "platform/engine/game_object.h"
#include "platform/engine/route.h"
#include "platform/engine/shape.h"
#include "platform/physics/collider.h"

namespace hr {

namespace {

// Stands for "not reached" in the distance table and "nothing found yet" in the searches for a
// minimum.
constexpr float kFar = std::numeric_limits<float>::max();
// Crossing points this near one another are one crossing, metres.
constexpr float kSamePlace = 1.5f;
// A street's end this near a crossing is only the asphalt past it: no dead end of its own.
constexpr float kStub = 7.0f;
// A truck this far outside a strip's edge is still taken to be on it, metres.
constexpr float kOnStrip = 1.5f;
// Points of the way closer than this are one, and a bend gentler than this is no corner.
constexpr float kSamePoint = 0.5f;
constexpr float kCornerDegrees = 15.0f;
// The truck faces against a leg when the leg's way and its heading differ by more than this
// (the cosine: about 107 degrees).
constexpr float kAgainst = -0.3f;

// Zero for parallel vectors and for a vector of no length; the crossing test relies on both.
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 unit(Vec2 v) {
    const float l = v.length();
    // A vector too short to have a direction gives zero instead of a division by almost nothing.
    return l > 1e-6f ? v * (1.0f / l) : Vec2{};
}

/// The part of the segment p0 + t (p1 - p0), t in [0, 1], inside the box, as [t0, t1].
std::optional<std::pair<float, float>> clip(Vec2 p0, Vec2 p1, const StreetPlan::Block& box, float margin) {
    // Turning the segment into the box's own frame makes the box axis-aligned, so each axis can be
    // cut separately.
    const Vec2 a = (p0 - box.centre).rotated(-box.rotation);
    const Vec2 d = (p1 - box.centre).rotated(-box.rotation) - a;
    float t0 = 0.0f, t1 = 1.0f;
    const float lo[2] = {-box.half.x - margin, -box.half.y - margin};
    const float hi[2] = {box.half.x + margin, box.half.y + margin};
    const float start[2] = {a.x, a.y};
    const float step[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        // The segment runs parallel to this pair of sides and never crosses them: it is between
        // them all along or not at all.
        if (std::abs(step[axis]) < 1e-9f) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float ta = (lo[axis] - start[axis]) / step[axis];
        float tb = (hi[axis] - start[axis]) / step[axis];
        if (ta > tb) std::swap(ta, tb);
        // Keeps the overlap of both axes' ranges. A segment from (0, 0) to (10, 0) and an unturned
        // box at (5, 0) with halves of 1 and a margin of 0.5 give 0.35 to 0.65.
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return std::nullopt;
    }
    return std::make_pair(t0, t1);
}

}  // namespace

// Takes the two positions in either order. A cut that only touches the stretch closes it too, so
// nothing leads out of a position inside a cut.
bool StreetPlan::Edge::open(float s0, float s1) const {
    const float lo = std::min(s0, s1), hi = std::max(s0, s1);
    return std::none_of(cuts.begin(), cuts.end(),
                        [&](const std::pair<float, float>& c) { return c.second >= lo && c.first <= hi; });
}

// Works in three passes: find where streets cross, split each street at its crossings into edges,
// then list the edges at each node.
StreetPlan::StreetPlan(const std::vector<Street>& streets, const std::vector<Block>& blocks,
                       const std::vector<Vec2>& road) {
    // How far a point lies from the laid-out road.
    auto offRoad = [&](Vec2 p) {
        // Without a segment to measure against this stays kFar, so the caller asks only when there
        // is a road.
        float best = kFar;
        for (std::size_t i = 1; i < road.size(); ++i) {
            const Vec2 d = road[i] - road[i - 1];
            const float l2 = d.dot(d);
            const float t = l2 > 0.0f ? std::clamp((p - road[i - 1]).dot(d) / l2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, (road[i - 1] + d * t - p).length());
        }
        return best;
    };
    // Returns the first node within kSamePlace or adds one. A node keeps the position it was made
    // with, so streets meeting at nearly one point share it.
    auto nodeAt = [&](Vec2 p) {
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if ((nodes_[i] - p).length() < kSamePlace) return static_cast<int>(i);
        nodes_.push_back(p);
        return static_cast<int>(nodes_.size()) - 1;
    };
    // Per street, its crossings as (metres along it, node).
    std::vector<std::vector<std::pair<float, int>>> along(streets.size());
    for (std::size_t i = 0; i < streets.size(); ++i) {
        const Street& si = streets[i];
        const Vec2 di = si.b - si.a;
        for (std::size_t j = i + 1; j < streets.size(); ++j) {
            const Street& sj = streets[j];
            const Vec2 dj = sj.b - sj.a;
            // A street of no length also gives 0 here and is skipped, which keeps the divisions by
            // li and lj below valid.
            const float denominator = cross(di, dj);
            if (std::abs(denominator) < 1e-6f) continue;  // parallel streets never cross
            // ti and tj are the crossing's positions as fractions of each street, 0 at a and 1 at
            // b; values outside that range lie beyond an end.
            const float ti = cross(sj.a - si.a, dj) / denominator;
            const float tj = cross(sj.a - si.a, di) / denominator;
            const float li = di.length(), lj = dj.length();
            // A street that ends on another's asphalt meets it there.
            const float reachI = (sj.width * 0.5f + kSamePlace) / li;
            // The reach is half the other street's width plus kSamePlace, as a fraction of this
            // one: for a street 100 m long meeting one 8 m wide, 5.5 m or 0.055.
            const float reachJ = (si.width * 0.5f + kSamePlace) / lj;
            if (ti < -reachI || ti > 1.0f + reachI || tj < -reachJ || tj > 1.0f + reachJ) continue;
            const int n = nodeAt(si.a + di * ti);
            // A crossing just past the end is clamped onto the street, so edge lengths never
            // exceed the strip, while the node keeps the true crossing point.
            along[i].push_back({std::clamp(ti, 0.0f, 1.0f) * li, n});
            along[j].push_back({std::clamp(tj, 0.0f, 1.0f) * lj, n});
        }
    }
    for (std::size_t i = 0; i < streets.size(); ++i) {
        const Street& s = streets[i];
        const float length = (s.b - s.a).length();
        if (length <= 0.0f) continue;
        auto& points = along[i];
        // Neighbours in this order become the ends of an edge, so the sort has to come before the
        // split.
        std::sort(points.begin(), points.end());
        // The street's own ends are dead ends, unless a crossing stands at them.
        if (points.empty() || points.front().first > kStub)
            points.insert(points.begin(), {0.0f, nodeAt(s.a)});
        // The insertion above leaves at least one point here, even for a street without crossings.
        if (points.back().first < length - kStub) points.push_back({length, nodeAt(s.b)});
        const Vec2 dir = unit(s.b - s.a);
        for (std::size_t k = 1; k < points.size(); ++k) {
            // Two crossings merged into one node would give an edge leading back to itself.
            if (points[k].second == points[k - 1].second) continue;
            Edge e;
            e.a = points[k - 1].second;
            e.b = points[k].second;
            e.from = s.a + dir * points[k - 1].first;
            e.dir = dir;
            e.length = points[k].first - points[k - 1].first;
            e.width = s.width;
            if (e.length < kSamePoint) continue;
            const Vec2 to = e.from + dir * e.length;
            // An edge is judged by its middle alone: farther from the road than half the street's
            // width, it has its metres multiplied by kOffRoadFactor, so the search favours the
            // laid-out road.
            if (!road.empty() && offRoad((e.from + to) * 0.5f) > s.width * 0.5f) e.weight = kOffRoadFactor;
            for (const Block& block : blocks)
                if (const auto cut = clip(e.from, to, block, kBlockMargin))
                    e.cuts.push_back({cut->first * e.length, cut->second * e.length});
            // Cuts are stored in metres from `from`, the same measure as a Place's s, so open can
            // compare them directly.
            edges_.push_back(std::move(e));
        }
    }
    edgesAt_.assign(nodes_.size(), {});
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        // Listed at both ends, so an edge can be driven either way.
        edgesAt_[static_cast<std::size_t>(edges_[i].a)].push_back(static_cast<int>(i));
        edgesAt_[static_cast<std::size_t>(edges_[i].b)].push_back(static_cast<int>(i));
    }
}

// Finds the edge a point is on: `prefer` if it still fits, else the best aligned strip holding the
// point, else simply the nearest edge. An edge of -1 comes back only when there are no edges.
StreetPlan::Place StreetPlan::placeOf(Vec2 p, Vec2 facing, int prefer) const {
    Place best, nearest;
    float bestAlign = -1.0f;
    nearest.off = kFar;
    best.off = kFar;
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        const Edge& e = edges_[i];
        const float s = std::clamp((p - e.from).dot(e.dir), 0.0f, e.length);
        const float off = (p - (e.from + e.dir * s)).length();
        const Place here{static_cast<int>(i), s, off};
        if (off < nearest.off) nearest = here;
        if (off > e.width * 0.5f + kOnStrip) continue;
        // The absolute value treats both directions along a street alike; plan charges for facing
        // the wrong way.
        const float align = std::abs(facing.dot(e.dir));
        // Staying on the preferred edge while the heading is within 60 degrees of it keeps the
        // choice from flickering at a crossing. A zero facing has no heading to compare and keeps
        // it as well.
        if (static_cast<int>(i) == prefer && (facing.length() < 0.5f || align >= 0.5f)) return here;
        // On a crossing two streets hold the truck: the one it faces along.
        if (align > bestAlign + 0.05f || (std::abs(align - bestAlign) <= 0.05f && off < best.off)) {
            best = here;
            bestAlign = align;
        }
    }
    return best.edge >= 0 ? best : nearest;
}

// Fills, for each node, the weighted distance to the stop and the node to drive to next. In
// `next`, -2 means the stop itself comes next and -1 means no way was found.
void StreetPlan::distancesTo(const Place& stop, std::vector<float>& dist, std::vector<int>& next) const {
    dist.assign(nodes_.size(), kFar);
    next.assign(nodes_.size(), -1);
    const Edge& home = edges_[static_cast<std::size_t>(stop.edge)];
    // The search starts from the stop's own edge: each end that can reach the stop without meeting
    // a cut gets its distance as a seed.
    if (home.open(0.0f, stop.s)) {
        dist[static_cast<std::size_t>(home.a)] = stop.s * home.weight;
        next[static_cast<std::size_t>(home.a)] = -2;
    }
    if (home.open(stop.s, home.length) &&
        (home.length - stop.s) * home.weight < dist[static_cast<std::size_t>(home.b)]) {
        dist[static_cast<std::size_t>(home.b)] = (home.length - stop.s) * home.weight;
        next[static_cast<std::size_t>(home.b)] = -2;
    }
    // Dijkstra over a few dozen crossings: a plain scan for the nearest is enough.
    std::vector<bool> done(nodes_.size(), false);
    for (;;) {
        int n = -1;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (!done[i] && dist[i] < kFar && (n < 0 || dist[i] < dist[static_cast<std::size_t>(n)]))
                n = static_cast<int>(i);
        if (n < 0) break;
        done[static_cast<std::size_t>(n)] = true;
        for (int ei : edgesAt_[static_cast<std::size_t>(n)]) {
            const Edge& e = edges_[static_cast<std::size_t>(ei)];
            // A cut anywhere on an edge closes it as a link between crossings; its open parts
            // still serve a truck or a stop standing on it.
            if (!e.open(0.0f, e.length)) continue;
            const int m = e.a == n ? e.b : e.a;
            const float d = dist[static_cast<std::size_t>(n)] + e.length * e.weight;
            if (d < dist[static_cast<std::size_t>(m)]) {
                dist[static_cast<std::size_t>(m)] = d;
                // The search runs outward from the stop, so the node it came from is the one to
                // drive to.
                next[static_cast<std::size_t>(m)] = n;
            }
        }
    }
}

// Returns a way without points when there are no edges or each way out is closed; otherwise it has
// at least two points, the first on the centre line of the truck's street.
StreetPlan::Way StreetPlan::plan(Vec2 at, Vec2 facing, Vec2 stop, int prefer) {
    Way way;
    if (edges_.empty()) return way;
    const Place truck = placeOf(at, facing, prefer);
    // With no facing, all strips holding the stop tie on alignment and the closest wins.
    const Place goal = placeOf(stop, {}, -1);
    way.edge = truck.edge;
    // The distances do not depend on the truck, so they hold while it moves and are worked out
    // again only for another stop.
    if (distancesFor_ != stop) {
        distancesTo(goal, dist_, next_);
        distancesFor_ = stop;
    }
    const std::vector<float>& dist = dist_;
    const std::vector<int>& next = next_;
    const Edge& e = edges_[static_cast<std::size_t>(truck.edge)];
    const Vec2 start = e.from + e.dir * truck.s;
    const Vec2 end = edges_[static_cast<std::size_t>(goal.edge)].from +
                     edges_[static_cast<std::size_t>(goal.edge)].dir * goal.s;
    // Turning round costs extra metres rather than being forbidden, so it is still chosen when the
    // other ways are closed or longer by more than that. A zero facing costs nothing.
    auto turnRound = [&](Vec2 leg) { return facing.dot(leg) < kAgainst ? kTurnRoundMetres : 0.0f; };
    // The three ways out: straight to the stop on this street, or by either end.
    float bestCost = kFar;
    int via = -1;  // -2: straight to the stop
    if (truck.edge == goal.edge && e.open(truck.s, goal.s)) {
        bestCost =
            std::abs(goal.s - truck.s) * e.weight + turnRound(e.dir * (goal.s >= truck.s ? 1.0f : -1.0f));
        via = -2;
    }
    if (e.open(0.0f, truck.s) && dist[static_cast<std::size_t>(e.a)] < kFar) {
        const float cost =
            truck.s * e.weight + dist[static_cast<std::size_t>(e.a)] + turnRound(e.dir * -1.0f);
        if (cost < bestCost) bestCost = cost, via = e.a;
    }
    if (e.open(truck.s, e.length) && dist[static_cast<std::size_t>(e.b)] < kFar) {
        const float cost =
            (e.length - truck.s) * e.weight + dist[static_cast<std::size_t>(e.b)] + turnRound(e.dir);
        if (cost < bestCost) bestCost = cost, via = e.b;
    }
    if (via == -1) return way;
    std::vector<Vec2> points{start};
    // Follows `next` until it turns negative: with via 3, next[3] 5 and next[5] -2, the points are
    // start, node 3, node 5, end. With via -2 the loop adds none.
    for (int n = via; n >= 0; n = next[static_cast<std::size_t>(n)])
        points.push_back(nodes_[static_cast<std::size_t>(n)]);
    points.push_back(end);
    // Only the corners: points where the way changes its direction.
    for (const Vec2& p : points) {
        if (!way.points.empty() && (p - way.points.back()).length() < kSamePoint) continue;
        if (way.points.size() >= 2) {
            const Vec2 a = unit(way.points.back() - way.points[way.points.size() - 2]);
            const Vec2 b = unit(p - way.points.back());
            // A gentle bend moves the last point on instead of adding one: (0, 0), (10, 0), (20,
            // 0), (20, 10) becomes (0, 0), (20, 0), (20, 10).
            if (std::abs(signedDegrees((std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kRadToDeg)) <
                kCornerDegrees)
                way.points.back() = p;
            else
                way.points.push_back(p);
            continue;
        }
        way.points.push_back(p);
    }
    // When truck and stop are within kSamePoint the end was dropped as a duplicate; adding it back
    // keeps a found way distinct from none.
    if (way.points.size() == 1) way.points.push_back(end);
    return way;
}

std::optional<StreetPlan::Turn> StreetPlan::nextTurn(const Way& way) {
    // Point 0 is the truck's place, so point 1 is a corner only if another point follows it; a way
    // of two points runs straight to the stop.
    if (way.points.size() < 3) return std::nullopt;
    return Turn{way.points[1], unit(way.points[2] - way.points[1])};
}

std::vector<StreetPlan::Street> StreetPlan::stripsOf(const GameObject& streets) {
    std::vector<Street> strips;
    for (const auto& child : streets.children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        const auto* shape = child->getComponent<Shape>();
        if (shape == nullptr || shape->kind != "rect") continue;
        // The absolute scale keeps a mirrored strip's size positive.
        const Vec2 size{shape->size.x * std::abs(child->scale().x),
                        shape->size.y * std::abs(child->scale().y)};
        // The longer side is the street's direction, so a strip drawn upright has 90 degrees added
        // to its rotation below.
        const bool alongX = size.x >= size.y;
        const float length = alongX ? size.x : size.y;
        const float width = alongX ? size.y : size.x;
        // A strip of asphalt is long and wide enough to drive; lines and patches are not streets.
        if (width < 4.0f || length < 2.0f * width) continue;
        const Vec2 dir = Vec2{1.0f, 0.0f}.rotated(child->rotation() + (alongX ? 0.0f : 90.0f));
        const Vec2 centre = child->position();
        strips.push_back({centre - dir * (length * 0.5f), centre + dir * (length * 0.5f), width});
    }
    return strips;
}

// The result is a snapshot: obstacles shown, hidden or moved afterwards do not change the plan's
// cuts.
StreetPlan StreetPlan::fromScene(const GameObject& streets, const GameObject& level) {
    const std::vector<Street> strips = stripsOf(streets);
    std::vector<Vec2> road;
    for (const auto& child : streets.children())
        if (const auto* route = child->getComponent<Route>(); route != nullptr && road.empty())
            road = route->points;
    std::vector<Block> blocks;
    forEachShown(level, [&](GameObject& o) {
        const auto* box = o.getComponent<BoxCollider>();
        // The truck's own box would otherwise cut the street it stands on.
        if (box == nullptr || o.tag() == "Player") return;
        // Triggers can be driven through and do not block, except those tagged "fail", which the
        // way must avoid.
        if (box->isTrigger && o.tag() != "fail") return;
        const Vec2 half{box->size.x * std::abs(o.scale().x) * 0.5f,
                        box->size.y * std::abs(o.scale().y) * 0.5f};
        blocks.push_back({o.position() + box->offset.rotated(o.rotation()), half, o.rotation()});
    });
    return StreetPlan(strips, blocks, road);
}

}  // namespace hr
