/*
 * Drives with a person's limits: what the eyes see in a frame becomes a wish, and the wish reaches
 * the controls some frames later. HumanBody::drive runs that chain, from the look through decide,
 * the reaction and the hands to the control actuator. The road and parking drivers differ in
 * decide: one follows the road or streets in view, the other runs straight legs into the bay.
 * restart begins a new try by setting the dice from the seed and dropping what was remembered. The
 * seed parser and the tally of failed tries stand beside the drivers.
 */
#include "app/autoplay_human.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "missions/parking_goal.h"
#include "platform/engine/engine.h"

namespace hr::app {

namespace {

// A person's delay: 0.2 to 0.3 s for a start, and a little more or less from look to look.
constexpr float kDelayShortest = 0.2f;
constexpr float kDelayLongest = 0.3f;
constexpr int kDelayJitterFrames = 2;
// Speeds the person keeps on the road, metres a second: straight, before a bend, before a
// sharp one; never faster than lets the road in view be covered in this many seconds.
constexpr float kCruise = 14.0f;
constexpr float kBend = 10.0f;
constexpr float kSharpBend = 7.0f;
// With 14 m of road in view this allows 10 m/s; the full cruise speed needs 19.6 m.
constexpr float kSeenAheadSeconds = 1.4f;
// The floor under that limit takes over below 6.3 m in view, so that the truck still creeps on
// when it sees almost no road.
constexpr float kSlowest = 4.5f;

float cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float headingError(Vec2 to, float heading) {
    return signedDegrees(std::atan2(to.y, to.x) * kRadToDeg - heading);
}

/// Throttle for a wished speed, braking when well over it.
float throttleFor(float speed, float wanted) {
    // Between the two limits the truck coasts, which keeps the pedals from flickering: for a wish
    // of 10 m/s it drives below 9 and brakes above 12.
    if (speed < wanted - 1.0f) return 1.0f;
    if (speed > wanted + 2.0f) return -1.0f;
    return 0.0f;
}

}  // namespace

// ---- the seeds and the table

std::vector<std::uint64_t> parseSeeds(const std::string& text, std::string& error) {
    std::vector<std::uint64_t> seeds;
    auto number = [&](const std::string& part, std::uint64_t& out) {
        // Eighteen digits fit in 64 bits, so stoull cannot overflow, and the digit test keeps out
        // signs, blanks and the second dash of "1-2-3".
        if (part.empty() || part.size() > 18 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        out = std::stoull(part);
        return true;
    };
    std::stringstream list(text);
    std::string part;
    bool any = false;
    while (std::getline(list, part, ',')) {
        any = true;
        const std::size_t dash = part.find('-');
        std::uint64_t lo = 0, hi = 0;
        if (dash == std::string::npos
                ? !number(part, lo)
                : !number(part.substr(0, dash), lo) || !number(part.substr(dash + 1), hi)) {
            error = "expected a seed, a list of seeds (1,2,3) or a range (1-10), got \"" + text + "\"";
            return {};
        }
        if (dash == std::string::npos) hi = lo;
        // The order is tested first because the unsigned difference would wrap. 1-1000 passes and
        // 1-1001 does not; the limit holds for one part, not for the whole list.
        if (hi < lo || hi - lo >= 1000) {
            error = "the range \"" + part + "\" must run upwards over at most 1000 seeds";
            return {};
        }
        for (std::uint64_t s = lo; s <= hi; ++s) seeds.push_back(s);
    }
    // getline yields no empty part after a closing comma, so "1," is caught here. any is tested
    // first because back() needs a text that is not empty.
    if (!any || text.back() == ',') {
        error = "expected a seed, a list of seeds (1,2,3) or a range (1-10), got \"" + text + "\"";
        return {};
    }
    return seeds;
}

// Apart from "wrong way", the result is the last word: each blank clears what was gathered and
// punctuation is passed over, so "You crashed!" gives "crashed".
std::string failWord(const std::string& sentence) {
    std::string lower(sentence.size(), ' ');
    std::transform(sentence.begin(), sentence.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.rfind("wrong way", 0) == 0) return "wrong way";
    std::string word;
    for (char c : lower) {
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '-') {
            word += c;
        } else if (!word.empty() && (c == ' ' || c == '\t')) {
            word.clear();
        }
    }
    return word.empty() ? "fail" : word;
}

// The place is rounded to whole units and becomes part of the key, so fails with the same word at
// (12.4, -3.6) and (11.8, -4.2) both count under "x=12,y=-4".
void FirstTries::failed(const std::string& word, Vec2 at) {
    const std::string where = word + " at x=" + std::to_string(static_cast<int>(std::lround(at.x))) +
                              ",y=" + std::to_string(static_cast<int>(std::lround(at.y)));
    for (auto& [text, count] : fails_)
        if (text == where) {
            ++count;
            return;
        }
    fails_.emplace_back(where, 1);
}

// tries_ holds the tries that went well; the failed ones are counted in fails_ alone and added
// here.
int FirstTries::tries() const {
    int all = tries_;
    for (const auto& fail : fails_) all += fail.second;
    return all;
}

std::string FirstTries::line(const std::string& mode, int level, int scheme) const {
    const int failCount = tries() - tries_;
    std::string text = mode + " level " + std::to_string(level) + " scheme " + std::to_string(scheme) + ": " +
                       std::to_string(tries_) + " of " + std::to_string(tries_ + failCount) +
                       " at the first try";
    if (fails_.empty()) return text;
    text += " (fails: ";
    for (std::size_t i = 0; i < fails_.size(); ++i) {
        const int n = fails_[i].second;
        text += (i > 0 ? ", " : "") + fails_[i].first + " " +
                (n == 1   ? "once"
                 : n == 2 ? "twice"
                          : std::to_string(n) + " times");
    }
    return text + ")";
}

// ---- the body

std::unique_ptr<HumanDriver> HumanDriver::forMode(const ModeRow& mode, BotScreen& screen,
                                                  ControlActuator& controls, int scheme) {
    switch (mode.botPlan) {
        case BotPlan::Road:
            return std::make_unique<HumanRoadDriver>(screen, controls, scheme);
        case BotPlan::Parking:
            return std::make_unique<HumanParkingDriver>(mode, screen, controls, scheme);
    }
    return nullptr;
}

HumanBody::HumanBody(BotScreen& screen, ControlActuator& controls, int scheme)
    : screen_(screen), controls_(controls), scheme_(scheme), eyes_(screen.engine()), hands_(scheme, dice_) {
    // The qualified call runs the base part alone; the derived drivers' members do not exist yet
    // at this point.
    HumanBody::restart(1);
}

// The dice are set first, since the delay and the new hands both use them; that order lets the
// same seed give the same start. The reaction is emptied so that no wish from the last try is
// carried out in this one.
void HumanBody::restart(std::uint64_t seed) {
    dice_ = HumanDice(seed * 0x2545f4914f6cdd1dull + 17);
    delay_ = static_cast<int>(std::lround(dice_.uniform(kDelayShortest, kDelayLongest) / Engine::kFixedStep));
    hands_ = HumanHands(scheme_, dice_);
    reaction_.forget();
    frame_ = 0;
    lastSeen_.reset();
    movedFrom_.reset();
}

bool HumanBody::drive() {
    ++frame_;
    const Sight sight = eyes_.look();
    if (sight.truckSeen) lastSeen_ = sight.truckAt;
    // Five outcomes, 0 to 4, shifted down to -2 to 2 frames.
    const int jitter = static_cast<int>(dice_.next() % (2 * kDelayJitterFrames + 1)) - kDelayJitterFrames;
    // The wish is decided on what is seen now but handed over with a delay; what act returns is
    // the wish due by this frame. Until one is due, the controls are let go.
    reaction_.see(frame_, decide(sight), delay_ + jitter);
    const std::optional<HumanWish> acting = reaction_.act(frame_);
    if (!acting) {
        controls_.release();
    } else {
        const HumanWish hand = hands_.move(*acting);
        controls_.apply(hand.steer, hand.throttle);
    }
    if (!sight.truckSeen) return false;
    if (!movedFrom_) movedFrom_ = sight.truckAt;
    // Progress here is one metre of movement in any direction since the last mark, not nearness to
    // a goal. A truck that stands or rocks within a metre reports none.
    if ((sight.truckAt - *movedFrom_).length() < 1.0f) return false;
    movedFrom_ = sight.truckAt;
    return true;
}

// ---- the road

void HumanRoadDriver::restart(std::uint64_t seed) {
    HumanBody::restart(seed);
    // The old place on the road must go: decide looks from 12 m behind it to 40 m past it, which
    // could shut out the road at the start.
    along_.reset();
    street_.reset();
}

// Overrides the throttle for a busy crossing ahead between 17 and 40 m; closer than that the truck
// carries on. At a standstill the throttle is 0 and not -1, because holding -1 would drive the
// truck backwards.
float HumanRoadDriver::waitForCars(const Sight& s, float throttle) {
    const Vec2 facing = Vec2{1.0f, 0.0f}.rotated(s.heading);
    for (Vec2 crossing : s.busyCrossings) {
        const Vec2 to = crossing - s.truckAt;
        if (to.dot(facing) > 0.0f && to.length() > 17.0f && to.length() < 40.0f)
            throttle = s.speed > 0.5f ? -1.0f : 0.0f;
    }
    return throttle;
}

HumanWish HumanRoadDriver::onStreets(const Sight& s) {
    const Vec2 facing = Vec2{1.0f, 0.0f}.rotated(s.heading);
    auto unitOf = [](Vec2 v) { return v * (1.0f / std::max(v.length(), 1e-4f)); };
    auto offOf = [&](const Sight::Street& st, Vec2 p) {
        const Vec2 d = unitOf(st.b - st.a);
        const float t = std::clamp((p - st.a).dot(d), 0.0f, (st.b - st.a).length());
        return (p - (st.a + d * t)).length();
    };
    // Streets are compared by their line, not by address, as street_ is a copy from an earlier
    // look. They match when nearly parallel in either sense (within about 8 degrees) and less than
    // 1 m apart sideways.
    auto sameLine = [&](const Sight::Street& x, const Sight::Street& y) {
        const Vec2 dx = unitOf(x.b - x.a), dy = unitOf(y.b - y.a);
        return std::abs(dx.dot(dy)) > 0.99f && std::abs(cross2(dx, y.a - x.a)) < 1.0f;
    };
    // The street the truck is on: the one under it that it faces along (the last one while
    // it is still under it and the truck has not turned off it).
    const Sight::Street* on = nullptr;
    float bestAlign = -1.0f;
    for (const Sight::Street& st : s.streets) {
        if (offOf(st, s.truckAt) > st.width * 0.5f + 1.5f) continue;
        const float align = std::abs(unitOf(st.b - st.a).dot(facing));
        // The last street is kept until the truck has turned about 53 degrees off it. By alignment
        // alone, the choice at a square corner would change over at 45 degrees and could flip back
        // and forth there.
        if (street_ && sameLine(st, *street_) && align > 0.6f) {
            on = &st;
            break;
        }
        if (align > bestAlign) {
            bestAlign = align;
            on = &st;
        }
    }
    if (on == nullptr || !s.arrowHeading) {
        street_.reset();
        if (!s.arrowHeading) return {0.0f, s.speed > 1.0f ? -1.0f : 0.0f};
        const float error = signedDegrees(*s.arrowHeading - s.heading);
        return {std::clamp(-error / 25.0f, -1.0f, 1.0f),
                throttleFor(s.speed, std::abs(error) > 60.0f ? 3.0f : 5.0f)};
    }
    street_ = *on;
    const Vec2 dir = unitOf(on->b - on->a);
    const Vec2 arrow = Vec2{1.0f, 0.0f}.rotated(*s.arrowHeading);
    // Where the middle line runs past the truck.
    const Vec2 middle = on->a + dir * (s.truckAt - on->a).dot(dir);
    Vec2 way = dir * (arrow.dot(dir) >= 0.0f ? 1.0f : -1.0f);
    std::optional<Vec2> turnAt;  // the corner where the arrow sends the truck into another street
    if (s.arrowAt) {
        const Vec2 at = *s.arrowAt;
        const float off = std::abs(cross2(dir, at - middle));
        way = dir * ((at - middle).dot(dir) >= 0.0f ? 1.0f : -1.0f);
        // The arrow marks a turn when it lies beyond the street's edge and points more than 60
        // degrees away from the street. On a street along y=0, 8 m wide, an arrow at (30, 12)
        // pointing along +y is 12 m off, so the corner is (30, 0).
        if (off > on->width * 0.5f && std::abs(arrow.dot(dir)) < 0.5f)
            turnAt = middle + dir * (at - middle).dot(dir);
    }
    const float speed = s.speed;
    float wanted = 11.0f;
    Vec2 aim;
    if (turnAt) {
        // The wished speed falls with the distance to the corner: 11 m/s from 28 m out, 6 at 8 m,
        // 4.5 from 2 m on.
        const float toCorner = (*turnAt - s.truckAt).dot(way);
        // Slow for the turn and begin it a few metres before the corner.
        wanted = std::clamp(4.0f + toCorner * 0.25f, 4.5f, 11.0f);
        // The turn begins earlier at speed: at 6 m/s it starts 6.1 m before the corner.
        if (toCorner < 4.0f + 0.35f * speed)
            aim = *turnAt + arrow * 9.0f;
        else
            aim = middle + way * std::clamp(6.0f + 0.5f * speed, 8.0f, 14.0f);
    } else {
        aim = middle + way * std::clamp(6.0f + 0.5f * speed, 8.0f, 14.0f);
        // The stop ahead on this street: come to it gently.
        if (s.arrowAt) wanted = std::clamp(3.0f + 0.3f * (*s.arrowAt - s.truckAt).length(), 5.0f, 11.0f);
    }
    const float error = headingError(aim - s.truckAt, s.heading);
    if (way.dot(facing) < -0.3f && !turnAt) {
        // The arrow points back along the street: round at walking pace on full lock.
        wanted = 3.0f;
    }
    float throttle = throttleFor(speed, wanted);
    // Far off the aim, this replaces the throttle worked out from wanted: the truck slows to 4 m/s
    // but keeps rolling, since it cannot turn while it stands.
    if (std::abs(error) > 70.0f) throttle = speed > 4.0f ? -1.0f : 1.0f;
    return {std::clamp(-error / 25.0f, -1.0f, 1.0f), waitForCars(s, throttle)};
}

HumanWish HumanRoadDriver::decide(const Sight& s) {
    if (!s.truckSeen) return {};
    if (s.road.empty() && !s.streets.empty()) return onStreets(s);
    // The stretch of road nearest the truck, near where it was last (a road that passes near
    // itself is not taken for the other stretch).
    std::size_t near = s.road.size();
    float nearest = 1e9f;
    for (std::size_t i = 0; i < s.road.size(); ++i) {
        const float d = (s.road[i].at - s.truckAt).length();
        // On the first look along_ is empty and the whole road in view counts.
        const bool plausible =
            !along_ || (s.road[i].along > *along_ - 12.0f && s.road[i].along < *along_ + 40.0f);
        if (plausible && d < nearest) {
            nearest = d;
            near = i;
        }
    }
    const float speed = s.speed;
    // For a road 8 m wide, off the road means more than 18 m from its nearest point. along_ keeps
    // its last value meanwhile.
    if (near == s.road.size() || nearest > s.roadWidth * 1.5f + 6.0f) {
        // Off the road in view: the way the arrow points, slowly.
        if (!s.arrowHeading) return {0.0f, speed > 1.0f ? -1.0f : 0.0f};
        const float error = signedDegrees(*s.arrowHeading - s.heading);
        return {std::clamp(-error / 25.0f, -1.0f, 1.0f),
                throttleFor(speed, std::abs(error) > 60.0f ? 3.0f : 5.0f)};
    }
    along_ = s.road[near].along;
    // The road on from there, as far as it shows without a break.
    std::size_t end = near;
    while (end + 1 < s.road.size() && s.road[end + 1].along - s.road[end].along < 2.5f) ++end;
    const float from = s.road[near].along;
    const float seenAhead = s.road[end].along - from;
    const float look = std::clamp(7.0f + 0.5f * speed, 9.0f, 16.0f);
    std::size_t aim = near;
    while (aim < end && s.road[aim + 1].along <= from + look) ++aim;
    auto pointAt = [&](float distance) {
        std::size_t i = near;
        while (i < end && s.road[i + 1].along <= from + distance) ++i;
        return s.road[i].at;
    };
    const Vec2 aimAt = s.road[aim].at;
    // With no road point ahead to aim at, the wheel stays straight; the nearest point may lie
    // beside or behind the truck and would pull it round.
    const float error = aim == near ? 0.0f : headingError(aimAt - s.truckAt, s.heading);
    // How the road in view bends over the next 35 m.
    float bend = 0.0f;
    // Two stretches are compared, the first 5 m and the far end of the view: 30 to 40 m when that
    // much shows, 14 to 20 m when 20 m does. Below 12 m no bend is measured, but the limit on
    // speed by sight is then 8.6 m/s or less.
    if (seenAhead > 12.0f) {
        const Vec2 a = pointAt(5.0f) - pointAt(0.0f);
        const Vec2 b = pointAt(std::min(40.0f, seenAhead)) - pointAt(std::min(30.0f, seenAhead - 6.0f));
        bend = std::abs(signedDegrees((std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kRadToDeg));
    }
    float wanted = bend > 50.0f ? kSharpBend : bend > 20.0f ? kBend : kCruise;
    wanted = std::min(wanted, std::max(kSlowest, seenAhead / kSeenAheadSeconds));
    float throttle = throttleFor(speed, wanted);
    if (std::abs(error) > 70.0f) throttle = speed > 4.0f ? -1.0f : 1.0f;
    // Left is a turn counter-clockwise: a positive error wants the wheel to the left.
    return {std::clamp(-error / 25.0f, -1.0f, 1.0f), waitForCars(s, throttle)};
}

// ---- parking

void HumanParkingDriver::restart(std::uint64_t seed) {
    HumanBody::restart(seed);
    // With no legs left, decide plans the way in again once the bay is in view.
    legs_.clear();
    leg_ = 0;
}

// Null when the level has no slot in the list; the slot itself may be null too, so callers must
// test the result.
const GameObject* HumanParkingDriver::bay() const {
    const auto* goal = dynamic_cast<const ParkingGoal*>(screen_.active("ParkingGoal"));
    const int n = mode_.level();
    if (goal == nullptr || n < 0 || n >= static_cast<int>(goal->bays.size())) return nullptr;
    return goal->bays[n];
}

HumanWish HumanParkingDriver::decide(const Sight& s) {
    if (!s.truckSeen || !s.view) return {};
    const GameObject* marked = bay();
    const ParkingBay* goal = marked != nullptr ? marked->getComponent<ParkingBay>() : nullptr;
    // The bay's lines are drawn: once they are in view the person lines up with them.
    if (legs_.empty() && goal != nullptr && s.view->contains(marked->position())) {
        // The legs are laid once, from where the truck stands when the bay's centre first comes
        // into view, and stay fixed until restart.
        const Vec2 centre = marked->position();
        const Vec2 axis = Vec2{1.0f, 0.0f}.rotated(marked->rotation());
        const float half = goal->size.x * 0.5f;
        const bool mouthAtPlus =
            (centre + axis * half - s.truckAt).length() < (centre - axis * half - s.truckAt).length();
        const Vec2 in = mouthAtPlus ? axis * -1.0f : axis;
        const Vec2 facing = Vec2{1.0f, 0.0f}.rotated(marked->rotation() + goal->heading);
        // For a bay 12 m long, backing in means driving to 12 m from the centre, on out to 20 m,
        // then reversing in; nose first lines up at 16 m. A tolerance of 90 degrees or more leads
        // to the nose-first way.
        if (goal->headingTolerance < 90.0f && facing.dot(in) < 0.0f) {
            const Vec2 turned = centre - in * (half + 14.0f);
            const Vec2 turn = turned + in * 8.0f;
            legs_ = {
                {s.truckAt, turn, false, false}, {turn, turned, false, false}, {turned, centre, true, true}};
        } else {
            const Vec2 lineUp = centre - in * (half + 10.0f);
            legs_ = {{s.truckAt, lineUp, false, false}, {lineUp, centre, false, true}};
        }
        leg_ = 0;
    }
    if (legs_.empty()) {
        if (!s.arrowHeading) return {0.0f, s.speed > 0.5f ? -1.0f : 0.0f};
        const float error = signedDegrees(*s.arrowHeading - s.heading);
        return {std::clamp(-error / 25.0f, -1.0f, 1.0f), throttleFor(s.speed, 4.0f)};
    }
    const Leg* leg = &legs_[leg_];
    Vec2 dir = leg->to - leg->from;
    float length = dir.length();
    // The lower limit on the length avoids a division by zero when the truck already stands at the
    // leg's end; such a leg is left at once by the test below.
    dir = dir * (1.0f / std::max(length, 1e-3f));
    float along = (s.truckAt - leg->from).dot(dir);
    // Progress is measured along the leg, so a truck that passes wide of the end still goes on to
    // the next one. The final leg must be marked last, as that alone keeps leg_ inside the list.
    if (!leg->last && length - along < 1.5f) {
        leg = &legs_[++leg_];
        dir = leg->to - leg->from;
        length = dir.length();
        dir = dir * (1.0f / std::max(length, 1e-3f));
        along = (s.truckAt - leg->from).dot(dir);
    }
    const float remaining = length - along;
    // The aim lies on the leg's line, not straight ahead of the truck, so a sideways offset is
    // steered out.
    const Vec2 aim = leg->from + dir * (along + 4.0f) - s.truckAt;
    const float moving = signedDegrees(s.heading + (leg->reverse ? 180.0f : 0.0f));
    const float error = headingError(aim, moving);
    const float steer = std::clamp((leg->reverse ? error : -error) / 25.0f, -1.0f, 1.0f);
    const float push = leg->reverse ? -1.0f : 1.0f;
    const float speed = leg->reverse ? -s.ahead : s.ahead;  // along the leg's way
    // On the last leg the speed falls with the distance: 3 m/s from 6 m out, 2 at 4 m, 0.8 below
    // 1.6 m.
    float want = leg->last ? std::clamp(remaining * 0.5f, 0.8f, 3.0f) : 4.5f;
    if (std::abs(error) > 30.0f) want = std::min(want, 2.0f);
    float throttle = 0.0f;
    // Past the centre remaining is negative and this branch still holds, so the truck brakes
    // against its way and then lets go.
    if (leg->last && remaining < 0.4f)
        throttle = speed > 0.3f ? -push : 0.0f;
    else if (speed < want - 0.5f)
        throttle = push;
    else if (speed > want + 1.0f)
        throttle = -push;
    return {steer, throttle};
}

}  // namespace hr::app
