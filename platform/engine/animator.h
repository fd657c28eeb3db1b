#pragma once
// Keyframe animation of an object's local transform, described in the scene file.
//
//   - type: Animator
//     enabled: false            # enabling starts the clip from its beginning
//     loop: false               # the clip plays once (true: over and over)
//     clip:                     # keyframes: t (seconds), and any of position, rotation, euler
//       - {t: 0, position: [0, 0], rotation: 0}
//       - {t: 1.5, position: [0, 3]}
//     parameters: {gate: false} # named bool parameters and their first values
//     poses:                    # a bool parameter chooses between two poses
//       - {param: gate, time: 1, true: {rotation: 90}, false: {rotation: 0}}
//
// A pose moves toward the pose of its parameter's value over `time` seconds, and turns
// back from wherever it is when the parameter flips mid-way. Only the channels a keyframe
// or pose names are animated; positions are linear, angles take the short way round.
// Everything runs in scaled game time, only while the animator is enabled and shown.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/registry.h"

namespace hr {

/// A local pose, each channel optional.
struct AnimPose {
    std::optional<Vec2> position;
    std::optional<float> rotation;  ///< degrees about z
    std::optional<Vec3> euler;      ///< degrees, all three axes
};

struct AnimKey {
    float t = 0.0f;
    AnimPose pose;
};

struct AnimSwitch {
    std::string param;
    float time = 1.0f;  ///< seconds from one pose to the other
    AnimPose whenTrue;
    AnimPose whenFalse;
    float blend = 0.0f;  ///< 0 at whenFalse, 1 at whenTrue
    /// Where `param` was last found among the animator's parameters.
    std::size_t paramAt = 0;
};

struct AnimParam {
    std::string name;
    bool value = false;
};

class Animator : public Component {
  public:
    bool enabled_ = true;
    bool loop = false;
    std::vector<AnimKey> clip;
    std::vector<AnimParam> parameters;
    std::vector<AnimSwitch> poses;

    bool enabled() const { return enabled_; }
    /// Enabling starts the clip from its beginning (traced as "animator").
    void setEnabled(bool enabled);
    /// Sets a named parameter (traced); an unknown name is added.
    void setBool(const std::string& name, bool value);
    /// False for a parameter never set.
    bool getBool(const std::string& name) const;

    void start() override;
    void update() override;
    std::string validate() const override;

  private:
    void apply(const AnimPose& pose);
    AnimPose sampleClip() const;
    /// The value of a switch's parameter, found where it was found the last time.
    bool paramOf(AnimSwitch& s) const;
    double time_ = 0.0;
    /// The keyframe the clip was last between (the one after the time): time mostly moves
    /// on, so the next sample starts looking there.
    mutable std::size_t key_ = 1;
};

template <>
struct FieldTraits<AnimPose> {
    static constexpr const char* kKind = "a pose {position, rotation, euler}";
    static bool assign(AnimPose& out, const SceneValue& v, FieldResolver& r, std::string& e);
};
template <>
struct FieldTraits<AnimKey> {
    static constexpr const char* kKind = "a keyframe {t, position, rotation, euler}";
    static bool assign(AnimKey& out, const SceneValue& v, FieldResolver& r, std::string& e);
};
template <>
struct FieldTraits<AnimSwitch> {
    static constexpr const char* kKind = "a pose switch {param, time, true, false}";
    static bool assign(AnimSwitch& out, const SceneValue& v, FieldResolver& r, std::string& e);
};
template <>
struct FieldTraits<std::vector<AnimParam>> {
    static constexpr const char* kKind = "a map of parameter names to true or false";
    static bool assign(std::vector<AnimParam>& out, const SceneValue& v, FieldResolver& r, std::string& e);
};

}  // namespace hr
