#include "platform/device/painter.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace hr::device {

namespace {

/// Shapes of at most this many rows keep their rows from frame to frame (Painter::KeptRows).
constexpr int kKeptRowsMost = 2048;
/// A shape's kept rows are forgotten after this many frames without it (a second at 60 a second).
constexpr std::uint64_t kKeptFrames = 60;
/// Past this many shapes kept at once, all are forgotten (a frame that fills shapes it never
/// fills again, frame after frame, without an end of frame between).
constexpr std::size_t kKeptShapesMost = 65536;
/// What a polygon's columns are held to when its rows are kept whole.
constexpr int kOpen = 1 << 30;
/// The kinds of kept rows.
constexpr int kPolygonRows = 1;
constexpr int kRoundedRectRows = 2;
/// And the corners of outlines (KeptRows::points): a rounded rect's, a circle's.
constexpr int kRoundedRectRing = 3;
constexpr int kCircleRing = 4;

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

/// Whole pixels from canvas floats, held to a range an int takes (shapes may reach far
/// outside the output; a NaN counts as 0).
float held(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, -16777216.0f, 16777216.0f);
}
int roundPx(float v) {
    // Halves go up, on either side of zero: moved by whole pixels, a rect fills the same
    // pixels moved.
    return static_cast<int>(std::floor(held(v) + 0.5f));
}
/// A length or an offset on the 1/256 pixel grid canvas positions are on (world_view.h):
/// added to a position there, it gives one there, exactly.
float onGrid(float v) {
    return std::isfinite(v) ? std::nearbyint(v * 256.0f) / 256.0f : v;
}
Vec2 onGrid(Vec2 v) {
    return {onGrid(v.x), onGrid(v.y)};
}
int ceilPx(float v) {
    return static_cast<int>(std::ceil(held(v)));
}

void addQuad(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

/// The polygon `p` (positive area: x right, y down) grown outwards by `by`, mitred: the band
/// keeps its width along both edges, up to twice it at a spike.
std::vector<Vec2> grownOutline(const std::vector<Vec2>& p, float by) {
    const std::size_t n = p.size();
    // With a positive area an edge's outward normal is (d.y, -d.x).
    auto outward = [&](std::size_t i) {
        const Vec2 d = p[(i + 1) % n] - p[i];
        const float len = d.length();
        return len > 1e-6f ? Vec2{d.y / len, -d.x / len} : Vec2{0.0f, 0.0f};
    };
    std::vector<Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outward((i + n - 1) % n), b = outward(i);
        Vec2 m = a + b;
        const float len = m.length();
        m = len < 1e-4f ? b : m * (1.0f / len);
        out[i] = p[i] + m * (by / std::max(0.5f, m.dot(b)));
    }
    return out;
}

/// The polygon grown outwards by `by`, whichever way its points turn.
std::vector<Vec2> grown(const std::vector<Vec2>& polygon, float by) {
    std::vector<Vec2> p = polygon;
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    return grownOutline(p, by);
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

std::vector<Vec2> Painter::clipToRect(const std::vector<Vec2>& polygon, const Rect& rect) {
    std::vector<Vec2> out = polygon;
    // One edge of the rect at a time: keep what lies on its inner side.
    for (int edge = 0; edge < 4 && !out.empty(); ++edge) {
        auto inside = [&](Vec2 p) {
            switch (edge) {
                case 0:
                    return p.x >= rect.x;
                case 1:
                    return p.x <= rect.x + rect.w;
                case 2:
                    return p.y >= rect.y;
                default:
                    return p.y <= rect.y + rect.h;
            }
        };
        auto cut = [&](Vec2 a, Vec2 b) {
            float t = 0.0f;
            switch (edge) {
                case 0:
                    t = (rect.x - a.x) / (b.x - a.x);
                    break;
                case 1:
                    t = (rect.x + rect.w - a.x) / (b.x - a.x);
                    break;
                case 2:
                    t = (rect.y - a.y) / (b.y - a.y);
                    break;
                default:
                    t = (rect.y + rect.h - a.y) / (b.y - a.y);
                    break;
            }
            return a + (b - a) * t;
        };
        std::vector<Vec2> in = std::move(out);
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vec2 a = in[i], b = in[(i + 1) % in.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cut(a, b));
        }
    }
    return out;
}

static_assert(sizeof(SDL_Color) == 4 && offsetof(SDL_Color, a) == 3);

