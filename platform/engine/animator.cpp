/*
 * Poses a game object by writing its local position and angles from two sources: a clip of timed
 * keyframes, and switches that blend between two poses as a named boolean turns. start sets the
 * opening pose; update then advances the clip and, after it, the blends, so a switch in motion
 * overrides the clip on channels both set. setBool only stores a value, which the next update of
 * an enabled animator acts on. The FieldTraits functions read the same structures from scene data.
 */
#include "platform/engine/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/trace.h"

namespace hr {

namespace {

float lerpAngle(float a, float b, float s) {
    return a + signedDegrees(b - a) * s;
}

Vec2 lerp(Vec2 a, Vec2 b, float s) {
    return a + (b - a) * s;
}

/// Channel by channel; a channel missing on one side takes the other's value.
AnimPose blend(const AnimPose& a, const AnimPose& b, float s) {
    AnimPose out;
    if (a.position || b.position)
        out.position = lerp(a.position.value_or(*b.position), b.position.value_or(*a.position), s);
    if (a.rotation || b.rotation)
        out.rotation = lerpAngle(a.rotation.value_or(*b.rotation), b.rotation.value_or(*a.rotation), s);
    if (a.euler || b.euler) {
        const Vec3 ea = a.euler.value_or(*b.euler), eb = b.euler.value_or(*a.euler);
        out.euler = Vec3{lerpAngle(ea.x, eb.x, s), lerpAngle(ea.y, eb.y, s), lerpAngle(ea.z, eb.z, s)};
    }
    return out;
}

}  // namespace

// The tests are written as negations so that a NaN fails them as well. Two keyframes at one time
// are refused because sampleClip divides by the gap between neighbours.
std::string Animator::validate() const {
    for (std::size_t i = 1; i < clip.size(); ++i)
        if (!(clip[i].t > clip[i - 1].t)) return "clip keyframes must have rising times";
    for (const AnimSwitch& s : poses) {
        if (s.param.empty()) return "a pose switch needs a param";
        if (!(s.time >= 0.0f)) return "a pose switch's time cannot be negative";
    }
    return {};
}

// Turning on from off starts the clip again at 0, while enabling one already on keeps its time.
// The clip's pose is applied at once, without waiting for update; turning off leaves the object as
// it stands.
void Animator::setEnabled(bool enabled) {
    engine().trace().record("animator", {{"object", gameObject().path()}, {"enabled", enabled}});
    if (enabled && !enabled_) time_ = 0.0;
    enabled_ = enabled;
    if (enabled && !clip.empty()) apply(sampleClip());
}

void Animator::setBool(const std::string& name, bool value) {
    engine().trace().record("animator", {{"object", gameObject().path()}, {"param", name}, {"value", value}});
    for (AnimParam& p : parameters)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters.push_back({name, value});
}

bool Animator::paramOf(AnimSwitch& s) const {
    // The index found last time is tried first and checked by name, so a changed list costs only a
    // new search. An unknown name counts as false.
    if (s.paramAt < parameters.size() && parameters[s.paramAt].name == s.param)
        return parameters[s.paramAt].value;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == s.param) {
            s.paramAt = i;
            return parameters[i].value;
        }
    return false;
}

bool Animator::getBool(const std::string& name) const {
    for (const AnimParam& p : parameters)
        if (p.name == name) return p.value;
    return false;
}

void Animator::start() {
    // Poses begin where their parameters stand.
    for (AnimSwitch& s : poses) {
        s.blend = getBool(s.param) ? 1.0f : 0.0f;
        apply(s.blend > 0.5f ? s.whenTrue : s.whenFalse);
    }
    // Applied last, so at the start the clip wins over the switches on channels both set.
    if (enabled_ && !clip.empty()) apply(sampleClip());
}

AnimPose Animator::sampleClip() const {
    if (clip.empty()) return {};
    const double t = time_;
    if (t <= clip.front().t) return clip.front().pose;
    // Every keyframe before the last one found is at or before the time when the time is at
    // or past the keyframe before it; otherwise (a loop wrapped, the clip began again) the
    // search starts from the first.
    std::size_t from = key_;
    // An index left over from a longer clip is refused too. clip.size() itself is allowed: the
    // loop then has nothing to do and the last pose is held.
    if (from < 1 || from > clip.size() || !(t >= clip[from - 1].t)) from = 1;
    for (std::size_t i = from; i < clip.size(); ++i)
        if (t < clip[i].t) {
            // Remembers the first keyframe later than the time, so that playing forwards need not
            // search from the beginning. With keyframes at 0, 1 and 2 and a time of 1.5, key_
            // becomes 2 and s is 0.5.
            key_ = i;
            const float s = static_cast<float>((t - clip[i - 1].t) / (clip[i].t - clip[i - 1].t));
            return blend(clip[i - 1].pose, clip[i].pose, s);
        }
    key_ = clip.size();
    return clip.back().pose;
}

