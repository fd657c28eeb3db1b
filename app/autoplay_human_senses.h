#pragma once
// The senses and hands of the bot that plays like a person (--autoplay-human):
//
//   HumanEyes      what the screen shows of the world: the part of the drawn road inside the
//                  main camera's view (nothing of it beyond; a level's road that is not drawn,
//                  as the city's, is not seen), the city's streets in view, the truck, the cars
//                  at the crossings in view, the objective line, where its arrow stands and
//                  the way it points.
//   Reaction       what was seen acted on only after a person's delay (about 0.25 s).
//   HumanHands     a wish of steering and throttle turned into what a hand does: with the
//                  buttons, taps and holds of a whole button; with the tilt and the wheel, the
//                  wished angle with the wobble of a hand; pedals pressed and let go, never
//                  faster than a person can.
//
// The seed of a start sets the delay, the wobble and the timing of the taps.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_screen.h"
#include "platform/engine/math.h"

namespace hr {
class Engine;
class GameObject;
class Objective;
class TrafficStop;
}  // namespace hr

namespace hr::app {

/// A small seeded generator (splitmix64): the same seed gives the same person on every machine.
class HumanDice {
  public:
    explicit HumanDice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    /// Uniform in [lo, hi).
    float uniform(float lo, float hi);

  private:
    std::uint64_t state_;
};

/// The part of the world the main camera shows, world metres.
struct ViewBox {
    Vec2 centre;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    bool contains(Vec2 p) const {
        return p.x >= centre.x - halfWidth && p.x <= centre.x + halfWidth && p.y >= centre.y - halfHeight &&
               p.y <= centre.y + halfHeight;
    }
};

/// One look at the screen.
struct Sight {
    std::optional<ViewBox> view;  ///< none while no camera shows the world
    bool truckSeen = false;
    Vec2 truckAt;
    float heading = 0.0f;  ///< degrees, counter-clockwise from world +x
    float speed = 0.0f;    ///< metres a second, as the truck is seen to move
    float ahead = 0.0f;    ///< of it along the way the truck faces (negative: backing)
    /// The road's middle line inside the view, a point every 2 m in the road's own order, each
    /// with how far along the road it lies. The road outside the view is not in it.
    struct RoadPoint {
        Vec2 at;
        float along;
    };
    std::vector<RoadPoint> road;
    float roadWidth = 0.0f;
    /// The streets in view (the city's), each the part of its middle line inside the view.
    struct Street {
        Vec2 a, b;
        float width = 0.0f;
    };
    std::vector<Street> streets;
    /// The heading (degrees) the objective arrow points, when it is shown.
    std::optional<float> arrowHeading;
    /// The stop the arrow hovers over when the stop is on screen, world metres.
    std::optional<Vec2> stopSeen;
    /// Where the arrow stands in the world when it stands on the screen rather than on the
    /// ring round its edge (over a stop, or over the corner of the next turn).
    std::optional<Vec2> arrowAt;
    std::string objective;  ///< the objective line, empty while it is hidden
    /// Cars in view moving in or near a crossing, with the crossing's place.
    std::vector<Vec2> busyCrossings;
};

class HumanEyes {
  public:
    explicit HumanEyes(Engine& engine) : engine_(engine), looks_(engine) {}
    /// Looks at the screen as it is now.
    Sight look();
    /// The part of the world the camera the renderer uses shows, or none.
    static std::optional<ViewBox> cameraView(Engine& engine);

  private:
    Engine& engine_;
    // The shown objectives and crossings, kept while the tree stays as it was.
    TreeLooks looks_;
    bool listed_ = false;
    std::vector<const Objective*> objectives_;
    std::vector<const TrafficStop*> crossings_;
    // The streets of the shown level, read once per streets object.
    const GameObject* streetsOf_ = nullptr;
    std::vector<Sight::Street> streets_;
};

/// Acts on what was seen after a delay: a wish seen at frame F is acted on from frame F plus
/// the delay; until the first wish is due there is none.
template <class Wish>
class Reaction {
  public:
    void see(long frame, const Wish& wish, int delayFrames) {
        long due = frame + std::max(delayFrames, 0);
        if (!queue_.empty()) due = std::max(due, queue_.back().due);  // no overtaking
        queue_.push_back({due, wish});
    }
    std::optional<Wish> act(long frame) {
        while (!queue_.empty() && queue_.front().due <= frame) {
            acting_ = queue_.front().wish;
            queue_.pop_front();
        }
        return acting_;
    }
    void forget() {
        queue_.clear();
        acting_.reset();
    }

  private:
    struct Due {
        long due;
        Wish wish;
    };
    std::deque<Due> queue_;
    std::optional<Wish> acting_;
};

struct HumanWish {
    float steer = 0.0f;     ///< -1 full left .. 1 full right
    float throttle = 0.0f;  ///< 1 ahead, -1 brake, 0 neither
};

class HumanHands {
  public:
    /// A press or a let-go lasts at least this many frames (0.1 s).
    static constexpr int kShortestPress = 6;

    HumanHands(int scheme, HumanDice& dice);
    /// What the hand does this frame for `wish`: with the buttons a steer of -1, 0 or 1 and
    /// with every scheme a throttle of -1, 0 or 1.
    HumanWish move(const HumanWish& wish);
    void letGo();

  private:
    int pedalFor(float throttle) const;
    int buttonFor(float steer);

    int scheme_;
    HumanDice* dice_;
    int pedal_ = 0;
    int pedalFrames_ = 1000;
    int button_ = 0;
    int buttonFrames_ = 1000;
    int tapPhase_ = 0;
    int tapPeriod_;
    float wobble_ = 0.0f;
    float wobbleSize_;
    float handAngle_ = 0.0f;
};

}  // namespace hr::app