void Painter::submit(const std::vector<Vec2>& corners, const std::vector<Color>* colors, Color color) {
    scratchXY_.clear();
    scratchColors_.clear();
    scratchXY_.reserve(corners.size() * 2);
    if (colors != nullptr) scratchColors_.reserve(corners.size());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Corners within this reach of the output are drawn as they are.
    const float reach = 2048.0f;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Rect output{-1.0f, -1.0f, fw + 2.0f, fh + 2.0f};
    bool anyBlend = colors == nullptr && color.a < 255;
    // The software renderer puts a corner on the whole pixel its position rounds to towards
    // zero: down on the output, up left or above it. A corner off the output's left or top is
    // put on the pixel below it, as one on the output is, so that a triangle moved by whole
    // pixels fills the same pixels moved wherever it lies (a kept picture holds pixels drawn
    // where the view was frames before).
    // (Past 2^23 every float is whole; below it, the cut towards zero is one pixel up from
    // the pixel below unless it is whole: cheaper than a call to floor.)
    auto onPixel = [](float v) {
        if (!(v < 0.0f) || !(v > -8388608.0f)) return v;
        const float cut = static_cast<float>(static_cast<int>(v));
        return cut > v ? cut - 1.0f : cut;
    };
    auto put = [&](Vec2 o, Color c) {
        scratchXY_.push_back(onPixel(o.x));
        scratchXY_.push_back(onPixel(o.y));
        if (colors != nullptr) {
            scratchColors_.push_back(Rgba{c.r, c.g, c.b, c.a});
            if (c.a < 255) anyBlend = true;
        }
    };
    // Most often every corner is near the output: all go as they are, in one pass.
    const std::size_t whole = corners.size() / 3 * 3;
    scratchXY_.resize(whole * 2);
    bool allNear = true;
    for (std::size_t i = 0; i < whole; ++i) {
        const Vec2 o = box_.toOutput(corners[i]);
        scratchXY_[2 * i] = onPixel(o.x);
        scratchXY_[2 * i + 1] = onPixel(o.y);
        allNear = allNear && o.x >= -reach && o.x <= fw + reach && o.y >= -reach && o.y <= fh + reach;
    }
    if (allNear && colors != nullptr) {
        scratchColors_.resize(whole);
        for (std::size_t i = 0; i < whole; ++i) {
            const Color c = (*colors)[i];
            scratchColors_[i] = Rgba{c.r, c.g, c.b, c.a};
            if (c.a < 255) anyBlend = true;
        }
    }
    if (!allNear) scratchXY_.clear();
    for (std::size_t i = 0; !allNear && i + 2 < corners.size(); i += 3) {
        const Vec2 o[3] = {box_.toOutput(corners[i]), box_.toOutput(corners[i + 1]),
                           box_.toOutput(corners[i + 2])};
        const Color c[3] = {colors ? (*colors)[i] : color, colors ? (*colors)[i + 1] : color,
                            colors ? (*colors)[i + 2] : color};
        bool near = true;
        for (const Vec2& p : o)
            near = near && p.x >= -reach && p.x <= fw + reach && p.y >= -reach && p.y <= fh + reach;
        if (near) {
            for (int k = 0; k < 3; ++k) put(o[k], c[k]);
            continue;
        }
        const std::vector<Vec2> cut = clipToRect({o[0], o[1], o[2]}, output);
        if (cut.size() < 3) continue;
        // The colour of a cut corner from its place in the triangle.
        auto colourAt = [&](Vec2 p) {
            if (colors == nullptr) return color;
            const float d = cross(o[0], o[1], o[2]);
            if (std::abs(d) < 1e-6f) return c[0];
            const float u = std::clamp(cross(p, o[1], o[2]) / d, 0.0f, 1.0f);
            const float v = std::clamp(cross(o[0], p, o[2]) / d, 0.0f, 1.0f);
            const float wgt = std::max(0.0f, 1.0f - u - v);
            auto ch = [&](std::uint8_t Color::*m) {
                return static_cast<std::uint8_t>(
                    std::clamp(std::lround(u * static_cast<float>(c[0].*m) + v * static_cast<float>(c[1].*m) +
                                           wgt * static_cast<float>(c[2].*m)),
                               0L, 255L));
            };
            return Color{ch(&Color::r), ch(&Color::g), ch(&Color::b), ch(&Color::a)};
        };
        for (std::size_t k = 1; k + 1 < cut.size(); ++k) {
            put(cut[0], colourAt(cut[0]));
            put(cut[k], colourAt(cut[k]));
            put(cut[k + 1], colourAt(cut[k + 1]));
        }
    }
    const int count = static_cast<int>(scratchXY_.size() / 2);
    if (count < 3) return;
    if (surface_ != nullptr && surface_ == touchedSurface_) {
        // The box round the triangles, a pixel more each way.
        float x0 = scratchXY_[0], y0 = scratchXY_[1], x1 = x0, y1 = y0;
        for (std::size_t i = 0; i + 1 < scratchXY_.size(); i += 2)
            x0 = std::min(x0, scratchXY_[i]), x1 = std::max(x1, scratchXY_[i]),
            y0 = std::min(y0, scratchXY_[i + 1]), y1 = std::max(y1, scratchXY_[i + 1]);
        touch(static_cast<int>(std::floor(held(x0))) - 1, static_cast<int>(std::floor(held(y0))) - 1,
              static_cast<int>(std::ceil(held(x1))) + 1, static_cast<int>(std::ceil(held(y1))) + 1);
    }
    // Opaque colours skip blending, which costs the software renderer most of its time.
    SDL_SetRenderDrawBlendMode(renderer_, anyBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Color flat{color.r, color.g, color.b, color.a};
    if (colors != nullptr)
        SDL_RenderGeometryRaw(renderer_, nullptr, scratchXY_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(scratchColors_.data()), sizeof(Rgba),
                              nullptr, 0, count, nullptr, 0, 0);
    else
        SDL_RenderGeometryRaw(renderer_, nullptr, scratchXY_.data(), 2 * sizeof(float), &flat, 0, nullptr, 0,
                              count, nullptr, 0, 0);
}

void Painter::fillTriangles(const std::vector<Vec2>& corners, Color color) {
    if (corners.size() < 3 || color.a == 0) return;
    submit(corners, nullptr, color);
}

void Painter::fillTriangles(const std::vector<Vec2>& corners, const std::vector<Color>& colors) {
    if (corners.size() < 3 || colors.size() != corners.size()) return;
    submit(corners, &colors, {});
}

void Painter::fillFeather(const std::vector<Vec2>& polygon, float width, Color color) {
    if (polygon.size() < 3 || width <= 0.0f || color.a == 0) return;
    std::vector<Vec2> p = polygon;
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    const std::size_t n = p.size();
    const std::vector<Vec2> outer = grownOutline(p, width);
    const Color clear{color.r, color.g, color.b, 0};
    std::vector<Vec2> tris;
    std::vector<Color> cols;
    tris.reserve(n * 6);
    cols.reserve(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        tris.insert(tris.end(), {p[i], p[j], outer[j], p[i], outer[j], outer[i]});
        cols.insert(cols.end(), {color, color, clear, color, clear, clear});
    }
    fillTriangles(tris, cols);
}

void Painter::fillRect(const Rect& rect, Color color) {
    if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    // Whole output pixels whose centres lie inside: rects that share an edge leave neither
    // seam nor overlap, and every renderer fills the same pixels.
    const Vec2 a = box_.toOutput({rect.x, rect.y});
    const Vec2 b = box_.toOutput({rect.x + rect.w, rect.y + rect.h});
    const int x0 = roundPx(a.x), y0 = roundPx(a.y);
    const int x1 = roundPx(b.x), y1 = roundPx(b.y);
    if (x1 <= x0 || y1 <= y0) return;
    if (color.a < 255) {
        spans_.push_back({x0, y0, x1 - x0, y1 - y0});
        return flushSpans(color);
    }
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    touch(x0, y0, x1, y1);
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &r);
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
    if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    const float rc = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    if (rc * box_.scale < 1.0f) return fillRect(rect, color);
    // Row spans in whole output pixels, batched in one call: every renderer fills exactly
    // these pixels, the rows neither overlap nor leave seams, and rect fills are far cheaper
    // than triangles in the software renderer.
    const Vec2 a = box_.toOutput({rect.x, rect.y});
    const Vec2 b = box_.toOutput({rect.x + rect.w, rect.y + rect.h});
    const float r = rc * box_.scale;
    int out = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &out, &outH);
    const int y0 = std::max({roundPx(a.y), clipY0_, 0}), y1 = std::min({roundPx(b.y), clipY1_, outH});
    spans_.clear();
    // The rows [from, to) into `spans`.
    auto rows = [&](int from, int to, std::vector<Span>& spans) {
        for (int y = from; y < to; ++y) {
            const float cy = static_cast<float>(y) + 0.5f;
            // How far the row is into a corner's band, and the arc's inset there.
            const float dy = std::max({0.0f, a.y + r - cy, cy - (b.y - r)});
            const float inset = dy > 0.0f ? r - std::sqrt(std::max(0.0f, r * r - dy * dy)) : 0.0f;
            const int x0 = roundPx(a.x + inset);
            const int x1 = roundPx(b.x - inset);
            if (x1 <= x0) continue;
            if (!spans.empty() && spans.back().x == x0 && spans.back().w == x1 - x0 &&
                spans.back().y + spans.back().h == y)
                ++spans.back().h;  // rows of the straight middle merge into one rect
            else
                spans.push_back({x0, y, x1 - x0, 1});
            if (dy > 0.0f) continue;
            // Below this row, every row outside both corner bands is this one again.
            while (y + 1 < to) {
                const float next = static_cast<float>(y + 1) + 0.5f;
                if (std::max({0.0f, a.y + r - next, next - (b.y - r)}) > 0.0f) break;
                ++spans.back().h;
                ++y;
            }
        }
    };
    // Kept whole (Painter::KeptRows) and cut to the clip's rows, as the panels of the
    // interface stay where they are frame after frame.
    const int allFrom = roundPx(a.y), allTo = roundPx(b.y);
    if (path_ == Path::Fast && y1 > y0 && allTo - allFrom <= kKeptRowsMost) {
        const Vec2 key[3] = {a, b, {r, 0.0f}};
        if (KeptRows* kept = keptRows(kRoundedRectRows, key, 3)) {
            if (!kept->made) {
                rows(allFrom, allTo, kept->spans);
                kept->made = true;
                kept->tallest = 0;
                for (const Span& sp : kept->spans) kept->tallest = std::max(kept->tallest, sp.h);
            }
            addKept(*kept, y0, y1, -kOpen, kOpen, 0, 0);
            return flushSpans(color);
        }
    }
    rows(y0, y1, spans_);
    flushSpans(color);
}

