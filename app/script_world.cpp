// Script expects of the scenery and the traffic: a traffic vehicle's movement switch and an
// object's local Euler angles.
//
//   expect moving REF true|false        the TrafficVehicle on REF's object is switched on/off
//   expect rotation REF X Y Z [TOL]     REF's local Euler angles, degrees (default TOL 0.01),
//                                       compared the short way round (359.99 is near 0)
//
//   expect covers REF OTHER true|false whether what REF covers on the screen overlaps what
//                                       OTHER covers (a UI object's rect; a world object's box
//                                       collider through the camera, or its place)
//
// REF is a runner REF (see ScriptRunner::resolveRef); a field that holds a component (an
// animator, a traffic vehicle) means that component's object.

#include <cmath>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "hud/screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/traffic/traffic_vehicle.h"

namespace hr::app {

void addWorldCommands(ScriptCommands& c) {
    c.addExpect("moving", {.minArgs = 2,
                           .maxArgs = 2,
                           .usage = "expect moving REF true|false",
                           .check = [](const ScriptLine& l) { return ScriptRunner::checkBool(l.arg(1)); },
                           .run =
                               [](ScriptRunner& r, const ScriptLine& l) {
                                   GameObject* o = r.refOrFail(l);
                                   if (o == nullptr) return;
                                   const auto* vehicle = o->getComponent<TrafficVehicle>();
                                   if (vehicle == nullptr)
                                       return r.fail(l, o->path() + " has no TrafficVehicle");
                                   r.expectEqual(l, "moving " + l.arg(0), l.arg(1),
                                                 vehicle->isMoving() ? "true" : "false");
                               }});

    c.addExpect(
        "rotation",
        {.minArgs = 4,
         .maxArgs = 5,
         .usage = "expect rotation REF X Y Z [TOL]",
         .check = [](const ScriptLine& l) { return ScriptRunner::checkNumbers(l, 1); },
         .run =
             [](ScriptRunner& r, const ScriptLine& l) {
                 GameObject* o = r.refOrFail(l);
                 if (o == nullptr) return;
                 double want[3] = {0, 0, 0};
                 for (std::size_t i = 0; i < 3; ++i) want[i] = ScriptRunner::number(l.arg(1 + i));
                 const double tolerance = l.argCount() == 5 ? ScriptRunner::number(l.arg(4)) : 0.01;
                 const Vec3 e = o->localEuler();
                 const double got[3] = {e.x, e.y, e.z};
                 for (int i = 0; i < 3; ++i)
                     // The short way round: 359.99 is within 0.01 of 0.
                     if (std::abs(signedDegrees(static_cast<float>(std::fmod(got[i] - want[i], 360.0)))) >
                         tolerance)
                         return r.fail(
                             l, "expected rotation of " + l.arg(0) + " " + ScriptRunner::text(want[0]) + " " +
                                    ScriptRunner::text(want[1]) + " " + ScriptRunner::text(want[2]) +
                                    ", got " + ScriptRunner::text(got[0]) + " " + ScriptRunner::text(got[1]) +
                                    " " + ScriptRunner::text(got[2]));
                 r.pass();
             }});

    c.addExpect("covers", {.minArgs = 3,
                           .maxArgs = 3,
                           .usage = "expect covers REF OTHER true|false",
                           .check = [](const ScriptLine& l) { return ScriptRunner::checkBool(l.arg(2)); },
                           .run =
                               [](ScriptRunner& r, const ScriptLine& l) {
                                   GameObject* a = r.refOrFail(l, 0);
                                   GameObject* b = a != nullptr ? r.refOrFail(l, 1) : nullptr;
                                   if (b == nullptr) return;
                                   const std::optional<Rect> ra = canvasBox(r.engine(), *a);
                                   const std::optional<Rect> rb = canvasBox(r.engine(), *b);
                                   if (!ra || !rb) return r.fail(l, "no camera shows the world");
                                   auto text = [](const Rect& x) {
                                       return "[" + ScriptRunner::text(x.x) + " " + ScriptRunner::text(x.y) +
                                              " " + ScriptRunner::text(x.w) + " " + ScriptRunner::text(x.h) +
                                              "]";
                                   };
                                   const bool covers = a->activeInScene() && overlaps(*ra, *rb);
                                   if ((l.arg(2) == "true") == covers) return r.pass();
                                   r.fail(l, "expected " + l.arg(0) + " " + text(*ra) +
                                                 (covers ? " not to cover " : " to cover ") + l.arg(1) + " " +
                                                 text(*rb));
                               }});
}

}  // namespace hr::app
