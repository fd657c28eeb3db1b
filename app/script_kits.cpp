// Script commands of the kits: driving (key, drag), zones (enter, exit) and the expects on
// drag, engine volume, control scheme, animators, cameras, speeds, tags and sounds.
//
// A zone is an active object with a trigger collider, chosen by "tag:TAG" or "type:CLASS"
// (a component of that class on the zone's object): the nearest to the truck, or with a
// number N the N-th (from 0) in scene file order. `enter ... alone` places the truck at the
// spot of the zone nearest its centre where it touches no other zone.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/control_selector.h"
#include "platform/vehicle/vehicle_controller.h"

namespace hr::app {

namespace {

/// One second of game time: how long enter and exit wait for their contact.
constexpr int kContactFrames = 60;

// What enter and exit are told about their zone. parseSelector is where one is made from a script
// word, so `name` is not empty there.
struct Selector {
    std::string kind;  ///< "tag" or "type"
    std::string name;
    // Puts the word back together as the script wrote it, for the failure messages.
    std::string text() const { return kind + ":" + name; }
};

// Takes a word apart at its prefix: "tag:Gate" gives kind "tag" and name "Gate". A word with
// neither prefix, or with nothing after the colon ("tag:"), gives nothing. A further colon stays
// in the name, so "tag:a:b" names the tag "a:b".
std::optional<Selector> parseSelector(const std::string& w) {
    for (const char* kind : {"tag", "type"}) {
        const std::string prefix = std::string(kind) + ":";
        if (w.starts_with(prefix) && w.size() > prefix.size()) return Selector{kind, w.substr(prefix.size())};
    }
    return std::nullopt;
}

// Both kinds compare the whole name, capitals included. A kind that is not "tag" is taken as a
// class, and one component of that class is enough.
bool matches(const GameObject& o, const Selector& s) {
    if (s.kind == "tag") return o.tag() == s.name;
    for (const auto& c : o.components())
        if (c->typeName() == s.name) return true;
    return false;
}

// One trigger collider on the object itself makes it a zone, whatever its other colliders are.
// Children are not looked at: each object is asked for itself.
bool isTrigger(const GameObject& o) {
    for (const auto& c : o.components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()); col != nullptr && col->isTrigger)
            return true;
    return false;
}

// The order of the result is the order in which the engine visits objects, and the number N of
// enter and exit counts in it. The pointers are for use before the next frame, which may remove
// objects.
std::vector<GameObject*> zonesFor(Engine& engine, const Selector& s) {
    std::vector<GameObject*> found;
    engine.forEachObject([&](GameObject& o) {
        if (o.activeInScene() && isTrigger(o) && matches(o, s)) found.push_back(&o);
    });
    return found;
}

// Walks up the parents, so that a collider on a child of the truck counts as the truck. An object
// is under itself, and a null `o` is under nothing.
bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o != nullptr; o = o->parent())
        if (o == root) return true;
    return false;
}

/// Where the truck came from before the last `enter` placed it, to leave the way it came.
/// One for each runner's commands.
struct LastEntry {
    // A path and not a pointer, so that it can still be compared and printed after the zone is
    // gone.
    std::string zonePath;
    // The scene generation at that enter: after another load the same path may be a different
    // object, so `from` no longer applies.
    std::uint64_t generation = 0;
    // The position of the truck's object, not of its colliders' centre.
    Vec2 from;
};

/// Steps frames until the truck and the zone (by path) see a contact begin or end.
bool waitForContact(ScriptRunner& r, const GameObject& truck, const GameObject& zone, bool begin) {
    // The caller must have moved the truck already, and no frame may run between that move and
    // this call, or the contact could pass unseen.
    PhysicsWorld& world = r.engine().module<PhysicsWorld>();
    bool seen = false;
    // The observer writes to the local `seen`, so it has to be removed before this function
    // returns.
    const int id = world.addContactObserver([&](const PhysicsWorld::Contact& c) {
        if (c.begin != begin) return;
        // The two sides of a contact come in either order. On the truck's side a child may be
        // reported, on the zone's side it must be the zone's own object. Truck and zone are
        // compared by address here, so a zone that its own contact removes is not read afterwards.
        if ((isUnder(c.a, &truck) && c.b == &zone) || (isUnder(c.b, &truck) && c.a == &zone)) seen = true;
    });
    // Ends with the frame in which the contact came, so a quick contact does not cost the whole
    // second.
    for (int i = 0; i < kContactFrames && !seen; ++i) r.frame();
    world.removeContactObserver(id);
    return seen;
}