void Painter::strokeRoundedRect(const Rect& rect, float radius, float width, Color color) {
    if (width <= 0.0f || color.a == 0) return;
    // The outline's corners are kept while the rect, the radius, the width and the scale
    // are the same, as the panels of the interface stay frame after frame.
    const Vec2 key[4] = {{rect.x, rect.y}, {rect.w, rect.h}, {radius, width}, {box_.scale, 0.0f}};
    KeptRows* kept = path_ == Path::Fast ? keptRows(kRoundedRectRing, key, 4) : nullptr;
    if (kept != nullptr && kept->made) return fillPolygon(kept->points, color);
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
    // One polygon in pixel rows, like every fill: the outer outline, across to the inner one
    // and round it the other way, and back across; the two crossings cancel (even-odd), so
    // the inner part is left out. Cheaper by far in the software renderer than the outline's
    // triangles, each of which it blends through a surface of its own.
    std::vector<Vec2>& ring = ringScratch_;
    ring.assign(outer.begin(), outer.end());
    ring.push_back(outer.front());
    ring.push_back(inner.front());
    for (std::size_t i = inner.size() - 1; i > 0; --i) ring.push_back(inner[i]);
    ring.push_back(inner.front());
    if (kept != nullptr) {
        kept->points = ring;
        kept->made = true;
    }
    fillPolygon(ring, color);
}

