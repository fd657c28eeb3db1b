/*
 * Builds and applies quaternion rotations, converts them to and from Euler angles, and reads hex
 * colours. No function keeps state. fromEuler multiplies three axisAngle results, and
 * projectFromAbove passes a flat point through rotate. rotate and toEuler rely on unit length; a
 * zero axis or a zero quaternion becomes the identity.
 */
#include "platform/engine/math.h"

namespace hr {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    const float len = axis.length();
    if (len == 0.0f) return {};
    const float half = degrees * kDegToRad * 0.5f;
    // Dividing by len lets the axis have any length: (0, 0, 2) at 90 degrees gives s = 0.354 and z
    // = 0.707, as a unit axis would.
    const float s = std::sin(half) / len;
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    const Vec3 u{x, y, z};
    const Vec3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}

float Quat::twistAboutZ() const {
    if (w == 0.0f && z == 0.0f) return 0.0f;
    float d = 2.0f * std::atan2(z, w) * kRadToDeg;  // (-360, 360]
    // q and -q are the same rotation, so the doubled angle can pass half a turn: w = -0.707, z =
    // 0.707 gives 270, folded to -90.
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Vec2 projectFromAbove(const Quat& turn, Vec2 local) {
    const Vec3 p = turn.rotate({local.x, local.y, 0.0f});
    return {p.x, p.y};
}

Quat Quat::fromEuler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz.
    return (axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z)).normalized();
}

Quat Quat::normalized() const {
    const float n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n == 0.0f) return {};
    return {w / n, x / n, y / n, z / n};
}

namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which lies outside the range.
    if (d >= 359.9999f) d = 0.0f;
    return d;
}
}  // namespace

Vec3 Quat::toEuler() const {
    // Inverse of q = qy * qx * qz (rotation matrix R = Ry * Rx * Rz).
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = 0.0f;
    float ez = 0.0f;
    // Near x = 90 only y - z can be recovered: (90, 50, 20) comes back as about (90, 30, 0), the
    // same rotation.
    if (std::abs(sinX) < 0.99999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Gimbal lock: fold the z turn into y.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

std::optional<Color> Color::parse(std::string_view t) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha stays 255 unless a fourth pair is read: "#ff8000" gives 255, 128, 0, 255.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < t.size(); ++i) {
        const int hi = hex(t[1 + i * 2]), lo = hex(t[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace hr