/// Puts the truck's colliders' centre on `spot`, keeping its heading, drag and velocity.
void placeTruck(PhysicsWorld& world, GameObject& truck, Vec2 spot) {
    // The object's position and the centre of its colliders may differ. With the truck at (10, 0)
    // and its centre at (11, 0) the offset is (1, 0); for the spot (5, 5) the truck goes to (4,
    // 5), which brings the centre to (5, 5).
    const Vec2 offset = world.centre(truck) - truck.position();
    truck.setPosition(spot - offset);
}

// What findZone hands to enter and exit: both pointers are set when it returns one. They hold
// until frames run, since a frame may remove either object; exit looks both up again for that
// reason.
struct ZoneCommand {
    GameObject* truck = nullptr;
    GameObject* zone = nullptr;
};

// The common start of enter and exit. Each way out without a result has already reported its
// failure, so a caller just returns and the line counts as one failure.
std::optional<ZoneCommand> findZone(ScriptRunner& r, const ScriptLine& l) {
    Engine& engine = r.engine();
    // Asked first, because waitForContact would otherwise run all its frames and then report a
    // missing contact instead of the cause.
    if (engine.timeScale() == 0.0) {
        r.fail(l, "the time scale is 0: physics does not step, so no contact can happen");
        return std::nullopt;
    }
    // The value is there: checkZoneArgs has refused each word that parseSelector does not take,
    // and a script with such a word does not start.
    const Selector s = *parseSelector(l.arg(0));
    GameObject* truck = r.truck();
    if (truck == nullptr) {
        r.fail(l, "no active truck (an object tagged Player)");
        return std::nullopt;
    }
    std::vector<GameObject*> zones = zonesFor(engine, s);
    if (zones.empty()) {
        r.fail(l, "no active zone " + s.text());
        return std::nullopt;
    }
    GameObject* zone = nullptr;
    // The second word is a number unless it is "alone": "enter tag:Gate alone" has no number and
    // goes to the nearest zone.
    if (l.argCount() >= 2 && l.arg(1) != "alone") {
        const long long n = ScriptRunner::wholeNumber(l.arg(1));
        // With three zones the numbers 0, 1 and 2 are good, and 3 fails. The number is tested
        // before it is used as an index.
        if (n < 0 || static_cast<std::size_t>(n) >= zones.size()) {
            r.fail(l, "there are " + std::to_string(zones.size()) + " active zones " + s.text() +
                          ", no zone " + std::to_string(n));
            return std::nullopt;
        }
        zone = zones[static_cast<std::size_t>(n)];
    } else {
        // The distance runs between the objects' positions, not their colliders' centres. The
        // first zone is taken whatever its distance, so `best` needs no large start value.
        float best = 0.0f;
        for (GameObject* z : zones) {
            const float d = (z->position() - truck->position()).length();
            // With two zones equally near, the one visited first stays, so the choice does not
            // change from run to run.
            if (zone == nullptr || d < best) zone = z, best = d;
        }
    }
    return ZoneCommand{truck, zone};
}

// Looks at the last word only, and only when there are two or more: the first word is always the
// selector.
bool isAlone(const ScriptLine& l) {
    return l.argCount() >= 2 && l.arg(l.argCount() - 1) == "alone";
}

/// How far `p` lies outside the trigger shapes of zone `o` (0 inside one); a large number
/// when it has none.
float distanceOutside(const GameObject& o, Vec2 p) {
    // The value that stays when no trigger of a known shape is found; it is larger than any reach
    // it is compared with in practice, so such an object blocks no spot.
    float nearest = 1e30f;
    for (const auto& c : o.components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (collider == nullptr || !collider->isTrigger) continue;
        // Brings the point into the collider's own frame: relative to where its offset lies in the
        // world, then turned back by the object's rotation. After this a turned box can be
        // measured along its axes.
        const Vec2 local = (p - o.toWorld(collider->offset)).rotated(-o.rotation());
        float d = nearest;
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            // How far the point passes the half size on each axis, 0 when it does not. For a box
            // of 4 by 2 and a local point (5, 2), dx is 5 - 2 = 3 and dy is 2 - 1 = 1, which gives
            // a distance of about 3.16.
            const float dx = std::max(0.0f, std::abs(local.x) - box->size.x * 0.5f);
            const float dy = std::max(0.0f, std::abs(local.y) - box->size.y * 0.5f);
            d = std::sqrt(dx * dx + dy * dy);
        } else if (const auto* circle = dynamic_cast<const CircleCollider*>(collider)) {
            // Within the radius the difference is negative and becomes 0, the value that callers
            // read as inside.
            d = std::max(0.0f, local.length() - circle->radius);
        }
        // With several triggers the nearest counts, so a point inside one of them is inside the
        // zone.
        nearest = std::min(nearest, d);
    }
    return nearest;
}