void Painter::fillCircle(Vec2 centre, float radius, Color color) {
    if (radius <= 0.0f || color.a == 0) return;
    // A rounded square whose corners meet is a disc, drawn in pixel rows like any.
    fillRoundedRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, color);
}

void Painter::strokeCircle(Vec2 centre, float radius, float width, Color color) {
    if (radius <= 0.0f || width <= 0.0f || color.a == 0) return;
    const Vec2 key[3] = {centre, {radius, width}, {box_.scale, 0.0f}};
    KeptRows* kept = path_ == Path::Fast ? keptRows(kCircleRing, key, 3) : nullptr;
    if (kept != nullptr && kept->made) return fillPolygon(kept->points, color);
    const int n = arcSegments(radius) * 2;
    const float ro = radius, ri = std::max(0.0f, radius - width);
    // As a rounded rect's outline: the outer circle, across, the inner one the other way
    // round and back, one polygon in pixel rows.
    std::vector<Vec2>& ring = ringScratch_;
    ring.clear();
    for (int i = 0; i <= n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i % n) / static_cast<float>(n);
        ring.push_back(centre + Vec2{std::cos(a), std::sin(a)} * ro);
    }
    if (ri > 0.0f)
        for (int i = n; i >= 0; --i) {
            const float a = 2.0f * kPi * static_cast<float>(i % n) / static_cast<float>(n);
            ring.push_back(centre + Vec2{std::cos(a), std::sin(a)} * ri);
        }
    if (kept != nullptr) {
        kept->points = ring;
        kept->made = true;
    }
    fillPolygon(ring, color);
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

std::vector<Vec2> Painter::ellipseOutline(float rx, float ry, int n) {
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    return out;
}

static_assert(sizeof(SDL_Rect) == 4 * sizeof(int));

void Painter::addSpans(const std::vector<Vec2>& o) {
    if (o.size() < 3) return;
    // The rows are worked out from the polygon's own whole-pixel corner: moved by whole
    // pixels, a polygon fills the same pixels moved (canvas positions on a fine grid stay
    // exact when a whole number is taken off).
    const int ox = static_cast<int>(std::floor(held(o[0].x))),
              oy = static_cast<int>(std::floor(held(o[0].y)));
    std::vector<Vec2>& local = localScratch_;
    local.resize(o.size());
    const Vec2 at{static_cast<float>(ox), static_cast<float>(oy)};
    for (std::size_t i = 0; i < o.size(); ++i) local[i] = o[i] - at;
    addSpansAt(local, ox, oy);
}

void Painter::addSpansAt(const std::vector<Vec2>& o, int ox, int oy) {
    if (path_ == Path::Reference) return addSpansReference(o, ox, oy);
    if (o.size() < 3) return;
    float top = o[0].y, bottom = o[0].y;
    for (const Vec2& p : o) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Rows and columns from the polygon's corner (ox, oy).
    const int y0 = std::max({ceilPx(top - 0.5f), clipY0_ - oy, -oy});
    const int y1 = std::min({ceilPx(bottom - 0.5f), clipY1_ - oy, h - oy});  // rows [y0, y1)
    if (y1 <= y0) return;
    const int cx0 = std::max(clipX0_, 0) - ox, cx1 = std::min(clipX1_, w) - ox;
    float left = o[0].x, right = o[0].x;
    for (const Vec2& p : o) left = std::min(left, p.x), right = std::max(right, p.x);
    if (ceilPx(right - 0.5f) <= cx0 || ceilPx(left - 0.5f) >= cx1) return;  // wholly beside the clip
    // A shape of a few screens' rows at most keeps its rows, all of them, to be cut to the
    // clip of each fill.
    const int allFrom = ceilPx(top - 0.5f), allTo = ceilPx(bottom - 0.5f);
    if (allTo - allFrom <= kKeptRowsMost) {
        if (KeptRows* kept = keptRows(kPolygonRows, o.data(), o.size())) {
            if (!kept->made) {
                rowsOf(o, allFrom, allTo, -kOpen, kOpen, kept->spans);
                kept->made = true;
                kept->tallest = 0;
                for (const Span& sp : kept->spans) kept->tallest = std::max(kept->tallest, sp.h);
            }
            return addKept(*kept, y0, y1, cx0, cx1, ox, oy);
        }
    }
    const std::size_t firstRow = spans_.size();
    rowsOf(o, y0, y1, cx0, cx1, spans_);
    for (std::size_t q = firstRow; q < spans_.size(); ++q) spans_[q].x += ox, spans_[q].y += oy;
}

