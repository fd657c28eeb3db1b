#pragma once
// StreetPlan: the way to a stop along a city's streets, as the objective arrow shows it.
//
// The streets are straight strips of asphalt: each one's middle line is a way, the places
// where two middle lines meet are crossings, and a street's own ends are dead ends. What blocks
// a street (a fail zone or a solid thing over its middle line, as the closed end of a one-way
// street) cuts it there: the way never passes a cut. The plan is the shortest way from where the
// truck is to the stop, turning the truck round only when that saves more than
// kTurnRoundMetres; its corners are where the way changes direction. The level's laid-out road
// (the way its holds and crossings were placed and checked for) is the way shown while the
// truck keeps to it: a street off it counts kOffRoadFactor times its length, so that another
// way wins only where it is much shorter, as from a truck that has left the road.
//
// fromScene gathers the streets (the rect shapes directly under a level's street object) and
// what blocks them (the shown box colliders of the level that are fail zones or solid), and
// the laid-out road (a Route under the street object).

#include <optional>
#include <vector>

#include "platform/engine/math.h"

namespace hr {

class GameObject;

class StreetPlan {
  public:
    /// A street's middle line from `a` to `b` and its width, world metres.
    struct Street {
        Vec2 a, b;
        float width = 11.0f;
    };
    /// A box that blocks what it covers: its centre, half its size along its own axes and its
    /// turn (degrees, counter-clockwise), world metres.
    struct Block {
        Vec2 centre;
        Vec2 half;
        float rotation = 0.0f;
    };
    /// The way to the stop: `points` from the truck's place on its street through every corner
    /// to the stop's place on its street; empty when no street leads there.
    struct Way {
        std::vector<Vec2> points;
        /// The street the truck was taken to be on (an index for `prefer`).
        int edge = -1;
    };

    /// Turning the truck round is taken only when it saves more than this.
    static constexpr float kTurnRoundMetres = 30.0f;
    /// A block this near a middle line cuts it (the truck cannot pass beside it).
    static constexpr float kBlockMargin = 1.0f;
    /// A street off the laid-out road counts this many times its length.
    static constexpr float kOffRoadFactor = 1.5f;

    StreetPlan() = default;
    /// `road`: the laid-out road's points (empty: every street counts its length).
    StreetPlan(const std::vector<Street>& streets, const std::vector<Block>& blocks,
               const std::vector<Vec2>& road = {});

    /// The streets under `streets` (rect shapes of its shown children) and the blocks of
    /// `level` (its shown fail zones and solid box colliders, the truck's own left out).
    static StreetPlan fromScene(const GameObject& streets, const GameObject& level);
    /// The streets drawn under `streets`: its shown children's rect shapes that are long and
    /// wide enough to drive (the lines and patches on them are not streets).
    static std::vector<Street> stripsOf(const GameObject& streets);

    bool empty() const { return edges_.empty(); }
    /// The way from `at`, the truck facing `facing` (a unit vector; zero when unknown), to
    /// `stop`. `prefer` is the edge of the last plan: kept while the truck is still on it and
    /// facing along it, so that a crossing does not make the plan swap streets back and forth.
    /// The distances to the stop are kept from one call to the next while the stop stays.
    Way plan(Vec2 at, Vec2 facing, Vec2 stop, int prefer = -1);
    /// The first corner of `way` and the way on from it, or none when the next point is the
    /// stop itself.
    struct Turn {
        Vec2 corner;
        Vec2 onwards;  ///< unit vector of the way after the corner
    };
    static std::optional<Turn> nextTurn(const Way& way);

  private:
    struct Edge {
        int a = -1, b = -1;  ///< node indices, a at s = 0
        Vec2 from, dir;      ///< the middle line's start and its unit direction
        float length = 0.0f;
        float width = 11.0f;
        float weight = 1.0f;                        ///< what a metre of it counts
        std::vector<std::pair<float, float>> cuts;  ///< blocked stretches, metres from `from`
        bool open(float s0, float s1) const;        ///< no cut between s0 and s1
    };
    struct Place {
        int edge = -1;
        float s = 0.0f;
        float off = 0.0f;  ///< distance from the middle line
    };
    Place placeOf(Vec2 p, Vec2 facing, int prefer) const;
    /// Distances to `stop` from every node, with the next node towards it (-2: the stop's edge).
    void distancesTo(const Place& stop, std::vector<float>& dist, std::vector<int>& next) const;

    std::vector<Vec2> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> edgesAt_;  ///< per node, the edges that meet there
    // The distances to the stop of the last plan, and where that stop was.
    std::optional<Vec2> distancesFor_;
    std::vector<float> dist_;
    std::vector<int> next_;
};

}  // namespace hr