/// Spots inside the zone's trigger shapes, on a grid, nearest the zone's centre first.
std::vector<Vec2> spotsIn(const GameObject& zone, Vec2 centre) {
    // Sixteen steps are 17 points a side, 289 for each trigger. The number is even, so the
    // collider's middle is itself a grid point.
    constexpr int kSteps = 16;
    std::vector<Vec2> spots;
    for (const auto& c : zone.components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (collider == nullptr || !collider->isTrigger) continue;
        // Half the size of the square or rectangle round the shape, in the collider's frame.
        Vec2 half;
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider))
            half = box->size * 0.5f;
        else if (const auto* circle = dynamic_cast<const CircleCollider*>(collider))
            half = {circle->radius, circle->radius};
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j) {
                // Runs from -half to +half, both ends included: with half.x = 4, i = 0 gives -4, i
                // = 8 gives 0 and i = 16 gives 4, in steps of 0.5.
                const Vec2 local{-half.x + 2.0f * half.x * static_cast<float>(i) / kSteps,
                                 -half.y + 2.0f * half.y * static_cast<float>(j) / kSteps};
                // The grid point goes through the object's place and rotation, so the grid turns
                // with the zone.
                const Vec2 spot = zone.toWorld(collider->offset + local);
                // Drops the corners of the square round a circle. Edge points that rounding puts
                // just outside are dropped too. Where triggers overlap a place may be listed about
                // twice, which does no harm to a search for the first good spot.
                if (distanceOutside(zone, spot) == 0.0f) spots.push_back(spot);
            }
    }
    // The stable sort keeps spots of equal distance in grid order, so that a script puts the truck
    // on the same spot in each run.
    std::stable_sort(spots.begin(), spots.end(),
                     [&](Vec2 a, Vec2 b) { return (a - centre).length() < (b - centre).length(); });
    return spots;
}

/// Where to put the truck's centre in `zone` so that no part of it is in another active zone:
/// the truck is taken as the circle round its bounds.
std::optional<Vec2> spotAlone(Engine& engine, GameObject& truck, GameObject& zone) {
    // Tries the spots of spotsIn in their order and returns the first clear one, which is
    // therefore the nearest to the centre. Nothing is moved here; enter does that with the result.
    PhysicsWorld& world = engine.module<PhysicsWorld>();
    std::vector<GameObject*> others;
    engine.forEachObject([&](GameObject& o) {
        // The truck's own triggers are left out, since they travel with it and would otherwise
        // rule out spots near where it stands now.
        if (&o != &zone && o.activeInScene() && isTrigger(o) && !isUnder(&o, &truck)) others.push_back(&o);
    });
    // The circle covers the truck at any heading, so a spot may be refused although the truck's
    // real outline would fit.
    const float reach = world.radius(truck);
    for (Vec2 spot : spotsIn(zone, world.centre(zone))) {
        bool clear = true;
        // Strictly greater: a zone that the circle just touches counts as entered.
        for (const GameObject* o : others) clear = clear && distanceOutside(*o, spot) > reach;
        if (clear) return spot;
    }
    // Reached when each spot is too near another zone, and also when the zone gave no spots.
    return std::nullopt;
}

/// Places the truck inside the zone (at `spot`, else its centre) and waits for the enter contact.
bool enterZone(ScriptRunner& r, const ScriptLine& l, LastEntry& last, GameObject& truck, GameObject& zone,
               std::optional<Vec2> spot = std::nullopt) {
    PhysicsWorld& world = r.engine().module<PhysicsWorld>();
    // Must come before placeTruck, which overwrites the position that exit later leads back to.
    // The path kept here also serves the failure message, where the zone itself may be gone.
    last = {zone.path(), r.engine().sceneGeneration(), truck.position()};
    placeTruck(world, truck, spot.value_or(world.centre(zone)));
    if (waitForContact(r, truck, zone, true)) return true;
    r.fail(l, "the truck was placed in " + last.zonePath + " but no enter came within 1 s");
    return false;
}