void Painter::rowsOf(const std::vector<Vec2>& o, int y0, int y1, int cx0, int cx1, std::vector<Span>& out) {
    // The edges by their lower end: a row sees only those it lies across, found by walking
    // the list as the rows go down instead of trying every edge on every row. Each crossing
    // is worked out exactly as the reference does, so the rows are the same.
    edges_.clear();
    for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
        if (o[j].y != o[i].y)
            edges_.push_back({o[j], o[i], std::min(o[j].y, o[i].y), std::max(o[j].y, o[i].y)});
    std::sort(edges_.begin(), edges_.end(), [](const Edge& l, const Edge& r) { return l.low < r.low; });
    active_.clear();
    std::size_t nextEdge = 0;
    const std::size_t firstRow = out.size();
    // The edges across a row change only where one starts or ends: from the row whose centre
    // reaches `change` on, the list is looked at again.
    float change = -std::numeric_limits<float>::infinity();
    bool upright = false;  // every edge across the rows till `change` stands upright
    for (int y = y0; y < y1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        if (!(cy < change)) {  // (every row again when a corner is not a number)
            while (nextEdge < edges_.size() && edges_[nextEdge].low <= cy)
                active_.push_back(edges_[nextEdge++]);
            // An edge lies across the row when one end is at or above its centre and the other below.
            std::erase_if(active_, [cy](const Edge& e) { return e.high <= cy; });
            change = nextEdge < edges_.size() ? edges_[nextEdge].low : std::numeric_limits<float>::infinity();
            upright = !active_.empty();
            for (const Edge& e : active_) {
                upright = upright && e.a.x == e.b.x;
                change = std::min(change, e.high);
            }
        }
        crossings_.clear();
        for (const Edge& e : active_)
            crossings_.push_back(e.a.x + (cy - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y));
        // Most rows cross two edges: put the pair in order without a sort.
        if (crossings_.size() == 2) {
            if (crossings_[1] < crossings_[0]) std::swap(crossings_[0], crossings_[1]);
        } else {
            std::sort(crossings_.begin(), crossings_.end());
        }
        touched_.clear();
        for (std::size_t k = 0; k + 1 < crossings_.size(); k += 2) {
            const int x0 = std::max(ceilPx(crossings_[k] - 0.5f), cx0);
            const int x1 = std::min(ceilPx(crossings_[k + 1] - 0.5f), cx1);
            if (x1 <= x0) continue;
            // A row like the one above it (a straight-sided part) widens that rect instead.
            bool merged = false;
            for (std::size_t q = out.size(); q > firstRow; --q) {
                Span& s = out[q - 1];
                if (s.y + s.h < y) break;
                if (s.y + s.h == y && s.x == x0 && s.w == x1 - x0) {
                    ++s.h;
                    merged = true;
                    if (upright) touched_.push_back(q - 1);
                    break;
                }
            }
            if (!merged) {
                out.push_back({x0, y, x1 - x0, 1});
                if (upright) touched_.push_back(out.size() - 1);
            }
        }
        // Between upright edges every row is this one until an edge starts or ends: the
        // rects of this row grow over those rows at once.
        if (!upright) continue;
        int last = y;  // the last row like this one
        while (last + 1 < y1 && static_cast<float>(last + 1) + 0.5f < change) ++last;
        for (std::size_t q : touched_) out[q].h += last - y;
        y = last;
    }
}

Painter::KeptRows* Painter::keptRows(int kind, const Vec2* key, std::size_t n) {
    // The corners' bits, mixed a corner at a time; the corners themselves are compared on a
    // match, so two shapes that mix to the same number are never taken for each other.
    std::uint64_t h = 0x9e3779b97f4a7c15ull * (n + static_cast<std::size_t>(kind));
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t v = 0;
        static_assert(sizeof(Vec2) == sizeof v);
        std::memcpy(&v, &key[i], sizeof v);
        h = (h ^ v) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    auto [it, fresh] = keptRows_.try_emplace(h);
    KeptRows& kept = it->second;
    const bool same = !fresh && kept.kind == kind && kept.key.size() == n &&
                      std::memcmp(kept.key.data(), key, n * sizeof(Vec2)) == 0;
    if (fresh || (!same && kept.made)) {
        // Seen for the first time (or another shape took its number): only its number is kept.
        kept.kind = kind;
        kept.key.clear();
        kept.spans.clear();
        kept.points.clear();
        kept.made = false;
        kept.lastUsed = frame_;
        return nullptr;
    }
    kept.lastUsed = frame_;
    if (!same) {
        // The second time: its rows are kept from now on.
        kept.kind = kind;
        kept.key.assign(key, key + n);
        kept.spans.clear();
        kept.points.clear();
        kept.made = false;
    }
    return &kept;
}

void Painter::addKept(const KeptRows& kept, int y0, int y1, int x0, int x1, int ox, int oy) {
    // The spans are in order of their first row, none taller than `tallest`.
    const auto from = std::lower_bound(kept.spans.begin(), kept.spans.end(), y0 - kept.tallest + 1,
                                       [](const Span& s, int y) { return s.y < y; });
    const std::size_t first = spans_.size();
    for (auto it = from; it != kept.spans.end() && it->y < y1; ++it) {
        const int sy0 = std::max(it->y, y0), sy1 = std::min(it->y + it->h, y1);
        const int sx0 = std::max(it->x, x0), sx1 = std::min(it->x + it->w, x1);
        if (sy1 <= sy0 || sx1 <= sx0) continue;
        // Cut to the clip, rows that differed only outside it may be alike: as when the rows
        // are found under the clip, such a span widens the one just above it.
        const Span cut{sx0 + ox, sy0 + oy, sx1 - sx0, sy1 - sy0};
        if (spans_.size() > first) {
            Span& above = spans_.back();
            if (above.y + above.h == cut.y && above.x == cut.x && above.w == cut.w) {
                above.h += cut.h;
                continue;
            }
        }
        spans_.push_back(cut);
    }
}

