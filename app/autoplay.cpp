#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "app/ad_network_module.h"
#include "app/script_runner.h"
#include "missions/parking_goal.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/route.h"
#include "platform/engine/trace.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "platform/vehicle/control_selector.h"
#include "platform/vehicle/driving_controls.h"
#include "shell/modes.h"
#include "world/traffic_stop.h"

namespace hr::app {

namespace {

// The mode's row (its scenes and controller) and the button the bot taps to reach it.
struct Mode {
    const ModeRow& row;
    const char* modeOp;  ///< the mode selection's button operation
};

const Mode kModes[] = {
    {kDayMode, "daymode"},   {kSnowMode, "snowmode"}, {kRainMode, "rainymode"},
    {kCityMode, "citymode"}, {kParkingMode, "open"},
};

const Mode* findMode(const std::string& name) {
    for (const Mode& m : kModes)
        if (name == m.row.name) return &m;
    return nullptr;
}

constexpr int kSettleFrames = 20;       // after a scene starts, as a person would look first
constexpr int kTapPauseFrames = 12;     // between two taps
constexpr double kStuckSeconds = 60.0;  // of play without progress
constexpr int kSteerPointer = 1;
constexpr int kPedalPointer = 2;

float wrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

struct Autoplay::State {
    Engine& engine;
    AutoplayOptions options;
    const Mode* mode;
    std::ostream& out;
    int traceListener = 0;

    std::string scene;
    int settle = kSettleFrames;
    int tapPause = 0;
    bool finished = false;
    int exitCode = 0;
    int completed = 0;
    int levelPlaying = 0;
    int failures = 0;
    std::string lastMilestone = "none";
    double sinceProgress = 0.0;
    float routeProgress = 0.0f;
    float bestProgress = 0.0f;
    int cargoChoice = 0;

    // Touches held on the driving controls.
    std::optional<Vec2> steerTouch;
    std::optional<Vec2> pedalTouch;

    State(Engine& e, AutoplayOptions o, std::ostream& s)
        : engine(e), options(o), mode(findMode(o.mode)), out(s) {}

    void milestone(const std::string& text) {
        lastMilestone = text;
        sinceProgress = 0.0;
        out << "autoplay: " << text << std::endl;
    }

    std::string completedText() const {
        return "completed " + std::to_string(completed) + " " + mode->row.name +
               (completed == 1 ? " level" : " levels");
    }

    void finish(int code, const std::string& text) {
        releaseControls();
        finished = true;
        exitCode = code;
        out << "autoplay: " << text << std::endl;
    }

    // ---- what is on screen

    /// The last (top-most) interactable button on screen bound to OP of any class.
    Button* button(const std::string& op, std::optional<int> argument = std::nullopt) const {
        const std::vector<Button*> found = UiModule::buttonsBoundTo(engine, "", op, argument);
        return found.empty() ? nullptr : found.back();
    }

    bool tap(const std::string& op, std::optional<int> argument = std::nullopt) {
        Button* b = button(op, argument);
        if (b == nullptr) return false;
        const Vec2 p = b->gameObject().getComponent<RectTransform>()->canvasRect().centre();
        engine.input().queue({InputEvent::Type::PointerDown, p, 0, {}});
        engine.input().queue({InputEvent::Type::PointerUp, p, 0, {}});
        tapPause = kTapPauseFrames;
        return true;
    }

    // What a look over the shown objects found holds while the tree stays as it was (no
    // object added, removed, shown, hidden or retagged, no component attached): the bot
    // looks again only after a change, as the screen's own per-frame work does.
    mutable std::uint64_t keptRevision = 0;
    mutable std::map<std::string, Component*, std::less<>> keptActive;
    mutable std::optional<Route*> keptRoute;
    mutable std::optional<bool> keptControlsShown;
    mutable std::optional<SteeringWheel*> keptWheel;
    /// Per control class and action: the shown objects carrying a matching control.
    mutable std::map<std::pair<int, std::string>, std::vector<GameObject*>> keptControls;

    void keepLooksFresh() const {
        if (keptRevision == engine.treeRevision()) return;
        keptRevision = engine.treeRevision();
        keptActive.clear();
        keptRoute.reset();
        keptControlsShown.reset();
        keptWheel.reset();
        keptControls.clear();
    }