void Animator::update() {
    if (!enabled_) return;
    const double dt = engine().deltaTime();
    if (!clip.empty()) {
        time_ += dt;
        const double length = clip.back().t;
        // A looped clip of length 2 at time 2.3 goes on at 0.3, while exactly 2 is not wrapped and
        // shows the last keyframe. Without loop the time runs on and the last pose holds.
        if (loop && length > 0.0 && time_ > length) time_ = std::fmod(time_, length);
        apply(sampleClip());
    }
    for (AnimSwitch& s : poses) {
        const float goal = paramOf(s) ? 1.0f : 0.0f;
        // A switch that has arrived writes nothing more, which leaves its channels to the clip.
        // The exact comparison works because min and max below land on the goal itself.
        if (s.blend == goal) continue;
        // With dt 0.1 and a time of 0.5 the blend moves 0.2 a frame; a time of 0 gives a step of
        // 1, the whole way at once. A parameter turned midway brings the blend back from where it
        // is.
        const float step = s.time > 0.0f ? static_cast<float>(dt) / s.time : 1.0f;
        s.blend = goal > s.blend ? std::min(goal, s.blend + step) : std::max(goal, s.blend - step);
        apply(blend(s.whenFalse, s.whenTrue, s.blend));
    }
}

void Animator::apply(const AnimPose& pose) {
    GameObject& o = gameObject();
    if (pose.position) o.setLocalPosition(*pose.position);
    if (pose.euler) o.setLocalEuler(*pose.euler);
    if (pose.rotation) {
        // Read after euler is set, so a pose with both takes x and y from euler and z from
        // rotation.
        const Vec3 e = o.localEuler();
        o.setLocalEuler({e.x, e.y, *pose.rotation});
    }
}

// ---------------------------------------------------------------- scene fields

bool FieldTraits<AnimPose>::assign(AnimPose& out, const SceneValue& v, FieldResolver& r, std::string& e) {
    // Starts with no channels, so those not named stay unset and apply leaves them alone. The key
    // t is let through unread because a keyframe passes its whole map here.
    out = {};
    if (!v.isMap()) {
        e = std::string("expected ") + kKind + ", got " + v.describe();
        return false;
    }
    for (const auto& [key, value] : v.entries) {
        if (key == "position") {
            Vec2 p;
            if (!FieldTraits<Vec2>::assign(p, value, r, e)) return false;
            out.position = p;
        } else if (key == "rotation") {
            float a = 0;
            if (!parseFloat(value, a, e)) return false;
            out.rotation = a;
        } else if (key == "euler") {
            Vec3 a;
            if (!FieldTraits<Vec3>::assign(a, value, r, e)) return false;
            out.euler = a;
        } else if (key != "t") {
            e = "a pose has position, rotation and euler, not \"" + key + "\"";
            return false;
        }
    }
    return true;
}

bool FieldTraits<AnimKey>::assign(AnimKey& out, const SceneValue& v, FieldResolver& r, std::string& e) {
    const SceneValue* t = v.isMap() ? v.get("t") : nullptr;
    if (t == nullptr) {
        e = "a keyframe needs a time t, got " + v.describe();
        return false;
    }
    return parseFloat(*t, out.t, e) && FieldTraits<AnimPose>::assign(out.pose, v, r, e);
}

bool FieldTraits<AnimSwitch>::assign(AnimSwitch& out, const SceneValue& v, FieldResolver& r, std::string& e) {
    if (!v.isMap()) {
        e = std::string("expected ") + kKind + ", got " + v.describe();
        return false;
    }
    // out is not cleared, so a key not given keeps the value it came with. A missing param is no
    // error here; validate refuses an empty one.
    for (const auto& [key, value] : v.entries) {
        bool ok = true;
        if (key == "param")
            ok = FieldTraits<std::string>::assign(out.param, value, r, e);
        else if (key == "time")
            ok = parseFloat(value, out.time, e);
        else if (key == "true")
            ok = FieldTraits<AnimPose>::assign(out.whenTrue, value, r, e);
        else if (key == "false")
            ok = FieldTraits<AnimPose>::assign(out.whenFalse, value, r, e);
        else {
            e = "a pose switch has param, time, true and false, not \"" + key + "\"";
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

bool FieldTraits<std::vector<AnimParam>>::assign(std::vector<AnimParam>& out, const SceneValue& v,
                                                 FieldResolver&, std::string& e) {
    out.clear();
    // Null stands for an empty list of parameters, not for a mistake.
    if (v.isNull()) return true;
    if (!v.isMap()) {
        e = std::string("expected ") + kKind + ", got " + v.describe();
        return false;
    }
    for (const auto& [key, value] : v.entries) {
        AnimParam p{std::string(key), false};
        if (!parseBool(value, p.value, e)) return false;
        out.push_back(p);
    }
    return true;
}

HR_REGISTER_COMPONENT(Animator) {
    registry.add<Animator>("Animator")
        .field("enabled", &Animator::enabled_)
        .field("loop", &Animator::loop)
        .field("clip", &Animator::clip)
        .field("parameters", &Animator::parameters)
        .field("poses", &Animator::poses);
}

}  // namespace hr