void Painter::touch(int x0, int y0, int x1, int y1) {
    if (surface_ == nullptr || surface_ != touchedSurface_) return;
    x0 = std::max({x0, clipX0_, 0}), x1 = std::min({x1, clipX1_, surface_->w});
    y0 = std::max({y0, clipY0_, 0}), y1 = std::min({y1, clipY1_, surface_->h});
    if (x1 <= x0 || y1 <= y0) return;
    const auto last = static_cast<std::size_t>((y1 - 1) / kTouchBand);
    if (last >= touchedRows_.size()) return;
    for (auto band = static_cast<std::size_t>(y0 / kTouchBand); band <= last; ++band) {
        Columns& c = touchedRows_[band];
        c.x0 = std::min(c.x0, x0);
        c.x1 = std::max(c.x1, x1);
    }
}

void Painter::touchSpans(std::size_t from) {
    if (surface_ == nullptr || surface_ != touchedSurface_ || from >= spans_.size()) return;
    // The box round them: a fill's spans lie close together.
    int x0 = spans_[from].x, y0 = spans_[from].y, x1 = x0, y1 = y0;
    for (std::size_t i = from; i < spans_.size(); ++i) {
        const Span& sp = spans_[i];
        x0 = std::min(x0, sp.x), y0 = std::min(y0, sp.y);
        x1 = std::max(x1, sp.x + sp.w), y1 = std::max(y1, sp.y + sp.h);
    }
    touch(x0, y0, x1, y1);
}

bool Painter::takeTouched(SDL_Surface* surface, std::vector<Columns>& bands) {
    const bool known = surface != nullptr && surface == touchedSurface_ && touchedKnown_ &&
                       touchedRows_.size() == static_cast<std::size_t>(bandsOf(surface->h));
    bands.swap(touchedRows_);
    touchedSurface_ = surface;
    touchedKnown_ = surface != nullptr;
    touchedRows_.assign(surface != nullptr ? static_cast<std::size_t>(bandsOf(surface->h)) : 0,
                        Columns{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()});
    return known;
}

void Painter::touchedAll(SDL_Surface* surface) {
    if (surface != nullptr && surface == touchedSurface_) touchedKnown_ = false;
}

void Painter::endFrame() {
    ++frame_;
    // Looked over now and then, not every frame: a shape unused for a second is forgotten.
    if (frame_ % 16 != 0 && keptRows_.size() < kKeptShapesMost) return;
    std::erase_if(keptRows_, [&](const auto& kept) { return frame_ - kept.second.lastUsed > kKeptFrames; });
    if (keptRows_.size() >= kKeptShapesMost) keptRows_.clear();
}

/// Every edge tried on every row: the plain way the faster one is held to.
void Painter::addSpansReference(const std::vector<Vec2>& o, int ox, int oy) {
    if (o.size() < 3) return;
    float top = o[0].y, bottom = o[0].y;
    for (const Vec2& p : o) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const int y0 = std::max({ceilPx(top - 0.5f), clipY0_ - oy, -oy});
    const int y1 = std::min({ceilPx(bottom - 0.5f), clipY1_ - oy, h - oy});  // rows [y0, y1)
    const int cx0 = std::max(clipX0_, 0) - ox, cx1 = std::min(clipX1_, w) - ox;
    const std::size_t firstRow = spans_.size();
    for (int y = y0; y < y1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        crossings_.clear();
        for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
            const Vec2 a = o[j], b = o[i];
            if ((a.y <= cy) == (b.y <= cy)) continue;  // the edge does not cross this row
            crossings_.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings_.begin(), crossings_.end());
        for (std::size_t k = 0; k + 1 < crossings_.size(); k += 2) {
            const int x0 = std::max(ceilPx(crossings_[k] - 0.5f), cx0);
            const int x1 = std::min(ceilPx(crossings_[k + 1] - 0.5f), cx1);
            if (x1 <= x0) continue;
            // A row like the one above it (a straight-sided part) widens that rect instead.
            bool merged = false;
            for (std::size_t q = spans_.size(); q > firstRow; --q) {
                Span& s = spans_[q - 1];
                if (s.y + s.h < y) break;
                if (s.y + s.h == y && s.x == x0 && s.w == x1 - x0) {
                    ++s.h;
                    merged = true;
                    break;
                }
            }
            if (!merged) spans_.push_back({x0, y, x1 - x0, 1});
        }
    }
    for (std::size_t q = firstRow; q < spans_.size(); ++q) spans_[q].x += ox, spans_[q].y += oy;
}

