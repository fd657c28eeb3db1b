// Script commands of the kits: driving (key, drag), zones (enter, exit) and the expects on
// drag, engine volume, control scheme, animators, cameras, speeds and tags.
//
// A zone is an active object with a trigger collider, chosen by "tag:TAG" or "type:CLASS"
// (a component of that class on the zone's object): the nearest to the truck, or with a
// number N the N-th (from 0) in scene file order.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/engine/animator.h"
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

std::string word(const ScriptLine& l, std::size_t i) {
    return i < l.words.size() ? l.words[i] : std::string();
}

struct Selector {
    std::string kind;  ///< "tag" or "type"
    std::string name;
    std::string text() const { return kind + ":" + name; }
};

std::optional<Selector> parseSelector(const std::string& w) {
    for (const char* kind : {"tag", "type"}) {
        const std::string prefix = std::string(kind) + ":";
        if (w.starts_with(prefix) && w.size() > prefix.size()) return Selector{kind, w.substr(prefix.size())};
    }
    return std::nullopt;
}

bool matches(const GameObject& o, const Selector& s) {
    if (s.kind == "tag") return o.tag() == s.name;
    for (const auto& c : o.components())
        if (c->typeName() == s.name) return true;
    return false;
}

bool isTrigger(const GameObject& o) {
    for (const auto& c : o.components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()); col != nullptr && col->isTrigger)
            return true;
    return false;
}

std::vector<GameObject*> zonesFor(Engine& engine, const Selector& s) {
    std::vector<GameObject*> found;
    engine.forEachObject([&](GameObject& o) {
        if (o.activeInScene() && isTrigger(o) && matches(o, s)) found.push_back(&o);
    });
    return found;
}

/// Any object (not only zones) matching a selector, for expects.
std::vector<GameObject*> objectsFor(Engine& engine, const Selector& s) {
    std::vector<GameObject*> found;
    engine.forEachObject([&](GameObject& o) {
        if (o.activeInScene() && matches(o, s)) found.push_back(&o);
    });
    return found;
}

/// A REF of the runner, or tag:TAG / type:CLASS naming exactly one active object.
GameObject* resolveObject(ScriptRunner& r, const std::string& ref, std::string& error) {
    if (auto s = parseSelector(ref)) {
        std::vector<GameObject*> found = objectsFor(r.engine(), *s);
        if (found.size() == 1) return found.front();
        error = found.empty()
                    ? "no active object " + ref
                    : std::to_string(found.size()) + " active objects " + ref + ": name one by a REF";
        return nullptr;
    }
    return r.resolveRef(ref, error);
}

bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o != nullptr; o = o->parent())
        if (o == root) return true;
    return false;
}

/// Where the truck came from before the last `enter` placed it, to leave the way it came.
struct LastEntry {
    std::string zonePath;
    std::uint64_t generation = 0;
    Vec2 from;
};
LastEntry gLastEntry;

/// Steps frames until the truck and the zone (by path) see a contact begin or end.
bool waitForContact(ScriptRunner& r, const GameObject& truck, const GameObject& zone, bool begin) {
    PhysicsWorld& world = r.engine().module<PhysicsWorld>();
    bool seen = false;
    const int id = world.addContactObserver([&](const PhysicsWorld::Contact& c) {
        if (c.begin != begin) return;
        if ((isUnder(c.a, &truck) && c.b == &zone) || (isUnder(c.b, &truck) && c.a == &zone)) seen = true;
    });
    for (int i = 0; i < kContactFrames && !seen; ++i) r.frame();
    world.removeContactObserver(id);
    return seen;
}

/// Puts the truck's colliders' centre on `spot`, keeping its heading, drag and velocity.
void placeTruck(PhysicsWorld& world, GameObject& truck, Vec2 spot) {
    const Vec2 offset = world.centre(truck) - truck.position();
    truck.setPosition(spot - offset);
}

struct ZoneCommand {
    GameObject* truck = nullptr;
    GameObject* zone = nullptr;
};

