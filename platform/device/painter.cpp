#include "platform/device/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace hr::device {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float signedArea(const std::vector<Vec2>& p) {
    float area = 0.0f;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += p[j].x * p[i].y - p[i].x * p[j].y;
    return area * 0.5f;
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

void addQuad(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

Color darker(Color c, float factor) {
    const float k = 1.0f - std::clamp(factor, 0.0f, 1.0f);
    return {static_cast<std::uint8_t>(c.r * k), static_cast<std::uint8_t>(c.g * k),
            static_cast<std::uint8_t>(c.b * k), c.a};
}

Color greyed(Color c) {
    const auto grey = static_cast<std::uint8_t>((c.r * 30 + c.g * 59 + c.b * 11) / 100 / 2 + 64);
    return {grey, grey, grey, static_cast<std::uint8_t>(c.a * 3 / 4)};
}

int Painter::arcSegments(float radiusCanvas) const {
    // About one segment per 4 output pixels of arc, enough for a smooth edge at any size.
    const float pixels = radiusCanvas * box_.scale;
    return std::clamp(static_cast<int>(pixels * 0.4f), 3, 24);
}

void Painter::fillTriangles(const std::vector<Vec2>& corners, Color color) {
    if (corners.size() < 3 || color.a == 0) return;
    scratchXY_.clear();
    scratchXY_.reserve(corners.size() * 2);
    for (Vec2 c : corners) {
        const Vec2 o = box_.toOutput(c);
        scratchXY_.push_back(o.x);
        scratchXY_.push_back(o.y);
    }
    const SDL_Color col{color.r, color.g, color.b, color.a};
    // Opaque colours skip blending, which costs the software renderer most of its time.
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometryRaw(renderer_, nullptr, scratchXY_.data(), 2 * sizeof(float), &col, 0, nullptr, 0,
                          static_cast<int>(corners.size()), nullptr, 0, 0);
}

void Painter::fillRect(const Rect& rect, Color color) {
    if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    const Vec2 a = box_.toOutput({rect.x, rect.y});
    const Vec2 b = box_.toOutput({rect.x + rect.w, rect.y + rect.h});
    const SDL_FRect r{a.x, a.y, b.x - a.x, b.y - a.y};
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
}

std::vector<Vec2> Painter::roundedRectOutline(const Rect& rect, float radius, int segments) {
    const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    std::vector<Vec2> out;
    if (r <= 0.0f)
        return {{rect.x, rect.y},
                {rect.x + rect.w, rect.y},
                {rect.x + rect.w, rect.y + rect.h},
                {rect.x, rect.y + rect.h}};
    // Corner centres clockwise from the top-left (y down), each sweeping a quarter turn.
    const Vec2 centres[4] = {{rect.x + r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + rect.h - r}};
    out.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = kPi + corner * kPi * 0.5f;
        for (int i = 0; i <= segments; ++i) {
            const float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(segments);
            out.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    }
    return out;
}

void Painter::fillRoundedRect(const Rect& rect, float radius, Color color) {
    const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    if (r * box_.scale < 1.0f) return fillRect(rect, color);
    if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    // Three rects that do not overlap (a see-through colour must not blend twice) and four
    // quarter discs: rect fills are far cheaper than triangles in the software renderer.
    fillRect({rect.x + r, rect.y, rect.w - 2 * r, rect.h}, color);
    fillRect({rect.x, rect.y + r, r, rect.h - 2 * r}, color);
    fillRect({rect.x + rect.w - r, rect.y + r, r, rect.h - 2 * r}, color);
    const int segments = arcSegments(r) / 2 + 2;
    const Vec2 centres[4] = {{rect.x + r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + rect.h - r}};
    std::vector<Vec2> tris;
    tris.reserve(static_cast<std::size_t>(12 * segments));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = kPi + static_cast<float>(corner) * kPi * 0.5f;
        const Vec2 c = centres[corner];
        Vec2 prev{c.x + r * std::cos(start), c.y + r * std::sin(start)};
        for (int i = 1; i <= segments; ++i) {
            const float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(segments);
            const Vec2 next{c.x + r * std::cos(a), c.y + r * std::sin(a)};
            tris.insert(tris.end(), {c, prev, next});
            prev = next;
        }
    }
    fillTriangles(tris, color);
}

void Painter::strokeRoundedRect(const Rect& rect, float radius, float width, Color color) {
    if (width <= 0.0f || color.a == 0) return;
    const int segments = arcSegments(radius) / 2 + 2;
    const std::vector<Vec2> outer = roundedRectOutline(rect, radius, segments);
    const Rect in{rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width};
    if (in.w <= 0 || in.h <= 0) return fillRoundedRect(rect, radius, color);
    std::vector<Vec2> inner = roundedRectOutline(in, std::max(0.0f, radius - width), segments);
    if (inner.size() != outer.size()) {
        // A square inner corner has one point per corner: repeat it to pair with the arc.
        std::vector<Vec2> spread;
        for (Vec2 p : inner)
            for (int i = 0; i <= segments; ++i) spread.push_back(p);
        inner = std::move(spread);
    }
    std::vector<Vec2> tris;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const std::size_t j = (i + 1) % outer.size();
        addQuad(tris, outer[i], outer[j], inner[j], inner[i]);
    }
    fillTriangles(tris, color);
}

