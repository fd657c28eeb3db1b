// The painter's fills, pixel by pixel on the software renderer: polygons and rounded rects
// fill exactly the pixels whose centres lie inside (no seams between parts, nothing beyond
// the edge), shapes reaching far past the output still cover it, and see-through fills
// blend to the same colour whether the painter blends them itself or SDL does.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/device/painter.h"
#include "tests/device/device_fixture.h"

namespace hr::test {
namespace {

const Color kBlack{0, 0, 0, 255};
const Color kInk{250, 200, 40, 255};

class PainterTest : public DeviceFixture {
  protected:
    device::Painter& painter() { return screen.renderer().painter(); }
    void clear() {
        painter().setLetterbox(device::Letterbox::fit(screen.width(), screen.height()));
        painter().clearClip();
        painter().fillRect({0, 0, 1280, 720}, kBlack);
    }
    void present() { SDL_RenderPresent(painter().sdl()); }

    /// Pixels that disagree with `inside` (by centre) among those clear of the edge by more
    /// than `margin` pixels, in the box x0..x1, y0..y1.
    template <class Inside, class EdgeDistance>
    int wrongPixels(int x0, int y0, int x1, int y1, Inside inside, EdgeDistance edge, float margin) {
        int wrong = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                if (edge(c) <= margin) continue;
                const bool filled = nearColour(screen.pixel(x, y), kInk);
                if (filled != inside(c)) ++wrong;
            }
        return wrong;
    }
};

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp((p - a).dot(ab) / ab.dot(ab), 0.0f, 1.0f);
    return (a + ab * t - p).length();
}

bool evenOdd(Vec2 q, const std::vector<Vec2>& p) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

TEST_F(PainterTest, PolygonsFillExactlyThePixelsWhoseCentresAreInside) {
    const std::vector<std::vector<Vec2>> polygons = {
        {{100.3f, 100.7f}, {300.2f, 120.1f}, {180.6f, 260.4f}},                       // a triangle
        {{400, 100}, {600, 100}, {600, 160}, {460, 160}, {460, 300}, {400, 300}},     // an L, concave
        {{700.5f, 150}, {760, 100}, {820, 150}, {800, 230}, {760, 170}, {720, 230}},  // a notch
        {{900.25f, 100.25f},
         {1000.75f, 100.25f},
         {1000.75f, 300.75f},
         {900.25f, 300.75f}},  // an upright rect
    };
    for (const auto& polygon : polygons) {
        clear();
        painter().fillPolygon(polygon, kInk);
        present();
        const auto edge = [&](Vec2 c) {
            float d = 1e9f;
            for (std::size_t i = 0; i < polygon.size(); ++i)
                d = std::min(d, distanceToSegment(c, polygon[i], polygon[(i + 1) % polygon.size()]));
            return d;
        };
        // Pixel centres right on an edge may go either way; a hundredth of a pixel off may not.
        EXPECT_EQ(wrongPixels(
                      80, 80, 1040, 320, [&](Vec2 c) { return evenOdd(c, polygon); }, edge, 0.01f),
                  0)
            << "polygon starting at " << polygon[0].x << "," << polygon[0].y;
    }
}

TEST_F(PainterTest, RoundedRectsAndDiscsHaveNoSeams) {
    // Thin middles, fractional corners, radii as large as the shorter side allows: the sizes
    // where the parts of a rounded shape used to leave a row or a column unfilled.
    struct Case {
        Rect rect;
        float radius;
    };
    const Case cases[] = {{{100.4f, 100.6f, 82.0f, 45.0f}, 20.5f},
                          {{300.1f, 100.9f, 60.0f, 41.3f}, 20.0f},
                          {{500.7f, 99.5f, 33.3f, 33.3f}, 16.65f},
                          {{700.2f, 100.2f, 240.0f, 120.0f}, 0.4f}};
    for (const Case& c : cases) {
        clear();
        painter().fillRoundedRect(c.rect, c.radius, kInk);
        present();
        const float r = std::min(c.radius, std::min(c.rect.w, c.rect.h) * 0.5f);
        // Signed distance to the rounded rect's edge: negative inside.
        const auto signedEdge = [&](Vec2 p) {
            const Vec2 centre = c.rect.centre();
            const float qx = std::abs(p.x - centre.x) - (c.rect.w * 0.5f - r);
            const float qy = std::abs(p.y - centre.y) - (c.rect.h * 0.5f - r);
            const float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.length();
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        };
        EXPECT_EQ(wrongPixels(
                      static_cast<int>(c.rect.x) - 3, static_cast<int>(c.rect.y) - 3,
                      static_cast<int>(c.rect.x + c.rect.w) + 3, static_cast<int>(c.rect.y + c.rect.h) + 3,
                      [&](Vec2 p) { return signedEdge(p) < 0.0f; },
                      [&](Vec2 p) { return std::abs(signedEdge(p)); }, 0.75f),
                  0)
            << "rect at " << c.rect.x << "," << c.rect.y << " radius " << c.radius;
    }
}