std::optional<ZoneCommand> findZone(ScriptRunner& r, const ScriptLine& l) {
    Engine& engine = r.engine();
    if (engine.timeScale() == 0.0) {
        r.fail(l, "the time scale is 0: physics does not step, so no contact can happen");
        return std::nullopt;
    }
    const Selector s = *parseSelector(word(l, 1));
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
    if (l.words.size() == 3) {
        long long n = 0;
        ScriptRunner::isInt(word(l, 2), &n);
        if (n < 0 || static_cast<std::size_t>(n) >= zones.size()) {
            r.fail(l, "there are " + std::to_string(zones.size()) + " active zones " + s.text() +
                          ", no zone " + std::to_string(n));
            return std::nullopt;
        }
        zone = zones[static_cast<std::size_t>(n)];
    } else {
        float best = 0.0f;
        for (GameObject* z : zones) {
            const float d = (z->position() - truck->position()).length();
            if (zone == nullptr || d < best) zone = z, best = d;
        }
    }
    return ZoneCommand{truck, zone};
}

/// Places the truck inside the zone and waits for the enter contact.
bool enterZone(ScriptRunner& r, const ScriptLine& l, GameObject& truck, GameObject& zone) {
    PhysicsWorld& world = r.engine().module<PhysicsWorld>();
    gLastEntry = {zone.path(), r.engine().sceneGeneration(), truck.position()};
    placeTruck(world, truck, world.centre(zone));
    if (waitForContact(r, truck, zone, true)) return true;
    r.fail(l, "the truck was placed in " + gLastEntry.zonePath + " but no enter came within 1 s");
    return false;
}

std::string checkZoneArgs(const ScriptLine& l) {
    if (!parseSelector(word(l, 1))) return '"' + word(l, 1) + "\" is not tag:TAG or type:CLASS";
    if (l.words.size() == 3 && !ScriptRunner::isInt(word(l, 2)))
        return '"' + word(l, 2) + "\" is not a number";
    return {};
}

const ScriptCommandRegistration kEnter{
    false,
    "enter",
    {1, 2, "enter tag:TAG|type:CLASS [N]", checkZoneArgs, [](ScriptRunner& r, const ScriptLine& l) {
         auto found = findZone(r, l);
         if (!found) return;
         if (r.engine().module<PhysicsWorld>().touching(*found->truck, *found->zone))
             return r.fail(l, "the truck is already inside " + found->zone->path());
         if (enterZone(r, l, *found->truck, *found->zone)) r.pass();
     }}};

const ScriptCommandRegistration kExit{
    false,
    "exit",
    {1, 2, "exit tag:TAG|type:CLASS [N]", checkZoneArgs, [](ScriptRunner& r, const ScriptLine& l) {
         auto found = findZone(r, l);
         if (!found) return;
         Engine& engine = r.engine();
         PhysicsWorld& world = engine.module<PhysicsWorld>();
         const std::string zonePath = found->zone->path();
         const std::uint64_t generation = engine.sceneGeneration();
         if (!world.touching(*found->truck, *found->zone) && !enterZone(r, l, *found->truck, *found->zone))
             return;
         // The enter may have removed the zone, or loaded another scene.
         Scene* scene = engine.activeScene();
         GameObject* zone =
             scene != nullptr && engine.sceneGeneration() == generation ? scene->find(zonePath) : nullptr;
         GameObject* truck = r.truck();
         if (zone == nullptr || !zone->activeInScene())
             return r.fail(l, "the zone " + zonePath + " is gone since the truck entered it");
         if (truck == nullptr) return r.fail(l, "no active truck (an object tagged Player)");
         // Back the way it came: toward where it was before it was placed inside,
         // else against its motion, else behind it.
         const Vec2 centre = world.centre(*zone);
         Vec2 away;
         if (gLastEntry.zonePath == zonePath && gLastEntry.generation == generation)
             away = gLastEntry.from - centre;
         if (away.length() < 0.01f) away = -truck->getComponent<Rigidbody>()->velocity();
         if (away.length() < 0.01f) away = Vec2{-1.0f, 0.0f}.rotated(truck->rotation());
         away = away * (1.0f / away.length());
         const float distance = world.radius(*zone) + world.radius(*truck) + 1.0f;
         placeTruck(world, *truck, centre + away * distance);
         if (waitForContact(r, *truck, *zone, false))
             r.pass();
         else
             r.fail(l, "the truck was moved out of " + zonePath + " but no exit came within 1 s");
     }}};