namespace {

// One pixel of a row blended with a colour of alpha `a` (ia = 255 - a; srb and sg are the
// colour's red-blue and green times a): each channel d * ia + s * a, divided by 255 rounded,
// red and blue side by side in one word, the result opaque.
inline std::uint32_t blendPixel(std::uint32_t d, std::uint32_t srb, std::uint32_t sg, std::uint32_t ia) {
    std::uint32_t rb = (d & 0x00ff00ffu) * ia + srb;
    std::uint32_t g = (d & 0x0000ff00u) * ia + sg;
    rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    g = ((g + 0x00008000u + ((g >> 8) & 0x0000ff00u)) >> 8) & 0x0000ff00u;
    return 0xff000000u | rb | g;
}

void blendRowScalar(std::uint32_t* row, int x0, int x1, std::uint32_t srb, std::uint32_t sg,
                    std::uint32_t ia) {
    for (int x = x0; x < x1; ++x) row[x] = blendPixel(row[x], srb, sg, ia);
}

#if defined(__SSE2__)
// The same sums four pixels at a time, each channel in a 16-bit lane: d * ia + s * a stays
// below 65536 (at most 255 * 255), and so does adding 128 and its own high byte, so every
// lane gives exactly what the scalar word arithmetic gives.
void blendRowSse2(std::uint32_t* row, int x0, int x1, std::uint32_t packed, std::uint32_t a,
                  std::uint32_t srb, std::uint32_t sg, std::uint32_t ia) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(static_cast<short>(ia));
    const auto sb = static_cast<short>((packed & 0xffu) * a),
               sgr = static_cast<short>(((packed >> 8) & 0xffu) * a),
               sr = static_cast<short>(((packed >> 16) & 0xffu) * a);
    // Two pixels' channels as they lie in memory: blue, green, red, alpha.
    const __m128i source = _mm_setr_epi16(sb, sgr, sr, 0, sb, sgr, sr, 0);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    auto blend = [&](__m128i d16) {
        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(d16, weight), source);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, half), _mm_srli_epi16(v, 8)), 8);
    };
    auto four = [&](std::uint32_t* at) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i lo = blend(_mm_unpacklo_epi8(d, zero));
        const __m128i hi = blend(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    };
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        four(row + x);
        four(row + x + 4);
    }
    if (x + 4 <= x1) {
        four(row + x);
        x += 4;
    }
    blendRowScalar(row, x, x1, srb, sg, ia);
}
#endif

}  // namespace

bool Painter::blendSpansDirectly(Color color) {
    if (surface_ == nullptr || (surface_->format->format != SDL_PIXELFORMAT_ARGB8888 &&
                                surface_->format->format != SDL_PIXELFORMAT_XRGB8888))
        return false;
    // What is queued must land first, so that this blends over it.
    SDL_RenderFlush(renderer_);
    const int x0c = std::max(clipX0_, 0), y0c = std::max(clipY0_, 0);
    const int x1c = std::min(clipX1_, surface_->w), y1c = std::min(clipY1_, surface_->h);
    const std::uint32_t a = color.a, ia = 255u - a;
    const std::uint32_t packed = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    const std::uint32_t srb = (packed & 0x00ff00ffu) * a, sg = (packed & 0x0000ff00u) * a;
    auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
    for (const Span& s : spans_) {
        const int x0 = std::max(s.x, x0c), x1 = std::min(s.x + s.w, x1c);
        const int y0 = std::max(s.y, y0c), y1 = std::min(s.y + s.h, y1c);
        for (int y = y0; y < y1; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * surface_->pitch);
#if defined(__SSE2__)
            if (path_ == Path::Fast) {
                blendRowSse2(row, x0, x1, packed, a, srb, sg, ia);
                continue;
            }
#endif
            blendRowScalar(row, x0, x1, srb, sg, ia);
        }
    }
    return true;
}

void Painter::flushSpans(Color color) {
    touchSpans(0);
    if (!spans_.empty() && (color.a == 255 || !blendSpansDirectly(color))) {
        SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRects(renderer_, reinterpret_cast<const SDL_Rect*>(spans_.data()),
                            static_cast<int>(spans_.size()));
    }
    spans_.clear();
}

void Painter::fillPolygon(const std::vector<Vec2>& points, Color color) {
    if (color.a == 0 || points.size() < 3) return;
    std::vector<Vec2>& o = outputScratch_;
    o.clear();
    for (Vec2 p : points) o.push_back(box_.toOutput(p));
    addSpans(o);
    flushSpans(color);
}

void Painter::fillPolygons(const std::vector<std::vector<Vec2>>& polygons, Color color) {
    if (color.a == 0) return;
    std::vector<Vec2>& o = outputScratch_;
    for (const auto& points : polygons) {
        o.clear();
        for (Vec2 p : points) o.push_back(box_.toOutput(p));
        addSpans(o);
    }
    flushSpans(color);
}

void Painter::fillSoftPolygon(const std::vector<Vec2>& points, float softness, Color color) {
    if (color.a == 0 || points.size() < 3) return;
    const auto layer = [&](float share) {
        return Color{color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(color.a * share))};
    };
    // Grown from the polygon's own whole-pixel corner, as its rows are found.
    std::vector<Vec2>& local = softScratch_;
    local.clear();
    const Vec2 first = box_.toOutput(points[0]);
    const int ox = static_cast<int>(std::floor(held(first.x))),
              oy = static_cast<int>(std::floor(held(first.y)));
    const Vec2 at{static_cast<float>(ox), static_cast<float>(oy)};
    for (Vec2 p : points) local.push_back(box_.toOutput(p) - at);
    if (softness * box_.scale >= 1.5f) {
        addSpansAt(grown(local, softness * box_.scale), ox, oy);
        flushSpans(layer(0.45f));
    }
    addSpansAt(local, ox, oy);
    flushSpans(layer(0.6f));
}