    /// The first shown component of class `className`.
    Component* active(const char* className) const {
        keepLooksFresh();
        auto it = keptActive.find(className);
        if (it != keptActive.end()) return it->second;
        Component* found = nullptr;
        engine.forEachActiveObject([&](GameObject& o) {
            if (found != nullptr) return;
            for (const auto& c : o.components())
                if (c->typeName() == className) found = c.get();
        });
        keptActive.emplace(className, found);
        return found;
    }

    GameObject* truck() const { return engine.findActiveTagged(kTruckTag); }

    int levelCount() const {
        Component* mission = active(mode->row.missionClass);
        if (mission == nullptr) return 0;
        const FieldInfo* f = Registry::global().classOf(*mission)->field("levels");
        return f != nullptr && f->objectTable ? static_cast<int>(f->objectTable(*mission).size()) : 0;
    }

    /// The mode's number of levels, as last seen in its mission (the level screen does not say).
    int missionLevels = 0;
    int target() const {
        return options.levels > 0 ? options.levels : std::max({levelCount(), missionLevels, 1});
    }

    // ---- driving controls

    /// Where the last shown control of class T for `action` stands on the canvas now.
    template <class T>
    std::optional<Vec2> controlCentre(const std::string& action) const {
        keepLooksFresh();
        constexpr int kind = std::is_same_v<T, Pedal> ? 0 : std::is_same_v<T, DriveButton> ? 1 : 2;
        auto [it, fresh] = keptControls.try_emplace({kind, action});
        std::vector<GameObject*>& holders = it->second;
        if (fresh) {
            engine.forEachActiveObject([&](GameObject& o) {
                for (const auto& c : o.components()) {
                    auto* control = dynamic_cast<T*>(c.get());
                    if (control == nullptr) continue;
                    if constexpr (std::is_base_of_v<DriveButton, T>) {
                        if (control->action != action) continue;
                        if (!std::is_same_v<T, Pedal> && dynamic_cast<Pedal*>(c.get()) != nullptr) continue;
                    }
                    holders.push_back(&o);
                }
            });
        }
        // The controls slide in and out: their places are read afresh.
        std::optional<Vec2> at;
        for (GameObject* o : holders)
            if (auto* rect = o->getComponent<RectTransform>()) at = rect->canvasRect().centre();
        return at;
    }

    void hold(int pointer, std::optional<Vec2>& held, std::optional<Vec2> where) {
        if (where == held) return;
        if (held && !where) {
            engine.input().queue({InputEvent::Type::PointerUp, *held, pointer, {}});
        } else if (!held && where) {
            engine.input().queue({InputEvent::Type::PointerDown, *where, pointer, {}});
        } else {
            engine.input().queue({InputEvent::Type::PointerMove, *where, pointer, {}});
        }
        held = where;
    }

    void releaseControls() {
        hold(kSteerPointer, steerTouch, std::nullopt);
        hold(kPedalPointer, pedalTouch, std::nullopt);
        engine.input().setTilt(0.0f);
    }