void Painter::fillCircle(Vec2 centre, float radius, Color color) {
    if (radius <= 0.0f || color.a == 0) return;
    const int n = arcSegments(radius) * 2;
    std::vector<Vec2> tris;
    tris.reserve(static_cast<std::size_t>(n) * 3);
    Vec2 prev{centre.x + radius, centre.y};
    for (int i = 1; i <= n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const Vec2 p{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        tris.insert(tris.end(), {centre, prev, p});
        prev = p;
    }
    fillTriangles(tris, color);
}

void Painter::strokeCircle(Vec2 centre, float radius, float width, Color color) {
    if (radius <= 0.0f || width <= 0.0f || color.a == 0) return;
    const int n = arcSegments(radius) * 2;
    const float ro = radius, ri = std::max(0.0f, radius - width);
    std::vector<Vec2> tris;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        addQuad(tris, centre + d0 * ro, centre + d1 * ro, centre + d1 * ri, centre + d0 * ri);
    }
    fillTriangles(tris, color);
}

std::vector<Vec2> Painter::triangulate(const std::vector<Vec2>& polygon) {
    std::vector<Vec2> out;
    if (polygon.size() < 3) return out;
    std::vector<Vec2> p = polygon;
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<std::size_t> idx(p.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::size_t guard = 0;
    while (idx.size() > 3 && guard < p.size() * p.size()) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const Vec2 a = p[idx[(i + idx.size() - 1) % idx.size()]], b = p[idx[i]],
                       c = p[idx[(i + 1) % idx.size()]];
            if (cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (std::size_t k : idx) {
                const Vec2 q = p[k];
                if (q == a || q == b || q == c) continue;
                if (insideTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple (self-touching): fan the rest rather than loop
    }
    for (std::size_t i = 1; i + 1 < idx.size(); ++i)
        out.insert(out.end(), {p[idx[0]], p[idx[i]], p[idx[i + 1]]});
    return out;
}

void Painter::fillPolygon(const std::vector<Vec2>& points, Color color) {
    if (color.a == 0) return;
    fillTriangles(triangulate(points), color);
}

void Painter::strokePolyline(const std::vector<Vec2>& points, float width, Color color, bool closed) {
    if (points.size() < 2 || width <= 0.0f || color.a == 0) return;
    const float h = width * 0.5f;
    // Points that repeat the one before add nothing and have no direction.
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (Vec2 q : points)
        if (p.empty() || (q - p.back()).length() > 1e-4f) p.push_back(q);
    if (closed && p.size() > 2 && (p.front() - p.back()).length() <= 1e-4f) p.pop_back();
    if (p.size() < 2) return fillCircle(points.front(), h, color);

    const std::size_t n = p.size();
    const std::size_t segments = closed ? n : n - 1;
    auto dir = [&](std::size_t i) {
        const Vec2 d = p[(i + 1) % n] - p[i];
        return d * (1.0f / d.length());
    };
    std::vector<Vec2> tris;
    // A fan of `sweep` radians about `c`, starting at offset `from`: the round part of a join
    // or a cap. Only the outside of a bend is filled, so nothing is drawn twice.
    auto fan = [&](Vec2 c, Vec2 from, float sweep) {
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 10.0f))));
        Vec2 prev = c + from;
        for (int k = 1; k <= steps; ++k) {
            const float a = sweep * static_cast<float>(k) / static_cast<float>(steps);
            const Vec2 next = c + Vec2{from.x * std::cos(a) - from.y * std::sin(a),
                                       from.x * std::sin(a) + from.y * std::cos(a)};
            tris.insert(tris.end(), {c, prev, next});
            prev = next;
        }
    };
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 d = dir(i);
        const Vec2 nrm{-d.y * h, d.x * h};
        addQuad(tris, p[i] + nrm, p[(i + 1) % n] + nrm, p[(i + 1) % n] - nrm, p[i] - nrm);
    }
    // Joins between segment i-1 and i, at point i.
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const Vec2 d1 = dir((i + n - 1) % n), d2 = dir(i);
        const float turn = d1.x * d2.y - d1.y * d2.x;
        const float sweep = std::atan2(turn, d1.dot(d2));
        // Turning towards the +normal side, the gap opens on the -normal side, and back.
        const Vec2 n1{-d1.y * h, d1.x * h};
        fan(p[i], sweep > 0 ? -n1 : n1, sweep);
    }
    if (!closed) {
        const Vec2 d0 = dir(0), dl = dir(n - 2);
        fan(p[0], Vec2{-d0.y * h, d0.x * h}, kPi);
        fan(p[n - 1], Vec2{dl.y * h, -dl.x * h}, kPi);
    }
    fillTriangles(tris, color);
}

void Painter::clip(const Rect& rect) {
    const Vec2 a = box_.toOutput({rect.x, rect.y});
    const Vec2 b = box_.toOutput({rect.x + rect.w, rect.y + rect.h});
    const SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                     static_cast<int>(std::ceil(b.x) - std::floor(a.x)),
                     static_cast<int>(std::ceil(b.y) - std::floor(a.y))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::clearClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace hr::device