void Painter::fillMarks(const std::vector<Vec2>& centres, float size, Color color) {
    if (color.a == 0 || centres.empty()) return;
    const float half = onGrid(std::max(0.5f, size * box_.scale * 0.5f));
    const int side = std::max(1, roundPx(half * 2.0f));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    for (Vec2 c : centres) {
        const Vec2 o = box_.toOutput(c);
        const int x = roundPx(o.x - half), y = roundPx(o.y - half);
        if (x + side <= std::max(clipX0_, 0) || y + side <= std::max(clipY0_, 0) ||
            x >= std::min(clipX1_, w) || y >= std::min(clipY1_, h))
            continue;
        if (side < 4) {
            spans_.push_back({x, y, side, side});
        } else {
            // A rounded blob: a wide bar and a tall bar across each other.
            const int q = side / 4;
            spans_.push_back({x, y + q, side, side - 2 * q});
            spans_.push_back({x + q, y, side - 2 * q, q});
            spans_.push_back({x + q, y + side - q, side - 2 * q, q});
        }
    }
    flushSpans(color);
}

void Painter::strokePolyline(const std::vector<Vec2>& points, float width, Color color, bool closed) {
    if (points.size() < 2 || width <= 0.0f || color.a == 0) return;
    const float h = width * 0.5f;
    // Points that repeat the one before add nothing and have no direction.
    std::vector<Vec2>& p = lineScratch_;
    p.clear();
    for (Vec2 q : points)
        if (p.empty() || (q - p.back()).length() > 1e-4f) p.push_back(q);
    if (closed && p.size() > 2 && (p.front() - p.back()).length() <= 1e-4f) p.pop_back();
    if (p.size() < 2) return fillCircle(points.front(), h, color);

    const std::size_t n = p.size();
    const std::size_t segments = closed ? n : n - 1;
    if (color.a == 255) {
        // Opaque: each segment's band and a disc at every point, in pixel rows; where they
        // overlap nothing shows it.
        const int discSides = std::clamp(arcSegments(h) * 2, 8, 40);
        std::vector<Vec2>& o = outputScratch_;
        // Parts wholly outside the clip are left out (a long road drawn again in a strip).
        int w = 0, hh = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &hh);
        const float reach = h * box_.scale + 2.0f;
        const float kx0 = static_cast<float>(std::max(clipX0_, 0)) - reach,
                    ky0 = static_cast<float>(std::max(clipY0_, 0)) - reach;
        const float kx1 = static_cast<float>(std::min(clipX1_, w)) + reach,
                    ky1 = static_cast<float>(std::min(clipY1_, hh)) + reach;
        auto away = [&](Vec2 a, Vec2 b) {
            const Vec2 oa = box_.toOutput(a), ob = box_.toOutput(b);
            return std::max(oa.x, ob.x) < kx0 || std::min(oa.x, ob.x) > kx1 || std::max(oa.y, ob.y) < ky0 ||
                   std::min(oa.y, ob.y) > ky1;
        };
        for (std::size_t i = 0; i < segments; ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % n];
            if (away(a, b)) continue;
            const Vec2 d = (b - a) * (1.0f / (b - a).length());
            const Vec2 nrm = onGrid(Vec2{-d.y * h, d.x * h});
            o = {box_.toOutput(a + nrm), box_.toOutput(b + nrm), box_.toOutput(b - nrm),
                 box_.toOutput(a - nrm)};
            addSpans(o);
        }
        if (h * box_.scale >= 1.0f)
            for (std::size_t i = 0; i < n; ++i) {
                if (away(p[i], p[i])) continue;
                o.clear();
                for (int k = 0; k < discSides; ++k) {
                    const float t = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(discSides);
                    o.push_back(box_.toOutput(p[i] + onGrid(Vec2{std::cos(t) * h, std::sin(t) * h})));
                }
                addSpans(o);
            }
        flushSpans(color);
        return;
    }
    auto dir = [&](std::size_t i) {
        const Vec2 d = p[(i + 1) % n] - p[i];
        return d * (1.0f / d.length());
    };
    std::vector<Vec2> tris;
    // A fan of `sweep` radians about `c`, starting at offset `from`: the round part of a join
    // or a cap. Only the outside of a bend is filled, so nothing is drawn twice.
    auto fan = [&](Vec2 c, Vec2 from, float sweep) {
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 10.0f))));
        Vec2 prev = c + onGrid(from);
        for (int k = 1; k <= steps; ++k) {
            const float a = sweep * static_cast<float>(k) / static_cast<float>(steps);
            const Vec2 next = c + onGrid(Vec2{from.x * std::cos(a) - from.y * std::sin(a),
                                              from.x * std::sin(a) + from.y * std::cos(a)});
            tris.insert(tris.end(), {c, prev, next});
            prev = next;
        }
    };
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 d = dir(i);
        const Vec2 nrm = onGrid(Vec2{-d.y * h, d.x * h});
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
    clipX0_ = r.x, clipY0_ = r.y, clipX1_ = r.x + r.w, clipY1_ = r.y + r.h;
}

void Painter::clipOutput(int x0, int y0, int x1, int y1) {
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
    clipX0_ = r.x, clipY0_ = r.y, clipX1_ = r.x + r.w, clipY1_ = r.y + r.h;
}

void Painter::setTarget(Target target) {
    renderer_ = target.renderer;
    surface_ = target.surface;
    clearClip();
}

void Painter::clearClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipX0_ = 0, clipY0_ = 0, clipX1_ = 1 << 20, clipY1_ = 1 << 20;
}

}  // namespace hr::device