const std::vector<std::string> kKeys = {"up", "down", "left", "right", "space",   "w",     "a",
                                        "s",  "d",    "back", "tab",   "backtab", "return"};

const ScriptCommandRegistration kKey{
    false,
    "key",
    {2, 2, "key up|down|left|right|space|w|a|s|d|back|tab|backtab|return SECONDS",
     [](const ScriptLine& l) {
         if (std::find(kKeys.begin(), kKeys.end(), word(l, 1)) == kKeys.end())
             return '"' + word(l, 1) + "\" is not a key";
         return ScriptRunner::checkSeconds(word(l, 2));
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         double s = 0;
         ScriptRunner::isNumber(word(l, 2), &s);
         Input& input = r.engine().input();
         input.queue({InputEvent::Type::KeyDown, {}, 0, word(l, 1)});
         r.frames(ScriptRunner::framesFor(s));
         // Let go before the next frame's steps.
         input.queue({InputEvent::Type::KeyUp, {}, 0, word(l, 1)});
     }}};

const ScriptCommandRegistration kDrag{
    false,
    "drag",
    {5, 5, "drag X1 Y1 X2 Y2 SECONDS",
     [](const ScriptLine& l) {
         for (std::size_t i = 1; i <= 4; ++i)
             if (std::string e = ScriptRunner::checkNumber(word(l, i)); !e.empty()) return e;
         return ScriptRunner::checkSeconds(word(l, 5));
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         double v[5] = {};
         for (std::size_t i = 0; i < 5; ++i) ScriptRunner::isNumber(word(l, i + 1), &v[i]);
         const Vec2 a{static_cast<float>(v[0]), static_cast<float>(v[1])};
         const Vec2 b{static_cast<float>(v[2]), static_cast<float>(v[3])};
         const long long n = std::max(1LL, ScriptRunner::framesFor(v[4]));
         Input& input = r.engine().input();
         input.queue({InputEvent::Type::PointerDown, a, 0, {}});
         r.frame();
         for (long long i = 1; i <= n && !r.engine().quitRequested(); ++i) {
             const float s = static_cast<float>(i) / static_cast<float>(n);
             input.queue({InputEvent::Type::PointerMove, a + (b - a) * s, 0, {}});
             r.frame();
         }
         input.queue({InputEvent::Type::PointerUp, b, 0, {}});
     }}};

// ---------------------------------------------------------------- expects

std::string needNumberAt(const ScriptLine& l, std::size_t i) {
    return ScriptRunner::isNumber(word(l, i)) ? std::string() : '"' + word(l, i) + "\" is not a number";
}

double numberAt(const ScriptLine& l, std::size_t i) {
    double v = 0;
    ScriptRunner::isNumber(word(l, i), &v);
    return v;
}

const ScriptCommandRegistration kExpectDrag{
    true,
    "drag",
    {1, 1, "expect drag NUMBER", [](const ScriptLine& l) { return needNumberAt(l, 2); },
     [](ScriptRunner& r, const ScriptLine& l) {
         GameObject* truck = r.truck();
         Rigidbody* rb = truck != nullptr ? truck->getComponent<Rigidbody>() : nullptr;
         if (rb == nullptr) return r.fail(l, "no active truck with a Rigidbody");
         r.expectNear(l, "the truck's drag", numberAt(l, 2), rb->linearDrag());
     }}};