// Runs while the script is read, before any command has an effect. An empty result means the words
// are good.
std::string checkZoneArgs(const ScriptLine& l) {
    if (!parseSelector(l.arg(0))) return "\"" + l.arg(0) + "\" is not tag:TAG or type:CLASS";
    // Three words can only be selector, number and "alone", in that order.
    if (l.argCount() == 3 && !isAlone(l)) return "the last word is alone, not \"" + l.arg(2) + "\"";
    // Counts the words without a closing "alone". "tag:Gate 1 alone" leaves 2, so the second must
    // be a number; "tag:Gate alone" leaves 1 and there is no number to test.
    const std::size_t numbered = l.argCount() - (isAlone(l) ? 1 : 0);
    if (numbered == 2 && !ScriptRunner::isInt(l.arg(1))) return "\"" + l.arg(1) + "\" is not a number";
    return {};
}

// The names that `key` accepts. They go into the input event just as written here.
const std::vector<std::string> kKeys = {"up", "down", "left", "right", "space", "escape",  "w",
                                        "a",  "s",    "d",    "back",  "tab",   "backtab", "return"};
// Lists the same names as kKeys by hand, so a key added to one belongs in the other.
const char* const kKeyUsage = "key up|down|left|right|space|escape|w|a|s|d|back|tab|backtab|return SECONDS";

}  // namespace