    /// Steers with `steer` (-1 full left .. 1 full right) and `throttle` (1 ahead, -1 brake).
    void applyControls(float steer, float throttle) {
        const int scheme = options.scheme;
        const char* pedal = throttle > 0.0f ? "accelerate" : throttle < 0.0f ? "brake" : nullptr;
        std::optional<Vec2> pedalAt;
        if (pedal != nullptr)
            pedalAt = scheme == 0 ? controlCentre<DriveButton>(pedal) : controlCentre<Pedal>(pedal);
        hold(kPedalPointer, pedalTouch, pedalAt);

        if (scheme == 0) {
            const char* side = steer < -0.2f ? "left" : steer > 0.2f ? "right" : nullptr;
            hold(kSteerPointer, steerTouch,
                 side != nullptr ? controlCentre<DriveButton>(side) : std::nullopt);
        } else if (scheme == 1) {
            const float tilt = std::clamp(steer, -1.0f, 1.0f);
            if (engine.input().hasAccelerometer()) {
                engine.input().setTilt(tilt);
            } else {
                // Without a sensor a pointer held away from the controls tilts by its place
                // across the screen, as a player on a desktop would.
                hold(kSteerPointer, steerTouch, Vec2{kCanvasWidth * 0.5f * (1.0f + 0.95f * tilt), 250.0f});
            }
        } else {
            // Grip the wheel at its rim and turn it round to the wanted angle.
            std::optional<Vec2> centre = controlCentre<SteeringWheel>("");
            keepLooksFresh();
            if (!keptWheel) {
                SteeringWheel* first = nullptr;
                engine.forEachActiveObject([&](GameObject& o) {
                    if (first == nullptr) first = o.getComponent<SteeringWheel>();
                });
                keptWheel = first;
            }
            SteeringWheel* wheel = *keptWheel;
            if (!centre || wheel == nullptr) return hold(kSteerPointer, steerTouch, std::nullopt);
            const float radius = 80.0f;
            const float want = std::clamp(steer, -1.0f, 1.0f) * wheel->maxAngle;
            const float now = wheel->angle();
            if (!steerTouch) {
                const float a = now * kDegToRad;
                hold(kSteerPointer, steerTouch,
                     Vec2{centre->x + radius * std::sin(a), centre->y - radius * std::cos(a)});
                return;
            }
            const float step = std::clamp(want - now, -40.0f, 40.0f);
            const float a = (now + step) * kDegToRad;
            hold(kSteerPointer, steerTouch,
                 Vec2{centre->x + radius * std::sin(a), centre->y - radius * std::cos(a)});
        }
    }

    bool controlsOnScreen() const {
        keepLooksFresh();
        if (keptControlsShown) return *keptControlsShown;
        bool any = false;
        engine.forEachActiveObject([&](GameObject& o) {
            if (!any &&
                (o.getComponent<DriveButton>() != nullptr || o.getComponent<SteeringWheel>() != nullptr))
                any = true;
        });
        keptControlsShown = any;
        return any;
    }

    /// Cross traffic has the crossing: the truck is short of a stop zone whose vehicle is
    /// moving in or near the crossing. Once the truck is in the zone the vehicle halts.
    bool crossTrafficAhead(Vec2 truckAt, float heading) {
        if (stopsGeneration != engine.sceneGeneration()) {
            stopsGeneration = engine.sceneGeneration();
            stops.clear();
            engine.forEachObject([&](GameObject& o) {
                if (const auto* stop = o.getComponent<TrafficStop>()) stops.push_back(stop);
            });
        }
        for (const TrafficStop* stop : stops) {
            const GameObject& zone = stop->gameObject();
            if (!zone.activeInScene() || stop->traffic == nullptr || !stop->traffic->isMoving()) continue;
            const Vec2 toZone = zone.position() - truckAt;
            const bool ahead = toZone.dot(Vec2{1.0f, 0.0f}.rotated(heading)) > 0.0f;
            const float truckGap = toZone.length();
            const float carGap = (stop->traffic->gameObject().position() - zone.position()).length();
            if (ahead && truckGap > 17.0f && truckGap < 40.0f && carGap < 11.0f) return true;
        }
        return false;
    }
    std::vector<const TrafficStop*> stops;  ///< of the scene of stopsGeneration
    std::uint64_t stopsGeneration = ~std::uint64_t{0};