const ScriptCommandRegistration kExpectEngineVolume{
    true,
    "enginevolume",
    {1, 1, "expect enginevolume NUMBER", [](const ScriptLine& l) { return needNumberAt(l, 2); },
     [](ScriptRunner& r, const ScriptLine& l) {
         GameObject* truck = r.truck();
         auto* v = truck != nullptr ? truck->getComponent<VehicleController>() : nullptr;
         if (v == nullptr) return r.fail(l, "no active truck with a VehicleController");
         r.expectNear(l, "the truck's engine volume", numberAt(l, 2), v->maxEngineVolume());
     }}};

const ScriptCommandRegistration kExpectScheme{
    true,
    "scheme",
    {1, 1, "expect scheme INT",
     [](const ScriptLine& l) {
         return ScriptRunner::isInt(word(l, 2)) ? std::string()
                                                : '"' + word(l, 2) + "\" is not a whole number";
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         r.expectEqual(l, "control scheme", word(l, 2), std::to_string(ControlSelector::scheme()));
     }}};

const ScriptCommandRegistration kExpectAnimator{
    true,
    "animator",
    {3, 3, "expect animator REF enabled|PARAM true|false",
     [](const ScriptLine& l) {
         return ScriptRunner::isBool(word(l, 4)) ? std::string()
                                                 : '"' + word(l, 4) + "\" is not true or false";
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = resolveObject(r, word(l, 2), error);
         if (o == nullptr) return r.fail(l, error);
         auto* a = o->getComponent<Animator>();
         if (a == nullptr) return r.fail(l, o->path() + " has no Animator");
         const bool value = word(l, 3) == "enabled" ? a->enabled() : a->getBool(word(l, 3));
         r.expectEqual(l, "animator " + word(l, 2) + " " + word(l, 3), word(l, 4), value ? "true" : "false");
     }}};

const ScriptCommandRegistration kExpectCamera{
    true,
    "camera",
    {2, 2, "expect camera REF true|false",
     [](const ScriptLine& l) {
         return ScriptRunner::isBool(word(l, 3)) ? std::string()
                                                 : '"' + word(l, 3) + "\" is not true or false";
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = resolveObject(r, word(l, 2), error);
         if (o == nullptr) return r.fail(l, error);
         auto* c = o->getComponent<Camera>();
         if (c == nullptr) return r.fail(l, o->path() + " has no Camera");
         r.expectEqual(l, "camera " + word(l, 2), word(l, 3), c->enabled() ? "true" : "false");
     }}};

const ScriptCommandRegistration kExpectTagged{
    true,
    "tagged",
    {2, 2, "expect tagged TAG N",
     [](const ScriptLine& l) {
         return ScriptRunner::isInt(word(l, 3)) ? std::string()
                                                : '"' + word(l, 3) + "\" is not a whole number";
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         int n = 0;
         r.engine().forEachObject([&](GameObject& o) {
             if (o.activeInScene() && o.tag() == word(l, 2)) ++n;
         });
         r.expectEqual(l, "active objects tagged " + word(l, 2), word(l, 3), std::to_string(n));
     }}};

/// The speed of a body, m/s, within TOL (default 0.5).
const ScriptCommandRegistration kExpectSpeed{
    true,
    "speed",
    {2, 3, "expect speed REF|tag:TAG|type:CLASS NUMBER [TOL]",
     [](const ScriptLine& l) {
         std::string e = needNumberAt(l, 3);
         return e.empty() && l.words.size() == 5 ? needNumberAt(l, 4) : e;
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = resolveObject(r, word(l, 2), error);
         if (o == nullptr) return r.fail(l, error);
         auto* rb = o->getComponent<Rigidbody>();
         if (rb == nullptr) return r.fail(l, o->path() + " has no Rigidbody");
         const double tolerance = l.words.size() == 5 ? numberAt(l, 4) : 0.5;
         r.expectNear(l, "speed of " + word(l, 2), numberAt(l, 3), rb->speed(), tolerance);
     }}};

}  // namespace
}  // namespace hr::app