// Adds the commands and expects of this file to the table. Those that look at the scene do so anew
// at each run; what enter and exit keep between lines is in `last`.
void addKitCommands(ScriptCommands& c) {
    // Both lambdas hold a copy of this pointer, so the entry outlives this function and what enter
    // writes is what exit reads.
    auto last = std::make_shared<LastEntry>();

    // One line gives one result: each failure returns at once, and the pass is counted only after
    // the contact has come.
    c.addCommand("enter", {.minArgs = 1,
                           .maxArgs = 3,
                           .usage = "enter tag:TAG|type:CLASS [N] [alone]",
                           .check = checkZoneArgs,
                           .run = [last](ScriptRunner& r, const ScriptLine& l) {
                               auto found = findZone(r, l);
                               if (!found) return;
                               // A truck that is already touching gets no new begin of that
                               // contact, so waiting for one would fail with a misleading message.
                               if (r.engine().module<PhysicsWorld>().touching(*found->truck, *found->zone))
                                   return r.fail(l, "the truck is already inside " + found->zone->path());
                               // Left empty without "alone": enterZone then uses the zone's
                               // centre.
                               std::optional<Vec2> spot;
                               if (isAlone(l)) {
                                   spot = spotAlone(r.engine(), *found->truck, *found->zone);
                                   if (!spot)
                                       return r.fail(l, "no spot in " + found->zone->path() +
                                                            " keeps the truck out of every other zone");
                               }
                               // When this is false, enterZone has already reported the failure.
                               if (enterZone(r, l, *last, *found->truck, *found->zone, spot)) r.pass();
                           }});

    // Works on its own as well as after enter: a truck that is not in the zone is first put into
    // it, and the enter contact is awaited, so that there is a contact to end.
    c.addCommand(
        "exit",
        {.minArgs = 1,
         .maxArgs = 2,
         .usage = "exit tag:TAG|type:CLASS [N]",
         .check = [](const ScriptLine& l) { return isAlone(l) ? "alone is for enter" : checkZoneArgs(l); },
         .run =
             [last](ScriptRunner& r, const ScriptLine& l) {
                 auto found = findZone(r, l);
                 if (!found) return;
                 Engine& engine = r.engine();
                 PhysicsWorld& world = engine.module<PhysicsWorld>();
                 // Path and generation are taken before enterZone runs frames; after those,
                 // found->zone may point to an object that no longer exists.
                 const std::string zonePath = found->zone->path();
                 const std::uint64_t generation = engine.sceneGeneration();
                 // The order matters: enterZone is reached only when the truck is not touching,
                 // and it reports its own failure.
                 if (!world.touching(*found->truck, *found->zone) &&
                     !enterZone(r, l, *last, *found->truck, *found->zone))
                     return;
                 // The enter may have removed the zone, or loaded another scene.
                 Scene* scene = engine.activeScene();
                 // With another generation the scene was loaded anew, and an object at the same
                 // path would not be the zone that was entered.
                 GameObject* zone = scene != nullptr && engine.sceneGeneration() == generation
                                        ? scene->find(zonePath)
                                        : nullptr;
                 // Fetched again for the same reason as the zone.
                 GameObject* truck = r.truck();
                 if (zone == nullptr || !zone->activeInScene())
                     return r.fail(l, "the zone " + zonePath + " is gone since the truck entered it");
                 if (truck == nullptr) return r.fail(l, "no active truck (an object tagged Player)");
                 // Back the way it came: toward where it was before it was placed inside,
                 // else against its motion, else behind it.
                 const Vec2 centre = world.centre(*zone);
                 Vec2 away;
                 // Only an entry into this very zone in this load of the scene tells the way back;
                 // one from an earlier zone would give a random direction.
                 if (last->zonePath == zonePath && last->generation == generation) away = last->from - centre;
                 // Below 0.01 there is no usable direction, and dividing by such a length would
                 // give a huge or invalid vector. That happens when the truck had stood at the
                 // zone's centre.
                 if (away.length() < 0.01f) away = -truck->getComponent<Rigidbody>()->velocity();
                 // A standing truck leaves backwards, against its heading. This vector has length
                 // 1, so the division below always has something to divide by.
                 if (away.length() < 0.01f) away = Vec2{-1.0f, 0.0f}.rotated(truck->rotation());
                 // Makes the length 1: (3, 4) has length 5 and becomes (0.6, 0.8).
                 away = away * (1.0f / away.length());
                 // Both radii and 1 more: a zone of radius 3 and a truck of radius 2 end 6 apart,
                 // which leaves a gap of 1 between their circles whatever the direction.
                 const float distance = world.radius(*zone) + world.radius(*truck) + 1.0f;
                 placeTruck(world, *truck, centre + away * distance);
                 if (waitForContact(r, *truck, *zone, false))
                     r.pass();
                 else
                     r.fail(l, "the truck was moved out of " + zonePath + " but no exit came within 1 s");
             }});

    c.addCommand("key", {.minArgs = 2,
                         .maxArgs = 2,
                         .usage = kKeyUsage,
                         .check =
                             [](const ScriptLine& l) {
                                 // Exact spelling only; a misspelled key stops the script before
                                 // it starts.
                                 if (std::find(kKeys.begin(), kKeys.end(), l.arg(0)) == kKeys.end())
                                     return "\"" + l.arg(0) + "\" is not a key";
                                 return ScriptRunner::checkSeconds(l.arg(1));
                             },
                         .run =
                             [](ScriptRunner& r, const ScriptLine& l) {
                                 Input& input = r.engine().input();
                                 // Queued before the frames, so that the key is down from the
                                 // first of them.
                                 input.queue({InputEvent::Type::KeyDown, {}, 0, l.arg(0)});
                                 // Escape pauses the mission, or is back, as the window's key is.
                                 if (l.arg(0) == "escape") r.escape();
                                 // 0.5 s holds the key for 30 frames. With 0 s no frame runs, and
                                 // press and release are queued one behind the other.
                                 r.frames(ScriptRunner::framesFor(ScriptRunner::number(l.arg(1))));
                                 // Let go before the next frame's steps.
                                 input.queue({InputEvent::Type::KeyUp, {}, 0, l.arg(0)});
                             }});

    // A command and an expect may both be called drag: the two kinds are kept in separate tables.
    c.addCommand("drag", {.minArgs = 5,
                          .maxArgs = 5,
                          .usage = "drag X1 Y1 X2 Y2 SECONDS",
                          .check =
                              [](const ScriptLine& l) {
                                  // The four coordinates may be negative; the fifth word is a time
                                  // and has its own check.
                                  for (std::size_t i = 0; i < 4; ++i)
                                      if (std::string e = ScriptRunner::checkNumber(l.arg(i)); !e.empty())
                                          return e;
                                  return ScriptRunner::checkSeconds(l.arg(4));
                              },
                          .run =
                              [](ScriptRunner& r, const ScriptLine& l) {
                                  double v[5] = {};
                                  for (std::size_t i = 0; i < 5; ++i) v[i] = ScriptRunner::number(l.arg(i));
                                  const Vec2 a{static_cast<float>(v[0]), static_cast<float>(v[1])};
                                  const Vec2 b{static_cast<float>(v[2]), static_cast<float>(v[3])};
                                  // At least one move, so that a drag of 0 s still reaches its
                                  // end, and the division by n below is never by 0.
                                  const long long n = std::max(1LL, ScriptRunner::framesFor(v[4]));
                                  Input& input = r.engine().input();
                                  // The press has a frame to itself before the first move, so a
                                  // drag takes n + 1 frames.
                                  input.queue({InputEvent::Type::PointerDown, a, 0, {}});
                                  r.frame();
                                  // Starts at 1, since the press already was at `a`. A drag from 0
                                  // to 100 in 0.1 s has 6 moves, to about 16.7, 33.3, 50, 66.7,
                                  // 83.3 and 100.
                                  for (long long i = 1; i <= n && !r.engine().quitRequested(); ++i) {
                                      const float s = static_cast<float>(i) / static_cast<float>(n);
                                      input.queue({InputEvent::Type::PointerMove, a + (b - a) * s, 0, {}});
                                      r.frame();
                                  }
                                  // Queued after the loop without a frame of its own: the next
                                  // line that runs frames delivers it. A quit that ends the loop
                                  // early does not skip it.
                                  input.queue({InputEvent::Type::PointerUp, b, 0, {}});
                              }});

    // ---------------------------------------------------------------- expects

    c.addExpect("drag", {.minArgs = 1,
                         .maxArgs = 1,
                         .usage = "expect drag NUMBER",
                         .check = [](const ScriptLine& l) { return ScriptRunner::checkNumber(l.arg(0)); },
                         .run =
                             [](ScriptRunner& r, const ScriptLine& l) {
                                 GameObject* truck = r.truck();
                                 // A missing truck and a missing Rigidbody both end as null, so
                                 // one test and one message cover them.
                                 Rigidbody* rb =
                                     truck != nullptr ? truck->getComponent<Rigidbody>() : nullptr;
                                 if (rb == nullptr) return r.fail(l, "no active truck with a Rigidbody");
                                 r.expectNear(l, "the truck's drag", ScriptRunner::number(l.arg(0)),
                                              rb->linearDrag());
                             }});

    c.addExpect("enginevolume",
                {.minArgs = 1,
                 .maxArgs = 1,
                 .usage = "expect enginevolume NUMBER",
                 .check = [](const ScriptLine& l) { return ScriptRunner::checkNumber(l.arg(0)); },
                 .run =
                     [](ScriptRunner& r, const ScriptLine& l) {
                         GameObject* truck = r.truck();
                         // Null both without a truck and without the component, as for the drag.
                         auto* v = truck != nullptr ? truck->getComponent<VehicleController>() : nullptr;
                         if (v == nullptr) return r.fail(l, "no active truck with a VehicleController");
                         r.expectNear(l, "the truck's engine volume", ScriptRunner::number(l.arg(0)),
                                      v->maxEngineVolume());
                     }});

    c.addExpect("scheme", {.minArgs = 1,
                           .maxArgs = 1,
                           .usage = "expect scheme INT",
                           .check = [](const ScriptLine& l) { return ScriptRunner::checkInt32(l.arg(0)); },
                           .run =
                               [](ScriptRunner& r, const ScriptLine& l) {
                                   // The scheme is static, so neither truck nor scene is needed.
                                   // The comparison is between texts: write 1, not 01.
                                   r.expectEqual(l, "control scheme", l.arg(0),
                                                 std::to_string(ControlSelector::scheme()));
                               }});

    c.addExpect("animator", {.minArgs = 3,
                             .maxArgs = 3,
                             .usage = "expect animator REF enabled|PARAM true|false",
                             .check = [](const ScriptLine& l) { return ScriptRunner::checkBool(l.arg(2)); },
                             .run =
                                 [](ScriptRunner& r, const ScriptLine& l) {
                                     // refOrFail has reported the reason when this is null.
                                     GameObject* o = r.refOrFail(l);
                                     if (o == nullptr) return;
                                     auto* a = o->getComponent<Animator>();
                                     if (a == nullptr) return r.fail(l, o->path() + " has no Animator");
                                     // "enabled" asks about the component itself, so a parameter
                                     // with that name cannot be asked for.
                                     const bool value =
                                         l.arg(1) == "enabled" ? a->enabled() : a->getBool(l.arg(1));
                                     r.expectEqual(l, "animator " + l.arg(0) + " " + l.arg(1), l.arg(2),
                                                   value ? "true" : "false");
                                 }});

    c.addExpect("camera", {.minArgs = 2,
                           .maxArgs = 2,
                           .usage = "expect camera REF true|false",
                           .check = [](const ScriptLine& l) { return ScriptRunner::checkBool(l.arg(1)); },
                           .run =
                               [](ScriptRunner& r, const ScriptLine& l) {
                                   GameObject* o = r.refOrFail(l);
                                   if (o == nullptr) return;
                                   auto* camera = o->getComponent<Camera>();
                                   if (camera == nullptr) return r.fail(l, o->path() + " has no Camera");
                                   r.expectEqual(l, "camera " + l.arg(0), l.arg(1),
                                                 camera->enabled() ? "true" : "false");
                               }});

    c.addExpect("tagged", {.minArgs = 2,
                           .maxArgs = 2,
                           .usage = "expect tagged TAG N",
                           .check = [](const ScriptLine& l) { return ScriptRunner::checkInt32(l.arg(1)); },
                           .run =
                               [](ScriptRunner& r, const ScriptLine& l) {
                                   // Counts instead of resolving a REF, so 0 and numbers above 1
                                   // can be expected as well. N is compared as text and has to be
                                   // written without leading zeros.
                                   int n = 0;
                                   r.engine().forEachObject([&](GameObject& o) {
                                       if (o.activeInScene() && o.tag() == l.arg(0)) ++n;
                                   });
                                   r.expectEqual(l, "active objects tagged " + l.arg(0), l.arg(1),
                                                 std::to_string(n));
                               }});

    // A clip is playing when any sound source of the scene (kept objects included) plays it.
    c.addExpect("sound",
                {.minArgs = 2,
                 .maxArgs = 2,
                 .usage = "expect sound CLIP playing|stopped",
                 .check = [](const ScriptLine& l) -> std::string {
                     // Without this check a misspelled clip would simply never play, and "stopped"
                     // would pass for it.
                     if (findClip(l.arg(0)) == nullptr)
                         return "there is no clip " + l.arg(0) + " (horn, engine, music, coin)";
                     if (l.arg(1) != "playing" && l.arg(1) != "stopped")
                         return "a sound is playing or stopped, not \"" + l.arg(1) + "\"";
                     return {};
                 },
                 .run =
                     [](ScriptRunner& r, const ScriptLine& l) {
                         bool playing = false;
                         r.engine().forEachObject([&](GameObject& o) {
                             // A destroyed object may still be visited; its sound does not count.
                             // Inactive objects are not passed over, unlike in `tagged`.
                             if (o.isDestroyed()) return;
                             for (const auto& component : o.components())
                                 if (const auto* s = dynamic_cast<const AudioSource*>(component.get()))
                                     playing = playing || (s->clip == l.arg(0) && s->isPlaying());
                         });
                         r.expectEqual(l, "sound " + l.arg(0), l.arg(1), playing ? "playing" : "stopped");
                     }});

    // The speed of a body, m/s, within TOL (default 0.5).
    c.addExpect("speed",
                {.minArgs = 2,
                 .maxArgs = 3,
                 .usage = "expect speed REF NUMBER [TOL]",
                 .check =
                     [](const ScriptLine& l) {
                         // The first bad word is the one reported: TOL is looked at only when
                         // NUMBER is good and a third word is there.
                         std::string e = ScriptRunner::checkNumber(l.arg(1));
                         return e.empty() && l.argCount() == 3 ? ScriptRunner::checkNumber(l.arg(2)) : e;
                     },
                 .run =
                     [](ScriptRunner& r, const ScriptLine& l) {
                         GameObject* o = r.refOrFail(l);
                         if (o == nullptr) return;
                         auto* rb = o->getComponent<Rigidbody>();
                         if (rb == nullptr) return r.fail(l, o->path() + " has no Rigidbody");
                         // Read only when given, since number() would turn a missing word into 0
                         // and demand an exact match.
                         const double tolerance = l.argCount() == 3 ? ScriptRunner::number(l.arg(2)) : 0.5;
                         r.expectNear(l, "speed of " + l.arg(0), ScriptRunner::number(l.arg(1)), rb->speed(),
                                      tolerance);
                     }});
}

}  // namespace hr::app
