#pragma once
// Filled and outlined primitives on an SDL renderer, given in canvas pixels and drawn in
// output pixels through the letterbox. Everything is triangles (SDL_RenderGeometry), so
// shapes turn, scale and blend the same way on the GPU and in the software renderer.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/device/letterbox.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace hr::device {

class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    SDL_Renderer* sdl() const { return renderer_; }
    /// The surface a software renderer draws on, when the caller owns one (headless frames):
    /// see-through fills are then blended straight into its pixels, several times faster
    /// than the software renderer's own blending and to the same result.
    void setSoftwareSurface(SDL_Surface* surface) { surface_ = surface; }
    SDL_Surface* softwareSurface() const { return surface_; }
    /// Where the painter draws: a renderer and, when the caller owns it, the surface it draws
    /// on (or none: see-through fills are then blended by the renderer).
    struct Target {
        SDL_Renderer* renderer = nullptr;
        SDL_Surface* surface = nullptr;
    };
    Target target() const { return {renderer_, surface_}; }
    /// Draws on another target (a layer, a picture) until set back; the clip is cleared.
    void setTarget(Target target);
    /// The way polygons are filled: the fast way (rows found from the edges that lie across
    /// them, see-through fills blended four pixels at a time with SSE2 where the processor
    /// has it) or the reference way it is held to (every edge tried on every row, one pixel
    /// blended at a time). Both give the same pixels.
    enum class Path { Fast, Reference };
    void setPath(Path path) { path_ = path; }
    Path path() const { return path_; }
    const Letterbox& letterbox() const { return box_; }
    void setLetterbox(const Letterbox& box) { box_ = box; }

    void fillRect(const Rect& rect, Color color);
    void fillRoundedRect(const Rect& rect, float radius, Color color);
    /// An outline `width` wide inside the rect's edge.
    void strokeRoundedRect(const Rect& rect, float radius, float width, Color color);
    void fillCircle(Vec2 centre, float radius, Color color);
    void strokeCircle(Vec2 centre, float radius, float width, Color color);
    /// Any simple polygon, convex or not, in either winding: filled in whole-pixel rows
    /// (pixels whose centres lie inside), batched in one call. Every renderer fills exactly
    /// these pixels, and the software renderer's cost follows the area, not the triangles.
    void fillPolygon(const std::vector<Vec2>& points, Color color);
    /// Many polygons of one colour in one call (dashes, stripes); they should not overlap
    /// when the colour is see-through.
    void fillPolygons(const std::vector<std::vector<Vec2>>& polygons, Color color);
    /// A polygon with a soft edge `softness` wide: layers grown out from it, thinner
    /// outwards (shadows).
    void fillSoftPolygon(const std::vector<Vec2>& points, float softness, Color color);
    /// Small round-cornered marks of `size` canvas pixels centred on the points, in one call
    /// (textures: grass tufts, grains, sparkle).
    void fillMarks(const std::vector<Vec2>& centres, float size, Color color);
    /// A band `width` wide along the points, with round joins and ends (roads, outlines).
    void strokePolyline(const std::vector<Vec2>& points, float width, Color color, bool closed = false);
    /// Triangles as a flat list of corners, three per triangle.
    void fillTriangles(const std::vector<Vec2>& corners, Color color);
    /// Triangles with a colour per corner, blended across each triangle (gradients).
    void fillTriangles(const std::vector<Vec2>& corners, const std::vector<Color>& colors);
    /// A band `width` wide around the outside of a simple polygon, from `color` at the edge
    /// to clear at its outer rim: the soft edge of a shadow or a glow.
    void fillFeather(const std::vector<Vec2>& polygon, float width, Color color);

    /// Ends a frame: forgets the rows of the shapes that have not been filled for a while.
    void endFrame();

    /// Where the painter has drawn on `surface` (a frame's own) since the last call, in bands
    /// of kTouchBand rows: `bands` gets, for each band of the surface's rows, the columns
    /// [x0, x1) round every pixel drawn there (x1 <= x0: none), and the record starts again.
    /// False when it cannot tell (no record of that surface was kept, or something was drawn
    /// there that the painter does not see). Whatever draws on the surface through the
    /// painter's renderer without the painter says so with `touch`.
    static constexpr int kTouchBand = 16;
    static int bandsOf(int rows) { return (rows + kTouchBand - 1) / kTouchBand; }
    struct Columns {
        int x0 = 0, x1 = 0;
    };
    bool takeTouched(SDL_Surface* surface, std::vector<Columns>& bands);
    /// Output pixels [x0, x1) x [y0, y1) drawn on the current target.
    void touch(int x0, int y0, int x1, int y1);
    /// Something was drawn on `surface` that the record cannot hold: its next take is false.
    void touchedAll(SDL_Surface* surface);

    /// Limits drawing to `rect` (canvas pixels) until clearClip.
    void clip(const Rect& rect);
    /// Limits drawing to output pixels [x0, x1) x [y0, y1) until clearClip.
    void clipOutput(int x0, int y0, int x1, int y1);
    void clearClip();

    /// Corners of a rounded rect, clockwise, `segments` per corner arc.
    static std::vector<Vec2> roundedRectOutline(const Rect& rect, float radius, int segments);
    /// Points of a circle or ellipse of half-axes `rx`, `ry` about the origin, `n` of them.
    static std::vector<Vec2> ellipseOutline(float rx, float ry, int n);
    /// Splits a simple polygon into triangles (ear clipping); three corners per triangle.
    static std::vector<Vec2> triangulate(const std::vector<Vec2>& polygon);
    /// The part of a convex polygon inside `rect` (Sutherland-Hodgman); empty when none.
    static std::vector<Vec2> clipToRect(const std::vector<Vec2>& polygon, const Rect& rect);

  private:
    int arcSegments(float radiusCanvas) const;
    /// Queues the rows of a polygon given in output pixels (even-odd rule) into `spans`.
    void addSpans(const std::vector<Vec2>& output);
    /// The same for a polygon given from the output pixel (ox, oy).
    void addSpansAt(const std::vector<Vec2>& local, int ox, int oy);
    void addSpansReference(const std::vector<Vec2>& local, int ox, int oy);
    struct Span;
    /// The rows [y0, y1) of a polygon given from its whole-pixel corner, columns held to
    /// [cx0, cx1), appended to `out` from that corner (even-odd rule).
    void rowsOf(const std::vector<Vec2>& local, int y0, int y1, int cx0, int cx1, std::vector<Span>& out);
    void flushSpans(Color color);
    /// Blends the queued spans into the software surface; false when there is none to use.
    /// Out of line, so that an instruction count can tell it apart (tools/bench).
    [[gnu::noinline]] bool blendSpansDirectly(Color color);
    /// Sends triangles in output pixels; triangles reaching far outside the output are cut
    /// to it first (the software renderer's fixed-point rasteriser overflows on them).
    void submit(const std::vector<Vec2>& corners, const std::vector<Color>* colors, Color color);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;
    Path path_ = Path::Fast;
    Letterbox box_;
    std::vector<float> scratchXY_;
    struct Span {
        int x, y, w, h;  ///< laid out as SDL_Rect
    };
    std::vector<Span> spans_;
    /// The rows of a shape filled in an earlier frame, found again while it is the same shape
    /// (the same corners to the bit, from its own whole-pixel corner: a shape moved by whole
    /// pixels is the same shape), whatever the clip: they are kept whole and cut to the clip
    /// each time, which gives the very pixels found under that clip. A shape's rows are kept
    /// the second time it is seen, so that what changes every frame is not kept at all.
    struct KeptRows {
        int kind = 0;
        std::vector<Vec2> key;
        std::vector<Span> spans;   ///< in order of their first row
        std::vector<Vec2> points;  ///< the corners of an outline, for the kinds that keep those
        int tallest = 0;           ///< the most rows one span covers
        std::uint64_t lastUsed = 0;
        bool made = false;  ///< false: seen once, its rows not kept yet
    };
    std::unordered_map<std::uint64_t, KeptRows> keptRows_;
    /// The record of touch: the surface it is kept for, and its bands of rows.
    SDL_Surface* touchedSurface_ = nullptr;
    bool touchedKnown_ = false;
    std::vector<Columns> touchedRows_;
    void touchSpans(std::size_t from);
    std::uint64_t frame_ = 0;
    /// The kept rows of the shape `key` of `kind`, to fill when not `made`; null when they
    /// are not kept (seen for the first time).
    KeptRows* keptRows(int kind, const Vec2* key, std::size_t n);
    /// Appends the kept spans that lie in rows [y0, y1) and columns [x0, x1), moved by (ox, oy).
    void addKept(const KeptRows& kept, int y0, int y1, int x0, int x1, int ox, int oy);
    std::vector<float> crossings_;
    std::vector<Vec2> outputScratch_;  ///< a polygon's corners in output pixels
    std::vector<Vec2> localScratch_;   ///< the same from its whole-pixel corner
    std::vector<Vec2> ringScratch_;    ///< an outline's two edges as one polygon
    std::vector<Vec2> softScratch_;    ///< a soft polygon from its whole-pixel corner
    std::vector<Vec2> lineScratch_;    ///< a polyline's points without repeats
    /// A polygon edge that is not level, with its ends' heights in order (output pixels).
    struct Edge {
        Vec2 a, b;
        float low, high;
    };
    std::vector<Edge> edges_;
    std::vector<Edge> active_;
    std::vector<std::size_t> touched_;  ///< the rects a row made or widened
    /// The clip in output pixels (x0, y0, x1, y1); the whole output when none is set.
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 1 << 20, clipY1_ = 1 << 20;
    /// Corner colours as SDL takes them: r, g, b, a bytes.
    struct Rgba {
        std::uint8_t r, g, b, a;
    };
    std::vector<Rgba> scratchColors_;
};

/// The colour `factor` of the way to black (factor 0.25: a quarter darker).
Color darker(Color c, float factor);
/// A washed-out grey of the colour, as disabled controls look.
Color greyed(Color c);

}  // namespace hr::device
