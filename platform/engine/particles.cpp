#include "platform/engine/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/registry.h"

namespace hr {

namespace {

/// A well-mixed number in 0..1 from a particle's index and a salt (no state, no library).
float hash01(std::uint32_t index, std::uint32_t salt) {
    std::uint32_t h = index * 0x9E3779B1u ^ (salt + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

/// x wrapped into 0..span.
float wrap(double x, float span) {
    const double r = std::fmod(x, static_cast<double>(span));
    return static_cast<float>(r < 0.0 ? r + span : r);
}

}  // namespace

std::string Particles::validate() const {
    if (kind != "snow" && kind != "rain") return "kind must be \"snow\" or \"rain\", not \"" + kind + "\"";
    if (count < 0 || count > kMaxCount) return "count must be 0.." + std::to_string(kMaxCount);
    if (!(speed >= 0.0f)) return "speed must be 0 or more";
    if (!(size > 0.0f)) return "size must be above 0";
    if (!(slant > -80.0f && slant < 80.0f)) return "slant must be between -80 and 80 degrees";
    return {};
}

void Particles::layout(double time, Vec2 ground, float width, float height,
                       std::vector<Particle>& out) const {
    out.clear();
    if (width <= 0.0f || height <= 0.0f || count <= 0) return;
    out.reserve(static_cast<std::size_t>(count));
    const bool rain = isRain();
    // Each particle lives on a tile a little larger than the view, so that a streak or a
    // flake leaves one edge whole before it comes back at the other.
    const float margin = rain ? size * 1.5f : size * 4.0f + 12.0f;
    const float spanX = width + 2.0f * margin;
    const float spanY = height + 2.0f * margin;
    const float slantRad = slant * kDegToRad;
    for (int i = 0; i < std::min(count, kMaxCount); ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const int layer = static_cast<int>(hash01(n, 1) * kLayers) % kLayers;
        // Near layers fall faster and move more with the ground.
        const float depth = 0.55f + 0.225f * static_cast<float>(layer);
        const float fall = speed * depth * (0.85f + 0.3f * hash01(n, 2));
        float sway = 0.0f;
        if (!rain) {
            // Flakes wander from side to side, each at its own pace.
            const float phase = hash01(n, 3) * 2.0f * kPi;
            const float rate = 0.6f + 0.8f * hash01(n, 4);
            sway = 14.0f * depth * std::sin(static_cast<float>(time) * rate + phase);
        }
        const Vec2 dir{std::sin(slantRad), std::cos(slantRad)};
        const double x = hash01(n, 5) * spanX + ground.x * parallax * depth + dir.x * fall * time + sway;
        const double y = hash01(n, 6) * spanY + ground.y * parallax * depth + dir.y * fall * time;
        const float s = size * (rain ? 0.7f + 0.3f * depth : 0.5f + 0.6f * depth * hash01(n, 7) + 0.3f);
        out.push_back({{wrap(x, spanX) - margin, wrap(y, spanY) - margin}, dir, s, layer});
    }
}

HR_REGISTER_COMPONENT(Particles) {
    registry.add<Particles>("Particles")
        .field("kind", &Particles::kind)
        .field("count", &Particles::count)
        .field("speed", &Particles::speed)
        .field("slant", &Particles::slant)
        .field("size", &Particles::size)
        .field("color", &Particles::color)
        .field("parallax", &Particles::parallax);
}

}  // namespace hr
