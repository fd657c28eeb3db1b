#pragma once
// The parking goal: each parking level marks one bay, and the truck is parked once the whole
// truck has stood inside that bay's lines, below walking speed, for 1.5 s of scaled game time
// while the player drives (the driving interface shown). Then the goal holds the truck, silences
// its engine, hides `UI`, shows the "PARKED" panel with the time the player took, freezes play
// and asks for the rectangle banner and an interstitial, as a mission's end does. It writes
// nothing to the saved progress.
//
//   ParkingBay   on each level's bay: the inside of its painted lines, the heading the truck
//                must stand in (a loading dock is backed into), and the lines' colour, which
//                turns from `lineColor` to `fitColor` with the share of the truck inside
//   ParkingGoal  once per scene: the bay of the selected parking level, the hold and the end
//
// Neither changes what `ParkingMode` or `FreePlayer` do: a "fail" zone still fails the truck
// (the goal stops counting once `UI` is hidden), and the controller's buttons stay as they are.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace hr {

class ParkingMode;
class Text;

class ParkingBay : public Behaviour {
  public:
    /// The inside of the bay's lines, metres along the bay object's x and y axes, centred on it.
    Vec2 size{10.0f, 4.0f};
    /// The heading the truck's front must have, degrees from the bay's x axis (counter-clockwise).
    float heading = 0.0f;
    /// How far the truck may turn from `heading` and still count, degrees; 180: either way.
    float headingTolerance = 180.0f;
    /// The painted lines: their Shapes take the colour of the fit.
    ObjectTable lines;
    /// Shown while the whole truck stands inside, facing the right way (the floor lights up).
    ObjectRef fill;
    Color lineColor{244, 244, 236, 255};
    Color fitColor{58, 212, 106, 255};
    /// The lines' colour while the whole truck is inside but facing the wrong way.
    Color wrongWayColor{242, 169, 0, 255};

    /// The share (0..1) of the rectangle `corners` (four world points in order round it) that
    /// lies inside the bay's lines.
    float shareInside(const Vec2 (&corners)[4]) const;
    /// Every corner inside the lines.
    bool wholeInside(const Vec2 (&corners)[4]) const;
    /// A truck turned `degrees` (world) faces as the bay asks.
    bool facesRightWay(float degrees) const;
    /// Colours the lines for a truck with `share` inside; `fits`: whole, and the right way.
    void showFit(float share, bool wholeInside, bool fits);

    std::string validate() const override;

  private:
    Vec2 toBay(Vec2 world) const;
    float shownShare_ = -1.0f;
    int shownState_ = -1;
};

class ParkingGoal : public Behaviour {
  public:
    /// The scene's mission controller: its truck and its `UI`.
    Ref<ParkingMode> Manager;
    /// Per level: the object carrying the level's ParkingBay.
    ObjectTable bays;
    /// The "PARKED" panel, shown when the truck is parked.
    ObjectRef parkedpanel;
    /// The panel's text that tells the time the player took.
    Ref<Text> time;
    /// What the time follows ("Parked in 23.4 s").
    std::string timePrefix = "Parked in ";
    /// Below this speed the truck counts as standing, metres per second (walking pace).
    float walkingSpeed = 1.4f;
    /// How long the truck must stand in the bay, seconds of scaled game time.
    float holdSeconds = 1.5f;

    void update() override;
    /// The parking level selection, leaving the rectangle banner behind.
    void levels();

    bool parked() const { return parked_; }

    std::string validate() const override;

  private:
    void park(GameObject& truck);

    double driven_ = 0.0;
    double held_ = 0.0;
    bool parked_ = false;
};

}  // namespace hr
