/*
 * Measures each frame how the truck stands in the selected level's bay and ends the run once it
 * has stood there long enough. ParkingGoal::update() turns the truck's BoxCollider into four world
 * corners, and ParkingBay moves them into its own axes to answer three questions: what share is
 * inside, whether all of it is, and whether it faces the right way. The answers go back to the bay
 * for its colours and feed the hold timer. When the hold is full, park() runs once, stops play and
 * passes the driven time to saveRun().
 */
#include "missions/parking_goal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/ads.h"
#include "missions/parking_mode.h"
#include "missions/run_rating.h"
#include "missions/run_record.h"
#include "missions/truck.h"
#include "platform/engine/registry.h"
#include "platform/engine/shape.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/modes.h"

namespace hr {

namespace {

// Shares and times compare with this much slack, so that a truck exactly on a line and a
// hold of exactly 90 frames of 1/60 s count as they read.
constexpr float kShareSlack = 1e-4f;
// The hold is a sum of frame times, and 90 additions of 1/60 can end a hair under 1.5; without the
// slack that would cost one more frame.
constexpr double kTimeSlack = 1e-6;

// Mixes each channel in float, so a falling channel does not wrap: 244 towards 58 at t = 0.5 gives
// 244 - 93 = 151. `t` must stay within 0..1 for the result to fit a byte.
Color blend(Color a, Color b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// The shoelace sum gives twice the signed area; the absolute value makes the winding irrelevant.
// Points must follow the outline in order. An empty polygon gives 0, as the loop and its modulo
// never run.
float area(const std::vector<Vec2>& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

/// Keeps the part of `polygon` on the side of the line through axis `axis` = `limit` where
/// `sign` * coordinate <= `sign` * limit (one edge of an axis-aligned box).
std::vector<Vec2> clipAxis(const std::vector<Vec2>& polygon, int axis, float limit, float sign) {
    auto coord = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
    // `sign` flips the comparison so that one test serves both edges: with -1 and limit -5 it
    // reads -x <= 5, that is x >= -5.
    auto inside = [&](Vec2 p) { return sign * coord(p) <= sign * limit; };
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        // The outline crosses the line only where one end is inside and the other is not, so the
        // two coordinates differ and the division below cannot be by zero. From 3 to 7 with limit
        // 5, t = 2 / 4 = 0.5.
        if (ina != inb) {
            const float t = (limit - coord(a)) / (coord(b) - coord(a));
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

}  // namespace

// ------------------------------------------------------------------ ParkingBay

Vec2 ParkingBay::toBay(Vec2 world) const {
    // Undoes the bay's placement in reverse: first the position, then the rotation. Scale is not
    // undone, so `size` is compared in world units.
    return (world - gameObject().position()).rotated(-gameObject().rotation());
}

float ParkingBay::shareInside(const Vec2 (&corners)[4]) const {
    std::vector<Vec2> polygon;
    for (Vec2 c : corners) polygon.push_back(toBay(c));
    // Taken before clipping, as the base of the share. A truck box without area returns here and
    // never reaches the division.
    const float whole = area(polygon);
    if (whole <= 0.0f) return 0.0f;
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Each pass trims what the last one left, one edge of the bay at a time. A 6 x 2 box with half
    // its length past an edge goes from area 12 to 6, a share of 0.5.
    polygon = clipAxis(polygon, 0, hx, 1.0f);
    polygon = clipAxis(polygon, 0, -hx, -1.0f);
    polygon = clipAxis(polygon, 1, hy, 1.0f);
    polygon = clipAxis(polygon, 1, -hy, -1.0f);
    return polygon.size() < 3 ? 0.0f : std::clamp(area(polygon) / whole, 0.0f, 1.0f);
}

// Testing the corners is enough: the bay is convex, so a box with all four corners inside lies
// inside as a whole.
bool ParkingBay::wholeInside(const Vec2 (&corners)[4]) const {
    const float hx = size.x * 0.5f + kShareSlack, hy = size.y * 0.5f + kShareSlack;
    return std::all_of(std::begin(corners), std::end(corners), [&](Vec2 c) {
        const Vec2 p = toBay(c);
        return std::abs(p.x) <= hx && std::abs(p.y) <= hy;
    });
}

bool ParkingBay::facesRightWay(float degrees) const {
    // The difference is taken in the bay's own frame and wrapped before the test. With the bay at
    // 90, `heading` 180 and the truck at 265 degrees it is -5, which a tolerance of 10 accepts.
    return std::abs(signedDegrees(degrees - gameObject().rotation() - heading)) <=
           headingTolerance + kShareSlack;
}

void ParkingBay::showFit(float share, bool whole, bool fits) {
    // 0 partly inside, 1 whole but the wrong way, 2 parked right
    const int state = fits ? 2 : whole ? 1 : 0;
    // Repaints only on a new state or a visible change of share. `shownShare_` keeps the last
    // painted share, so a slow creep still adds up to a repaint; the starting state of -1 makes
    // the first call paint.
    if (state == shownState_ && std::abs(share - shownShare_) < 0.01f) return;
    shownState_ = state;
    shownShare_ = share;
    const Color colour = state == 2   ? fitColor
                         : state == 1 ? wrongWayColor
                                      : blend(lineColor, fitColor, share);
    for (GameObject* line : lines) {
        if (line == nullptr) continue;
        if (auto* shape = line->getComponent<Shape>()) shape->color = colour;
    }
    if (fill != nullptr && fill->activeSelf() != fits) fill->setActive(fits);
}

std::string ParkingBay::validate() const {
    // Written as a negated test so that a NaN is refused too, which `size.x <= 0` would let
    // through.
    if (!(size.x > 0.0f && size.y > 0.0f)) return "a ParkingBay needs a size above 0 both ways";
    if (!(headingTolerance >= 0.0f && headingTolerance <= 180.0f))
        return "headingTolerance must be 0..180 degrees";
    return {};
}

// ------------------------------------------------------------------ ParkingGoal

void ParkingGoal::update() {
    if (parked_) return;
    if (Manager == nullptr) return warnMissingField(&Manager);
    GameObject* truck = Manager->truck();
    GameObject* bayObject = entry(bays, kParkingMode.level());
    if (truck == nullptr || bayObject == nullptr) return;
    auto* bay = bayObject->getComponent<ParkingBay>();
    if (bay == nullptr) return warnMissing("the ParkingBay of " + bayObject->path());
    const auto* box = truck->getComponent<BoxCollider>();
    if (box == nullptr) return warnMissing("the truck's BoxCollider");

    const Vec2 h = box->size * 0.5f;
    // Listed in order round the box, as the area in shareInside() needs; swapping two would cross
    // the outline. toWorld() carries the collider's offset along with the truck.
    const Vec2 corners[4] = {
        truck->toWorld(box->offset + Vec2{h.x, h.y}), truck->toWorld(box->offset + Vec2{-h.x, h.y}),
        truck->toWorld(box->offset + Vec2{-h.x, -h.y}), truck->toWorld(box->offset + Vec2{h.x, -h.y})};
    const bool whole = bay->wholeInside(corners);
    const bool fits = whole && bay->facesRightWay(truck->rotation());
    // Comes before the `UI` test, so the lines keep showing the fit even while the clock stands
    // still.
    bay->showFit(bay->shareInside(corners), whole, fits);

    // Only while the player drives: in the opening, a pause or a fail the hold and the clock
    // stand still (so a fail in the bay never ends parked).
    if (Manager->UI == nullptr || !Manager->UI->activeInScene()) return;
    const double dt = engine().deltaTime();
    // Counted before the hold is tested, so the time reported includes the final stand in the bay.
    driven_ += dt;
    const auto* body = truck->getComponent<Rigidbody>();
    const bool standing = body != nullptr && body->speed() < walkingSpeed;
    // One frame of moving, leaving the lines or turning too far drops the hold to 0; it does not
    // resume from where it was. Without a Rigidbody the truck never counts as standing.
    held_ = fits && standing ? held_ + dt : 0.0;
    if (held_ + kTimeSlack >= holdSeconds) park(*truck);
}

// Missing parts of the truck or the panel only raise a warning, so the run still ends and is still
// saved.
void ParkingGoal::park(GameObject& truck) {
    // Set first: update() returns on it from now on, so the end runs once and the lines keep their
    // last colour.
    parked_ = true;
    if (!setTruckDrag(&truck, 20)) warnMissing("the truck's Rigidbody");
    if (auto* vehicle = truck.getComponent<VehicleController>())
        vehicle->setMaxEngineVolume(0);
    else
        warnMissing("the truck's VehicleController");
    hide(Manager->UI, "UI");
    if (time != nullptr)
        time->setText(timePrefix + formatSeconds(driven_));
    else
        warnMissing("time");
    show(parkedpanel);
    engine().setTimeScale(0.0);
    // The lot's bests are the one thing parking saves (missions/run_record.h).
    saveRun(engine(), {}, 0, driven_);
    // The banner swap and the interstitial follow whether or not the save succeeded, as the result
    // of saveRun() is not used.
    Ads::Instance(engine()).HideSmallBanner();
    Ads::Instance(engine()).ShowRectangleBanner();
    Ads::Instance(engine()).ShowInterstitial();
}

void ParkingGoal::levels() {
    // Takes down the banner that park() put up, before the scene that showed it is replaced.
    Ads::Instance(engine()).HideRectangleBanner();
    engine().loadScene(kParkingMode.levelScene);
}

std::string ParkingGoal::validate() const {
    if (!(holdSeconds > 0.0f)) return "holdSeconds must be above 0";
    if (!(walkingSpeed > 0.0f)) return "walkingSpeed must be above 0";
    return {};
}

HR_REGISTER_COMPONENT(ParkingGoal) {
    registry.add<ParkingBay>("ParkingBay")
        .field("size", &ParkingBay::size)
        .field("heading", &ParkingBay::heading)
        .field("headingTolerance", &ParkingBay::headingTolerance)
        .field("lines", &ParkingBay::lines)
        .field("fill", &ParkingBay::fill)
        .field("lineColor", &ParkingBay::lineColor)
        .field("fitColor", &ParkingBay::fitColor)
        .field("wrongWayColor", &ParkingBay::wrongWayColor);
    registry.add<ParkingGoal>("ParkingGoal")
        .field("Manager", &ParkingGoal::Manager)
        .field("bays", &ParkingGoal::bays, IndexedBy::Level)
        .field("parkedpanel", &ParkingGoal::parkedpanel)
        .field("time", &ParkingGoal::time)
        .field("timePrefix", &ParkingGoal::timePrefix)
        .field("walkingSpeed", &ParkingGoal::walkingSpeed)
        .field("holdSeconds", &ParkingGoal::holdSeconds)
        .op("levels", &ParkingGoal::levels);
}

}  // namespace hr
