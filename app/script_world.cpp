// Script expects of the scenery and the traffic: a traffic vehicle's movement switch and an
// object's local Euler angles.
//
//   expect moving REF true|false        the TrafficVehicle on REF's object is switched on/off
//   expect rotation REF X Y Z [TOL]     REF's local Euler angles, degrees (default TOL 0.01),
//                                       compared the short way round (359.99 is near 0)
//
// REF is a runner REF (CLASS.field, CLASS.field[I], truck, with /K children); a field that
// holds a component (an animator, a traffic vehicle) means that component's object. It may
// also be tag:TAG or type:CLASS, naming the one active object with that tag or component.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/traffic/traffic_vehicle.h"

namespace hr::app {

namespace {

std::string word(const ScriptLine& l, std::size_t i) {
    return i < l.words.size() ? l.words[i] : std::string();
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

/// A runner REF, or tag:TAG / type:CLASS naming exactly one active object.
GameObject* resolve(ScriptRunner& r, const std::string& ref, std::string& error) {
    const bool byTag = ref.starts_with("tag:"), byType = ref.starts_with("type:");
    if (!byTag && !byType) return r.resolveRef(ref, error);
    const std::string name = ref.substr(byTag ? 4 : 5);
    std::vector<GameObject*> found;
    r.engine().forEachObject([&](GameObject& o) {
        if (!o.activeInScene()) return;
        bool match = byTag && o.tag() == name;
        if (byType)
            for (const auto& c : o.components()) match = match || c->typeName() == name;
        if (match) found.push_back(&o);
    });
    if (found.size() == 1) return found.front();
    error = found.empty() ? "no active object " + ref
                          : std::to_string(found.size()) + " active objects " + ref + ": name one by a REF";
    return nullptr;
}

/// a - b in degrees, the short way round: in [-180, 180).
double angleBetween(double a, double b) {
    double d = std::fmod(a - b + 180.0, 360.0);
    if (d < 0.0) d += 360.0;
    return d - 180.0;
}

const ScriptCommandRegistration kExpectMoving{
    true,
    "moving",
    {2, 2, "expect moving REF true|false",
     [](const ScriptLine& l) {
         return ScriptRunner::isBool(word(l, 3)) ? std::string()
                                                 : '"' + word(l, 3) + "\" is not true or false";
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = resolve(r, word(l, 2), error);
         if (o == nullptr) return r.fail(l, error);
         const auto* vehicle = o->getComponent<TrafficVehicle>();
         if (vehicle == nullptr) return r.fail(l, o->path() + " has no TrafficVehicle");
         r.expectEqual(l, "moving " + word(l, 2), word(l, 3), vehicle->isMoving() ? "true" : "false");
     }}};

const ScriptCommandRegistration kExpectRotation{
    true,
    "rotation",
    {4, 5, "expect rotation REF X Y Z [TOL]",
     [](const ScriptLine& l) {
         for (std::size_t i = 3; i < l.words.size(); ++i)
             if (!ScriptRunner::isNumber(word(l, i))) return '"' + word(l, i) + "\" is not a number";
         return std::string();
     },
     [](ScriptRunner& r, const ScriptLine& l) {
         std::string error;
         GameObject* o = resolve(r, word(l, 2), error);
         if (o == nullptr) return r.fail(l, error);
         double want[3] = {0, 0, 0}, tolerance = 0.01;
         for (int i = 0; i < 3; ++i) ScriptRunner::isNumber(word(l, 3 + i), &want[i]);
         if (l.words.size() == 7) ScriptRunner::isNumber(word(l, 6), &tolerance);
         const Vec3 e = o->localEuler();
         const double got[3] = {e.x, e.y, e.z};
         for (int i = 0; i < 3; ++i)
             if (std::abs(angleBetween(got[i], want[i])) > tolerance)
                 return r.fail(l, "expected rotation of " + word(l, 2) + " " + number(want[0]) + " " +
                                      number(want[1]) + " " + number(want[2]) + ", got " + number(got[0]) +
                                      " " + number(got[1]) + " " + number(got[2]));
         r.pass();
     }}};

}  // namespace
}  // namespace hr::app
