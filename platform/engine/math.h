#pragma once
// Small maths types of the engine. Positions are in metres (world) or canvas pixels (UI);
// angles are in degrees unless a name says radians.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hr {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// An angle in degrees brought to [-180, 180): the signed turn from one heading to another is
/// `signedDegrees(to - from)`.
inline float signedDegrees(float degrees) {
    // fmod gives back an angle already within a turn as it is (the same bits): most are.
    degrees += 180.0f;
    if (!(degrees > -360.0f && degrees < 360.0f)) degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees - 180.0f;
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    /// This vector turned by `degrees` counter-clockwise.
    Vec2 rotated(float degrees) const {
        const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
        return {x * c - y * s, x * s + y * c};
    }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// Unit quaternion for the full 3D orientation of an object.
struct Quat {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Quat operator*(const Quat& o) const {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    static Quat axisAngle(Vec3 axis, float degrees);
    /// `v` turned by this rotation.
    Vec3 rotate(Vec3 v) const;
    /// The part of this rotation about the world's z axis (the view axis), in degrees: the
    /// heading a turn leaves on the ground. 0 when the turn has no such part (a half turn
    /// about an axis in the ground plane).
    float twistAboutZ() const;
    /// From Euler angles in degrees, applied about z, then x, then y (the engine's order).
    static Quat fromEuler(Vec3 degrees);
    /// Euler angles in degrees in [0, 360), the inverse of fromEuler.
    Vec3 toEuler() const;
    Quat normalized() const;
};

/// The world is drawn from above: the camera looks down the z axis and sees x and y.
/// A point of an object's own plane (x, y; the plane its shape is drawn in) turned by the
/// object's 3D rotation `turn` lands at turn.rotate({x, y, 0}); the view keeps its x and y
/// and drops its height. So a turn about z is a plain rotation on screen, and a turn about
/// x or y foreshortens the shape along the turned axis (by the cosine of the angle: at 90
/// degrees about x the shape is flattened onto its x axis), like a door seen from above.
Vec2 projectFromAbove(const Quat& turn, Vec2 local);

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Color&) const = default;
    /// Parses "#rrggbb" or "#rrggbbaa"; nothing for anything else.
    static std::optional<Color> parse(std::string_view text);
};

}  // namespace hr