    void drive() {
        if (parking()) return driveParking();
        GameObject* t = truck();
        keepLooksFresh();
        if (!keptRoute) {
            Route* first = nullptr;
            engine.forEachActiveObject([&](GameObject& o) {
                if (first == nullptr) first = o.getComponent<Route>();
            });
            keptRoute = first;
        }
        Route* route = *keptRoute;
        if (t == nullptr || route == nullptr) return releaseControls();
        routeProgress = route->progressOf(t->position(), std::max(0.0f, routeProgress - 5.0f));
        if (routeProgress > bestProgress + 1.0f) {
            bestProgress = routeProgress;
            sinceProgress = 0.0;
        }
        const Vec2 pos = t->position();
        const Vec2 aim = route->pointAt(routeProgress + 9.0f) - pos;
        const float heading = t->rotation();
        const float error = wrapDegrees(std::atan2(aim.y, aim.x) * kRadToDeg - heading);
        // Slow down before bends: how much the road turns over the next 35 m.
        const Vec2 a = route->pointAt(routeProgress + 5.0f) - route->pointAt(routeProgress);
        const Vec2 b = route->pointAt(routeProgress + 40.0f) - route->pointAt(routeProgress + 30.0f);
        const float bend = std::abs(wrapDegrees((std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kRadToDeg));
        const float wanted = bend > 50.0f ? 7.0f : bend > 20.0f ? 10.0f : 15.0f;
        auto* body = t->getComponent<Rigidbody>();
        const float speed = body != nullptr ? body->speed() : 0.0f;
        float throttle = 0.0f;
        if (std::abs(error) > 70.0f)
            throttle = speed > 4.0f ? -1.0f : 1.0f;
        else if (speed < wanted - 1.0f)
            throttle = 1.0f;
        else if (speed > wanted + 2.0f)
            throttle = -1.0f;
        if (crossTrafficAhead(pos, heading)) throttle = speed > 0.5f ? -1.0f : 0.0f;
        // Left is a turn counter-clockwise: a positive error wants the wheel to the left.
        applyControls(std::clamp(-error / 25.0f, -1.0f, 1.0f), throttle);
    }

    // ---- parking: into the marked bay, nose first or backing in, and stand there

    /// A straight run of the way into the bay, driven forward or in reverse.
    struct ParkingLeg {
        Vec2 from, to;
        bool reverse = false;
        bool last = false;
    };
    std::vector<ParkingLeg> parkingLegs;
    std::size_t parkingLeg = 0;
    std::uint64_t parkingPlanned = ~std::uint64_t{0};  ///< the scene generation planned for
    float parkingBest = 0.0f;                          ///< nearest the truck has come to the bay

    bool parking() const { return &mode->row == &kParkingMode; }

    /// The marked bay of the level being played, from the scene's ParkingGoal.
    const ParkingBay* parkingBay() const {
        const auto* goal = dynamic_cast<const ParkingGoal*>(active("ParkingGoal"));
        const int n = kParkingMode.level();
        if (goal == nullptr || n < 0 || n >= static_cast<int>(goal->bays.size()) || goal->bays[n] == nullptr)
            return nullptr;
        return goal->bays[n]->getComponent<ParkingBay>();
    }

    /// The way in, from where the truck stands: the bay's mouth is the end of its length nearer
    /// the truck. A bay the truck may stand in nose first is driven into along its axis from
    /// 10 m out; for a dock, whose heading wants the tail first, the truck meets the axis 6 m
    /// out, turns away from the dock along it to 14 m out and backs in.
    void planParking(const GameObject& t, const ParkingBay& bay) {
        const Vec2 centre = bay.gameObject().position();
        const Vec2 axis = Vec2{1.0f, 0.0f}.rotated(bay.gameObject().rotation());
        const float half = bay.size.x * 0.5f;
        const bool mouthAtPlus =
            (centre + axis * half - t.position()).length() < (centre - axis * half - t.position()).length();
        const Vec2 in = mouthAtPlus ? axis * -1.0f : axis;  // from the mouth into the bay
        const Vec2 facing = Vec2{1.0f, 0.0f}.rotated(bay.gameObject().rotation() + bay.heading);
        const bool backIn = bay.headingTolerance < 90.0f && facing.dot(in) < 0.0f;
        parkingLegs.clear();
        if (!backIn) {
            const Vec2 lineUp = centre - in * (half + 10.0f);
            parkingLegs.push_back({t.position(), lineUp, false, false});
            parkingLegs.push_back({lineUp, centre, false, true});
        } else {
            const Vec2 turned = centre - in * (half + 14.0f);
            const Vec2 turn = turned + in * 8.0f;
            parkingLegs.push_back({t.position(), turn, false, false});
            parkingLegs.push_back({turn, turned, false, false});
            parkingLegs.push_back({turned, centre, true, true});
        }
        parkingLeg = 0;
        parkingBest = (centre - t.position()).length();
    }

    /// Follows the legs: steers for a point 4 m on along the leg (behind the truck when it
    /// backs), keeps a walking pace near the bay and stops on its centre.
    void driveParking() {
        GameObject* t = truck();
        const ParkingBay* bay = parkingBay();
        auto* body = t != nullptr ? t->getComponent<Rigidbody>() : nullptr;
        if (t == nullptr || bay == nullptr || body == nullptr) return releaseControls();
        if (parkingPlanned != engine.sceneGeneration()) {
            parkingPlanned = engine.sceneGeneration();
            planParking(*t, *bay);
        }
        const Vec2 pos = t->position();
        const float toBay = (bay->gameObject().position() - pos).length();
        if (toBay < parkingBest - 1.0f) {
            parkingBest = toBay;
            sinceProgress = 0.0;
        }
        const ParkingLeg* leg = &parkingLegs[parkingLeg];
        Vec2 dir = leg->to - leg->from;
        float length = dir.length();
        dir = dir * (1.0f / std::max(length, 1e-3f));
        float along = (pos - leg->from).dot(dir);
        if (!leg->last && length - along < 1.5f) {
            leg = &parkingLegs[++parkingLeg];
            dir = leg->to - leg->from;
            length = dir.length();
            dir = dir * (1.0f / std::max(length, 1e-3f));
            along = (pos - leg->from).dot(dir);
        }
        const float remaining = length - along;
        const Vec2 aim = leg->from + dir * (along + 4.0f) - pos;
        const float heading = t->rotation();
        const float moving = wrapDegrees(heading + (leg->reverse ? 180.0f : 0.0f));
        const float error = wrapDegrees(std::atan2(aim.y, aim.x) * kRadToDeg - moving);
        // Reversing, the truck turns the other way for the same wheel.
        const float steer = std::clamp((leg->reverse ? error : -error) / 25.0f, -1.0f, 1.0f);

        const float ahead = body->velocity().dot(Vec2{1.0f, 0.0f}.rotated(heading));
        const float speed = leg->reverse ? -ahead : ahead;  // along the leg's way
        const float push = leg->reverse ? -1.0f : 1.0f;
        float want = leg->last ? std::clamp(remaining * 0.6f, 0.8f, 3.5f) : 5.0f;
        if (std::abs(error) > 30.0f) want = std::min(want, 2.5f);
        float throttle = 0.0f;
        if (leg->last && remaining < 0.3f)
            throttle = speed > 0.4f ? -push : 0.0f;  // stop on the centre
        else if (speed < want - 0.5f)
            throttle = push;
        else if (speed > want + 1.0f)
            throttle = -push;
        applyControls(steer, throttle);
    }

    /// The PARKED panel: count the level and go on to the next through the level screen.
    bool onParked() {
        if (!parking() || button("levels") == nullptr) return false;
        releaseControls();
        ++completed;
        milestone("level " + std::to_string(levelPlaying) + " parked");
        if (completed >= target()) {
            finish(0, completedText());
            return true;
        }
        ++levelPlaying;
        tap("levels");
        return true;
    }

    // ---- the screens

    void onScene() {
        if (scene == "MainMenu") {
            tap("ExitNo") || tap("play");
        } else if (scene == "PlayerGarage" || scene == "Garage") {
            tap("ok") || tap("play");
        } else if (scene == "ModeSelections") {
            tap(mode->modeOp);
        } else if (scene == mode->row.levelScene) {
            if (completed >= target() && completed > 0) return finish(0, completedText());
            tap("levelselec", levelPlaying);
        } else if (scene == mode->row.missionScene) {
            onMission();
        }
    }

    void onMission() {
        missionLevels = std::max(missionLevels, levelCount());
        if (onParked()) return;
        if (button("next") != nullptr ||
            (button("retry") != nullptr && button("resume") == nullptr && failedPanelUp())) {
            releaseControls();
            if (button("next") != nullptr && !failedPanelUp()) {
                ++completed;
                milestone("level " + std::to_string(levelPlaying) + " completed");
                if (completed >= target()) return finish(0, completedText());
                ++levelPlaying;
                routeProgress = bestProgress = 0.0f;
                tap("next");
            } else {
                if (++failures > 3)
                    return finish(
                        1, "gave up after failing level " + std::to_string(levelPlaying) + " four times");
                milestone("level " + std::to_string(levelPlaying) + " failed; retrying");
                routeProgress = bestProgress = 0.0f;
                tap("retry");
            }
            return;
        }
        if (tap("Startbutton") || tap("startbutton")) return releaseControls();
        if (button("animals") != nullptr) {
            releaseControls();
            tap(cargoChoice++ % 2 == 0 ? "props" : "animals");
            return;
        }
        if (!controlsOnScreen()) return releaseControls();  // a held phase: wait it out
        static const char* kSchemeOps[] = {"buttons", "Tilt", "steering"};
        if (ControlSelector::scheme() != options.scheme && tap(kSchemeOps[options.scheme])) return;
        drive();
    }

    bool failedPanelUp() const {
        Component* mission = active(mode->row.missionClass);
        if (mission == nullptr) return false;
        const FieldInfo* f = Registry::global().classOf(*mission)->field("failpanel");
        GameObject* panel = f != nullptr && f->objectRef ? f->objectRef(*mission) : nullptr;
        return panel != nullptr && panel->activeInScene();
    }

    void onTrace(const TraceEvent& e) {
        if (e.event == "destroy") {
            Scene* s = engine.activeScene();
            GameObject* o = s != nullptr ? s->find(e.text("object")) : nullptr;
            if (o != nullptr && o->tag() != "Untagged") milestone("zone " + o->tag() + " entered");
        } else if (e.event == "show") {
            const std::string path = e.text("object");
            const std::string name = path.substr(path.rfind('/') + 1);
            std::string lower(name.size(), ' ');
            std::transform(name.begin(), name.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (!e.flag("was", true) && lower.find("panel") != std::string::npos)
                milestone("panel " + name + " shown");
        }
    }

    void step() {
        if (finished) return;
        Scene* s = engine.activeScene();
        const std::string name = s != nullptr ? s->name() : "";
        if (name != scene) {
            scene = name;
            settle = kSettleFrames;
            releaseControls();
            milestone("scene " + name);
        }
        sinceProgress += Engine::kFixedStep;
        if (sinceProgress > kStuckSeconds)
            return finish(1, "stuck for " + std::to_string(static_cast<int>(kStuckSeconds)) + " s in scene " +
                                 scene + ", level " + std::to_string(levelPlaying) +
                                 "; last milestone: " + lastMilestone);
        if (settle > 0) {
            --settle;
            return;
        }
        // A full-screen ad covers the game: close it with its close button, as a player
        // would, or wait for a video to end.
        if (const auto ad = adNetwork(engine).fullScreen()) {
            releaseControls();
            if (ad->canClose && tapPause == 0) {
                adNetwork(engine).closeFullScreen();
                milestone("closed the " + ad->label);
                tapPause = kTapPauseFrames;
            } else if (tapPause > 0) {
                --tapPause;
            }
            return;
        }
        if (tapPause > 0) {
            --tapPause;
            if (scene == mode->row.missionScene && controlsOnScreen()) drive();
            return;
        }
        onScene();
    }
};

Autoplay::Autoplay(Engine& engine, AutoplayOptions options, std::ostream& out)
    : state_(std::make_unique<State>(engine, options, out)) {
    State* s = state_.get();
    s->traceListener = engine.trace().addListener([s](const TraceEvent& e) {
        // Log lines may come from the ad network's thread; the bot only reads the main loop's.
        if (e.event == "destroy" || e.event == "show") s->onTrace(e);
    });
    if (state_->mode == nullptr) state_->finish(2, "unknown mode " + options.mode);
}

Autoplay::~Autoplay() {
    state_->engine.trace().removeListener(state_->traceListener);
}

void Autoplay::beforeFrame() {
    state_->step();
}
bool Autoplay::finished() const {
    return state_->finished;
}
int Autoplay::exitCode() const {
    return state_->exitCode;
}
bool Autoplay::validMode(const std::string& mode) {
    return findMode(mode) != nullptr;
}

int runAutoplay(Engine& engine, const AutoplayOptions& options, std::ostream& out) {
    Autoplay bot(engine, options, out);
    while (!bot.finished() && !engine.quitRequested()) {
        bot.beforeFrame();
        engine.runFrame(Engine::kFixedStep);
    }
    return bot.exitCode();
}

}  // namespace hr::app