/// Signed distance to a rounded rect's edge (the radius no more than half the shorter side):
/// negative inside.
float roundedRectEdge(const Rect& rect, float radius, Vec2 p) {
    const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    const Vec2 centre = rect.centre();
    const float qx = std::abs(p.x - centre.x) - (rect.w * 0.5f - r);
    const float qy = std::abs(p.y - centre.y) - (rect.h * 0.5f - r);
    const float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.length();
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

TEST_F(PainterTest, SeeThroughOutlinesCoverTheirBandOnce) {
    // Each pixel of the band between the outer edge and the inner one blended once, none
    // inside the band's hole or outside it: a seam blended twice, a gap or a filled hole
    // shows as a wrong colour.
    struct Case {
        Rect rect;
        float radius;
        float width;
    };
    const Case cases[] = {{{100.4f, 100.6f, 182.0f, 95.0f}, 20.5f, 3.0f},  // a button
                          {{400.0f, 100.0f, 120.0f, 80.0f}, 12.0f, 3.0f},  // on whole pixels
                          {{600.3f, 99.7f, 90.0f, 60.0f}, 2.0f, 6.5f},     // square inside
                          {{800.0f, 100.0f, 200.0f, 120.0f}, 0.0f, 2.0f},  // square both
                          {{1050.5f, 100.5f, 40.0f, 140.0f}, 20.0f, 1.5f}};
    const Color seeThrough{250, 200, 40, 150};
    for (const Case& c : cases) {
        clear();
        painter().fillRect({10, 400, 10, 10}, seeThrough);  // the colour blended once
        painter().strokeRoundedRect(c.rect, c.radius, c.width, seeThrough);
        present();
        const Color once = screen.pixel(15, 405);
        const Rect in{c.rect.x + c.width, c.rect.y + c.width, c.rect.w - 2 * c.width, c.rect.h - 2 * c.width};
        const float inRadius = std::max(0.0f, c.radius - c.width);
        int wrong = 0;
        for (int y = static_cast<int>(c.rect.y) - 3; y < static_cast<int>(c.rect.y + c.rect.h) + 3; ++y)
            for (int x = static_cast<int>(c.rect.x) - 3; x < static_cast<int>(c.rect.x + c.rect.w) + 3; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float outer = roundedRectEdge(c.rect, c.radius, p),
                            inner = roundedRectEdge(in, inRadius, p);
                // Centres within a pixel of an edge: the arcs are polygons there.
                if (std::abs(outer) < 0.75f || std::abs(inner) < 0.75f) continue;
                const Color expected = outer < 0.0f && inner > 0.0f ? once : kBlack;
                if (!nearColour(screen.pixel(x, y), expected, 0)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "outline at " << c.rect.x << "," << c.rect.y << " radius " << c.radius
                            << " width " << c.width;
    }
}

TEST_F(PainterTest, SeeThroughRingsCoverTheirBandOnce) {
    // A circle's outline the same way: once over the band, nothing in the middle; a width
    // as large as the radius leaves a disc.
    struct Case {
        Vec2 centre;
        float radius;
        float width;
    };
    const Case cases[] = {{{200.3f, 200.6f}, 60.0f, 12.0f},
                          {{400.0f, 200.0f}, 40.0f, 3.0f},
                          {{600.5f, 200.5f}, 20.0f, 20.0f},
                          {{800.7f, 200.2f}, 90.0f, 1.5f}};
    const Color seeThrough{250, 200, 40, 150};
    for (const Case& c : cases) {
        clear();
        painter().fillRect({10, 400, 10, 10}, seeThrough);  // the colour blended once
        painter().strokeCircle(c.centre, c.radius, c.width, seeThrough);
        present();
        const Color once = screen.pixel(15, 405);
        int wrong = 0;
        const int reach = static_cast<int>(c.radius) + 3;
        for (int y = static_cast<int>(c.centre.y) - reach; y < static_cast<int>(c.centre.y) + reach; ++y)
            for (int x = static_cast<int>(c.centre.x) - reach; x < static_cast<int>(c.centre.x) + reach;
                 ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float d = (p - c.centre).length();
                const float outer = d - c.radius, inner = d - std::max(0.0f, c.radius - c.width);
                if (std::abs(outer) < 0.75f || (c.width < c.radius && std::abs(inner) < 0.75f)) continue;
                const Color expected = outer < 0.0f && (inner > 0.0f || c.width >= c.radius) ? once : kBlack;
                if (!nearColour(screen.pixel(x, y), expected, 0)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "ring at " << c.centre.x << "," << c.centre.y << " radius " << c.radius
                            << " width " << c.width;
    }
}

TEST_F(PainterTest, ShapesReachingFarPastTheOutputStillCoverIt) {
    // A level's ground is kilometres across: tens of thousands of pixels beyond the output.
    const std::vector<Vec2> ground = {{-40000, -30000}, {45000, -30000}, {45000, 30000}, {-40000, 30000}};
    const std::vector<Vec2> turned = {{-30000, 0}, {640, -30000}, {30000, 360}, {640, 30000}};
    for (const auto& polygon : {ground, turned}) {
        clear();
        painter().fillPolygon(polygon, kInk);
        present();
        EXPECT_EQ(countColour(0, 0, 1280, 720, kInk), 1280 * 720);
        clear();
        painter().fillTriangles(device::Painter::triangulate(polygon), kInk);
        present();
        EXPECT_EQ(countColour(0, 0, 1280, 720, kInk), 1280 * 720);
    }
}

// A kept picture shows pixels drawn where the view was frames before: a triangle moved by
// whole pixels must fill the same pixels moved, also where its corners lie off the output's
// left or top edge (the software renderer rounds those towards zero, the others down).
TEST_F(PainterTest, TrianglesMovedByWholePixelsOffTheTopLeftFillTheSamePixelsMoved) {
    struct Case {
        const char* what;
        std::vector<Vec2> corners;
        bool graded;  ///< a colour per corner, as gradients are drawn
    };
    std::vector<Case> cases = {
        {"a sliver down the left edge", {{-3.8f, -2.0f}, {-3.8f, 90.0f}, {26.2f, 20.0f}}, false},
        {"a wedge over the top left corner", {{-0.7f, -12.3f}, {40.2f, 5.6f}, {-20.5f, 60.1f}}, false},
        {"a graded wedge", {{-0.7f, -12.3f}, {40.2f, 5.6f}, {-20.5f, 60.1f}}, true},
        {"a wide one hanging from above", {{-50.25f, -0.5f}, {120.75f, -7.125f}, {33.5f, 70.375f}}, true},
    };
    // And more, everywhere across the two edges, from a fixed seed.
    unsigned seed = 12345u;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 16000u) / 100.0f - 60.0f;
    };
    for (int i = 0; i < 60; ++i)
        cases.push_back({"one of many", {{next(), next()}, {next(), next()}, {next(), next()}}, i % 2 == 0});
    const Color see{240, 240, 255, 150};
    const std::vector<Color> graded = {{255, 0, 0, 200}, {0, 255, 0, 120}, {0, 0, 255, 255}};
    constexpr int kX = 300, kY = 200, kSize = 100;
    auto draw = [&](const Case& c, int dx, int dy) {
        clear();
        painter().clipOutput(dx, dy, dx + kSize, dy + kSize);
        std::vector<Vec2> at = c.corners;
        for (Vec2& p : at) p += Vec2{static_cast<float>(dx), static_cast<float>(dy)};
        if (c.graded)
            painter().fillTriangles(at, graded);
        else
            painter().fillTriangles(at, see);
        painter().clearClip();
        present();
        std::vector<std::uint32_t> window;
        const std::vector<std::uint32_t> all = screen.pixels();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                window.push_back(all[static_cast<std::size_t>((y + dy) * 1280 + x + dx)]);
        return window;
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> there = draw(c, 0, 0), moved = draw(c, kX, kY);
        int differ = 0;
        for (std::size_t i = 0; i < there.size(); ++i) differ += there[i] != moved[i] ? 1 : 0;
        EXPECT_EQ(differ, 0) << c.what << " from (" << c.corners[0].x << ", " << c.corners[0].y << ")";
    }
}

TEST_F(PainterTest, ClipToRectKeepsThePartInside) {
    struct Case {
        const char* what;
        std::vector<Vec2> polygon;
        float area;
    };
    const Rect box{0, 0, 10, 10};
    const Case cases[] = {
        {"inside", {{1, 1}, {4, 1}, {4, 4}, {1, 4}}, 9.0f},
        {"straddling a side", {{5, 2}, {15, 2}, {15, 6}, {5, 6}}, 20.0f},
        {"around the box", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, 100.0f},
        {"outside", {{20, 20}, {30, 20}, {30, 30}}, 0.0f},
    };
    for (const Case& c : cases) {
        const std::vector<Vec2> cut = device::Painter::clipToRect(c.polygon, box);
        float area = 0.0f;
        for (std::size_t i = 0; i < cut.size(); ++i) {
            const Vec2 a = cut[i], b = cut[(i + 1) % cut.size()];
            area += a.x * b.y - b.x * a.y;
        }
        EXPECT_NEAR(std::abs(area) * 0.5f, c.area, 1e-3f) << c.what;
    }
}

TEST_F(PainterTest, SeeThroughFillsBlendLikeSdl) {
    // The painter of a headless frame blends into its surface; a painter without the surface
    // leaves it to SDL. Both must give the same colours.
    device::Painter sdlBlend(painter().sdl());
    sdlBlend.setLetterbox(device::Letterbox::fit(screen.width(), screen.height()));
    const Color under{40, 120, 200, 255};
    const Color overs[] = {{0, 0, 0, 160}, {255, 255, 255, 64}, {250, 30, 90, 200}, {10, 240, 20, 1}};
    for (const Color over : overs) {
        clear();
        painter().fillRect({0, 0, 200, 100}, under);
        painter().fillRect({0, 0, 100, 100}, over);
        sdlBlend.fillRect({100, 0, 100, 100}, over);
        present();
        const Color mine = screen.pixel(50, 50), theirs = screen.pixel(150, 50);
        EXPECT_TRUE(nearColour(mine, theirs, 1)) << describe(mine) << " vs " << describe(theirs);
    }
}

// The rows of a polygon or a rounded rect are kept from one frame to the next and cut to
// each fill's clip, and the corners of an outline are kept while it stays the same. Each case fills one shape
// over a few frames, each frame under its own clip, and every frame must come out as the reference way fills
// it (which keeps nothing): the kept rows must not be taken for a shape moved by a hair, resized or turned,
// and must fit any clip and any place the shape is moved to by whole pixels.
TEST_F(PainterTest, KeptRowsFillWhatTheReferenceFills) {
    struct Frame {
        Vec2 move;       ///< added to every corner
        float grow = 1;  ///< the corners scaled about the first one
        Rect clip;       ///< empty: no clip
        Color color = kInk;
        float width = 6.5f;  ///< of an outline
    };
    /// The polygon, or a rounded rect, a rounded rect's outline or a circle's outline in the
    /// corners' box.
    enum Kind { Polygon, Rounded, Outline, Ring };
    struct Case {
        const char* what;
        Kind kind;
        std::vector<Frame> frames;
    };
    const Rect strip{300, 0, 3, 720}, band{0, 190, 1280, 2}, box{330, 150, 60, 70};
    const Color seeThrough{30, 90, 200, 140};
    const Case cases[] = {
        {"the same shape under other clips",
         Polygon,
         {{{}, 1, {}}, {{}, 1, strip}, {{}, 1, band}, {{}, 1, box}}},
        {"moved by whole pixels",
         Polygon,
         {{{}, 1, {}}, {{}, 1, {}}, {{7, -3}, 1, strip}, {{-40, 12}, 1, band}}},
        {"moved by a hair",
         Polygon,
         {{{}, 1, {}}, {{}, 1, {}}, {{0.25f, 0}, 1, {}}, {{0.25f, 0.5f}, 1, box}}},
        {"resized", Polygon, {{{}, 1, {}}, {{}, 1, {}}, {{}, 1.01f, {}}, {{}, 0.5f, strip}}},
        {"recoloured, see-through",
         Polygon,
         {{{}, 1, {}}, {{}, 1, {}, seeThrough}, {{}, 1, box, seeThrough}}},
        {"gone a while, then back",
         Polygon,
         {{{}, 1, {}}, {{}, 1, {}}, {{}, 1, {}, {0, 0, 0, 0}}, {{}, 1, box}}},
        {"a rounded rect under other clips",
         Rounded,
         {{{}, 1, {}}, {{}, 1, strip}, {{}, 1, band}, {{}, 1, box}}},
        {"a rounded rect moved and resized",
         Rounded,
         {{{}, 1, {}}, {{}, 1, {}}, {{3, 0}, 1, {}}, {{3, 0.5f}, 1, band}, {{}, 1.2f, box}}},
        {"a rounded rect recoloured",
         Rounded,
         {{{}, 1, {}}, {{}, 1, {}, seeThrough}, {{}, 1, strip, seeThrough}}},
        {"an outline under other clips, recoloured",
         Outline,
         {{{}, 1, {}}, {{}, 1, strip}, {{}, 1, band, seeThrough}, {{}, 1, box}}},
        {"an outline widened, moved, resized",
         Outline,
         {{{}, 1, {}}, {{}, 1, {}}, {{}, 1, {}, kInk, 9.0f}, {{2, 0}, 1, {}}, {{}, 1.3f, {}}}},
        {"a circle's outline widened, moved by a hair, resized",
         Ring,
         {{{}, 1, {}}, {{}, 1, {}}, {{}, 1, {}, seeThrough, 2.0f}, {{0.5f, 0}, 1, {}}, {{}, 0.7f, box}}},
    };
    // A concave shape with upright and slanted sides, and a hole's worth of notch.
    const std::vector<Vec2> shape{{250.5f, 120.25f}, {420.75f, 130}, {380, 200.5f}, {330.25f, 170},
                                  {300, 260.75f},    {260, 260.75f}, {260, 160}};
    device::Offscreen reference;
    ASSERT_TRUE(reference.ok());
    device::Painter& other = reference.renderer().painter();
    other.setPath(device::Painter::Path::Reference);
    for (const Case& c : cases) {
        // The rows a case keeps may serve the next: the shape is the same.
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            const Frame& frame = c.frames[f];
            std::vector<Vec2> corners;
            for (Vec2 p : shape) corners.push_back(shape[0] + (p - shape[0]) * frame.grow + frame.move);
            for (device::Painter* p : {&painter(), &other}) {
                p->setLetterbox(device::Letterbox::fit(screen.width(), screen.height()));
                p->clearClip();
                p->fillRect({0, 0, 1280, 720}, kBlack);
                p->fillRect({0, 200, 1280, 40}, {200, 40, 40, 255});  // something to blend over
                if (frame.clip.w > 0) p->clip(frame.clip);
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (Vec2 q : corners)
                    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x),
                    y1 = std::max(y1, q.y);
                const Rect around{x0, y0, x1 - x0, y1 - y0};
                switch (c.kind) {
                    case Polygon:
                        p->fillPolygon(corners, frame.color);
                        break;
                    case Rounded:
                        p->fillRoundedRect(around, 23.5f, frame.color);
                        break;
                    case Outline:
                        p->strokeRoundedRect(around, 23.5f, frame.width, frame.color);
                        break;
                    case Ring:
                        p->strokeCircle(around.centre(), around.h * 0.5f, frame.width, frame.color);
                        break;
                }
                SDL_RenderPresent(p->sdl());
                // A frame without the shape lasts long enough for its rows to be forgotten.
                for (int end = 0; end < (frame.color.a == 0 ? 200 : 1); ++end) p->endFrame();
            }
            const std::vector<std::uint32_t> mine = screen.pixels(), theirs = reference.pixels();
            ASSERT_EQ(mine.size(), theirs.size());
            int differing = 0;
            for (std::size_t i = 0; i < mine.size(); ++i) differing += mine[i] != theirs[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << c.what << ", frame " << f;
        }
    }
}

}  // namespace
}  // namespace hr::test
