#include "platform/device/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/adsdk/network.h"
#include "platform/device/icons.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/route.h"
#include "platform/engine/scene_watch.h"
#include "platform/engine/shape.h"
#include "platform/engine/store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/control_selector.h"
#include "platform/vehicle/driving_controls.h"

namespace hr::device {

namespace {

constexpr Color kBars{0, 0, 0, 255};
constexpr Color kGround{61, 90, 54, 255};
constexpr Color kEmpty{30, 36, 44, 255};
constexpr Color kLabel{255, 255, 255, 235};
constexpr Color kLabelShadow{0, 0, 0, 150};
/// Over the game while the saved progress cannot be written (a full disk), with the reason.
constexpr const char* kSaveProblemHeading = "Your progress is not being saved";

Align alignOf(const std::string& align) {
    if (align == "left") return Align::Left;
    if (align == "right") return Align::Right;
    return Align::Center;
}

/// A shape's corners in world metres: local points scaled, turned and moved by the object.
/// The world is seen from above, looking down the z axis. An object turned only about z (and
/// under ancestors turned only about z) is turned on screen by its rotation. An object whose
/// 3D local rotation, or an ancestor's, tips it about x or y has its shape's points turned by
/// its whole world rotation in 3D and then seen from above: each point keeps its x and y and
/// loses its height (projectFromAbove). A blade spinning about x thus shortens and lengthens
/// along its y axis, a jib turning about y along its x axis, and children follow their
/// parent's tip.
std::vector<Vec2> worldPoints(const GameObject& object, const std::vector<Vec2>& local) {
    const Vec2 at = object.position();
    const Vec2 scale = object.scale();
    std::vector<Vec2> out;
    out.reserve(local.size());
    if (!object.turnedOutOfPlane()) {
        const float turn = object.rotation();
        for (Vec2 p : local) out.push_back(at + Vec2{p.x * scale.x, p.y * scale.y}.rotated(turn));
        return out;
    }
    const Quat turn = object.worldTurn();
    for (Vec2 p : local) out.push_back(at + projectFromAbove(turn, {p.x * scale.x, p.y * scale.y}));
    return out;
}

/// The canvas faces the viewer as the ground does, so a UI object turned about x or y (a
/// show stand) is seen the same way: its rect is squeezed about the centre of the turned
/// ancestor, its size by how much of its own axes the turn leaves on screen.
Rect turnedRect(const GameObject& object, Rect rect) {
    if (!object.turnedOutOfPlane()) return rect;
    const GameObject* stand = &object;
    for (const GameObject* p = object.parent(); p != nullptr && p->turnedOutOfPlane(); p = p->parent())
        stand = p;
    const Quat turn = object.worldTurn();
    const float across = std::abs(projectFromAbove(turn, {1, 0}).x);
    const float down = std::abs(projectFromAbove(turn, {0, 1}).y);
    Vec2 centre = rect.centre();
    if (stand != &object) {
        const auto* standRect = stand->getComponent<RectTransform>();
        if (standRect != nullptr) {
            // Canvas y runs down; the turn is reckoned with y up.
            const Vec2 pivot = standRect->canvasRect().centre();
            const Vec2 seen = projectFromAbove(stand->worldTurn(), {centre.x - pivot.x, pivot.y - centre.y});
            centre = {pivot.x + seen.x, pivot.y - seen.y};
        }
    }
    const float w = rect.w * across, h = rect.h * down;
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

/// How much an icon on a turned UI object is squeezed across (negative: seen from behind).
float turnedAcross(const GameObject& object) {
    if (!object.turnedOutOfPlane()) return 1.0f;
    return projectFromAbove(object.worldTurn(), {1, 0}).x;
}

/// WorldView::toCanvas of each point, the view's scale and origin found once.
std::vector<Vec2> toCanvas(const WorldView& view, const std::vector<Vec2>& world) {
    std::vector<Vec2> out;
    out.reserve(world.size());
    const double k = view.pixelsPerMetre();
    const Vec2 o = view.originOnCanvas();
    for (Vec2 p : world)
        out.push_back({o.x + static_cast<float>(WorldView::onGrid(p.x * k, 256.0)),
                       o.y - static_cast<float>(WorldView::onGrid(p.y * k, 256.0))});
    return out;
}

/// toCanvas(view, worldPoints(object, local)) in one pass, the turn's sine and cosine found
/// once: the very same sums, point by point.
/// Into `out`, whose room is used again from one shape to the next.
void onCanvasInto(const WorldView& view, const GameObject& object, const std::vector<Vec2>& local,
                  std::vector<Vec2>& out) {
    if (object.turnedOutOfPlane()) {
        const std::vector<Vec2> canvas = toCanvas(view, worldPoints(object, local));
        out.assign(canvas.begin(), canvas.end());
        return;
    }
    const Vec2 at = object.position();
    const Vec2 scale = object.scale();
    const float turn = object.rotation();
    const float c = std::cos(turn * kDegToRad), sn = std::sin(turn * kDegToRad);
    const double k = view.pixelsPerMetre();
    const Vec2 o = view.originOnCanvas();
    out.clear();
    out.reserve(local.size());
    for (Vec2 p : local) {
        const Vec2 q{p.x * scale.x, p.y * scale.y};
        const Vec2 w = at + Vec2{q.x * c - q.y * sn, q.x * sn + q.y * c};
        out.push_back({o.x + static_cast<float>(WorldView::onGrid(w.x * k, 256.0)),
                       o.y - static_cast<float>(WorldView::onGrid(w.y * k, 256.0))});
    }
}

std::vector<Vec2> onCanvas(const WorldView& view, const GameObject& object, const std::vector<Vec2>& local) {
    std::vector<Vec2> out;
    onCanvasInto(view, object, local, out);
    return out;
}

float boundingRadius(const Shape& shape, Vec2 scale) {
    const float s = std::max(std::abs(scale.x), std::abs(scale.y));
    float r = 0.0f;
    if (shape.kind == "circle") {
        r = shape.radius;
    } else if (shape.kind == "rect" || shape.kind == "ellipse") {
        r = Vec2{shape.size.x, shape.size.y}.length() * 0.5f;
    } else {
        for (Vec2 p : shape.points) r = std::max(r, p.length());
        if (shape.kind == "polyline") r += shape.width * 0.5f;
    }
    return (r + shape.outlineWidth + shape.shadow * 1.9f) * s;
}

}  // namespace

namespace {

/// Each shown object of the engine, in the order of Engine::forEachActiveObject: from `list`
/// when the frame has found them already, or else by a walk.
template <class F>
void eachShown(const Engine& engine, const std::vector<GameObject*>* list, F&& fn) {
    if (list == nullptr) return engine.forEachActiveObject(fn);
    for (GameObject* o : *list) fn(*o);
}

}  // namespace

Rect fullScreenAdCloseButton() {
    return {kCanvasWidth - 96.0f, 24.0f, 72.0f, 72.0f};
}

Renderer::Renderer(SDL_Renderer* renderer) : painter_(renderer), text_(renderer) {}

Renderer::~Renderer() {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
}

bool Renderer::pictureTexture(int width, int height) {
    if (pictureW_ == width && pictureH_ == height) return picture_ != nullptr;
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    pictureW_ = width;
    pictureH_ = height;
    layer_.valid = false;
    picture_ =
        SDL_CreateTexture(painter_.sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (picture_ == nullptr) {
        // Said once a size: the world is then drawn straight every frame at that size.
        log::error(std::string("cannot make a texture for the world's picture: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    return true;
}

void Renderer::drawFrame(const Engine& engine, const adsdk::Network* ads) {
    SDL_Renderer* sdl = painter_.sdl();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    painter_.setLetterbox(Letterbox::fit(w, h));
    SDL_RenderSetClipRect(sdl, nullptr);

    // Each pass walks the shown objects alone: hidden subtrees (the other levels, panels)
    // are most of a mission's objects.
    // They are found once a frame for every pass.
    bool hasWorld = false;
    frameObjects_.clear();
    engine.forEachActiveObject([&](GameObject& o) {
        frameObjects_.push_back(&o);
        if (!hasWorld && o.getComponent<Shape>() != nullptr) hasWorld = true;
    });
    frameList_ = &frameObjects_;
    const WorldView view = activeView(engine);
    worldDrawn_ = {};
    // The kept picture comes with the bars round it; otherwise the bars' colour is the clear.
    const bool kept = hasWorld && drawWorldKept(engine, view);
    if (!kept) {
        // The frame's pixels are no longer the kept picture's, wherever the painter draws.
        painter_.touchedAll(painter_.softwareSurface());
        SDL_SetRenderDrawColor(sdl, kBars.r, kBars.g, kBars.b, kBars.a);
        SDL_RenderClear(sdl);
        painter_.fillRect({0, 0, kCanvasWidth, kCanvasHeight}, hasWorld ? kGround : kEmpty);
    }
    // Nothing is drawn on the bars: the canvas is the clip of every pass.
    painter_.clip({0, 0, kCanvasWidth, kCanvasHeight});
    if (hasWorld) {
        if (!kept) drawWorld(engine, view, true);
        weather_.draw(painter_, engine, view);
    }
    drawUi(engine);
    if (ads != nullptr) drawAds(*ads);
    if (const auto* watch = engine.findModule<SceneWatch>(); watch != nullptr && !watch->problem().empty())
        drawProblem(watch->problem());
    else if (const Store* store = engine.storeIfAny(); store != nullptr && !store->writeProblem().empty())
        drawProblem(kSaveProblemHeading + ("\n" + store->writeProblem()));
    frameList_ = nullptr;
    painter_.clearClip();
    painter_.endFrame();
    text_.endFrame();
    layer_.endFrame();
}

// ------------------------------------------------------------------ world

namespace {

constexpr Color kShadow{10, 20, 10, 72};

Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

/// A whole number from a cell of a pattern, the same every frame.
std::uint32_t cellHash(int i, int j, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(j) * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
float unit(std::uint32_t h, int shift) {
    return static_cast<float>((h >> shift) & 0xffu) / 255.0f;
}

/// A polygon with each corner replaced by an arc of `radius` (less where an edge is short).
std::vector<Vec2> roundCorners(const std::vector<Vec2>& p, float radius, int steps) {
    if (radius <= 0.0f || p.size() < 3) return p;
    std::vector<Vec2> out;
    const std::size_t n = p.size();
    out.reserve(n * static_cast<std::size_t>(steps + 1));
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = p[(i + n - 1) % n], at = p[i], next = p[(i + 1) % n];
        const Vec2 a = prev - at, b = next - at;
        const float la = a.length(), lb = b.length();
        if (la < 1e-5f || lb < 1e-5f) {
            out.push_back(at);
            continue;
        }
        const float r = std::min({radius, la * 0.5f, lb * 0.5f});
        const Vec2 from = at + a * (r / la), to = at + b * (r / lb);
        // A quadratic curve with the corner as its control point: round enough at this size.
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            out.push_back(from * ((1 - t) * (1 - t)) + at * (2 * (1 - t) * t) + to * (t * t));
        }
    }
    return out;
}

/// What Painter::clipToRect keeps of `polygon` in a slab from `from` to `to` across x (or y),
/// the same points in the same order, into `out` (`other` is room for the first cut).
void sliceAlong(const std::vector<Vec2>& polygon, bool alongX, float from, float to, std::vector<Vec2>& out,
                std::vector<Vec2>& other) {
    auto along = [alongX](Vec2 p) { return alongX ? p.x : p.y; };
    // One side of the slab: keep what lies on its inner side (`low`: at or past `edge`).
    auto cut = [&](const std::vector<Vec2>& in, std::vector<Vec2>& kept, float edge, bool low) {
        kept.clear();
        auto inside = [&](Vec2 p) { return low ? along(p) >= edge : along(p) <= edge; };
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vec2 a = in[i], b = in[(i + 1) % in.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) kept.push_back(a);
            if (ia != ib) kept.push_back(a + (b - a) * ((edge - along(a)) / (along(b) - along(a))));
        }
    };
    cut(polygon, other, from, true);
    if (other.empty()) {
        out.clear();
        return;
    }
    cut(other, out, to, false);
}

bool insidePolygon(Vec2 q, const std::vector<Vec2>& p) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

/// Quads (two triangles each) of a band along local points, cut into dashes: dash k covers
/// [k * (on + off), k * (on + off) + on] metres along the line.
void dashQuads(const std::vector<Vec2>& pts, float width, float on, float off, std::vector<Vec2>& out) {
    const float h = width * 0.5f;
    const float period = on + off;
    if (on <= 0.0f || period <= 0.0f) return;
    float c0 = 0.0f;  // metres along the line where this segment starts
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        const float len = (b - a).length();
        if (len < 1e-5f) continue;
        const float c1 = c0 + len;
        const Vec2 d = (b - a) * (1.0f / len);
        const Vec2 nrm{-d.y * h, d.x * h};
        const auto first = static_cast<long long>(std::floor(c0 / period));
        const auto last = static_cast<long long>(std::ceil(c1 / period));
        for (long long k = first; k <= last && k - first < 100000; ++k) {
            const float d0 = std::max(c0, static_cast<float>(k) * period);
            const float d1 = std::min(c1, static_cast<float>(k) * period + on);
            if (d1 <= d0) continue;
            const Vec2 p0 = a + d * (d0 - c0), p1 = a + d * (d1 - c0);
            out.insert(out.end(), {p0 + nrm, p1 + nrm, p1 - nrm, p0 + nrm, p1 - nrm, p0 - nrm});
        }
        c0 = c1;
    }
}

}  // namespace

std::vector<Renderer::ShownShape> Renderer::shownShapes(const Engine& engine, const WorldView& view,
                                                        bool labels) const {
    std::vector<ShownShape> shown;
    shown.reserve(256);
    // Cull first: only what may touch the view is sorted and drawn.
    eachShown(engine, frameList_, [&](GameObject& o) {
        if (o.getComponent<RectTransform>() != nullptr) return;
        const auto* shape = o.getComponent<Shape>();
        if (shape == nullptr) return;
        if (!labels && shape->detail) return;
        const float r = boundingRadius(*shape, o.scale());
        if (!view.mayShow(o.position(), r)) return;
        // Things smaller than a pixel or two are left out of an overview.
        if (!labels && r * view.pixelsPerMetre() < 0.75f) return;
        shown.push_back({&o, o.z()});
    });
    // Scene order breaks ties, so that a later object of the same z draws on top.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ShownShape& a, const ShownShape& b) { return a.z < b.z; });
    return shown;
}

void Renderer::drawWorld(const Engine& engine, const WorldView& view, bool labels) {
    for (const ShownShape& item : shownShapes(engine, view, labels)) drawShape(*item.object, view, labels);
}

namespace {

/// Drawn otherwise when the view moves, not only moved. Stripes are cut at the view's edges:
/// across a turned shape their long sides then cross the rows a hair differently. A pattern
/// is left out where the view holds more than 6000 of its cells (drawPattern), which may
/// hold at one place of the view and not at the next when the view holds nearly that many.
bool followsView(const GameObject& object, const WorldView& view) {
    bool patterned = false;
    for (const auto& component : object.components())
        if (const auto* shape = dynamic_cast<const Shape*>(component.get());
            shape != nullptr && !shape->pattern.empty())
            patterned = true;
    if (!patterned) return false;
    const bool tipped = object.turnedOutOfPlane();
    const bool turned = object.rotation() != 0.0f || tipped;
    const Vec2 scale = object.scale();
    // The view's sides along the shape's own axes: the box round the view turned into them.
    const float t = object.rotation() * kPi / 180.0f;
    const float c = std::abs(std::cos(t)), sn = std::abs(std::sin(t));
    const float w = view.target.w, h = view.target.h;
    const float across = tipped ? w + h : w * c + h * sn, down = tipped ? w + h : w * sn + h * c;
    const float k = view.pixelsPerMetre();
    for (const auto& component : object.components()) {
        const auto* shape = dynamic_cast<const Shape*>(component.get());
        if (shape == nullptr || shape->pattern.empty()) continue;
        if (shape->pattern == "stripes" && turned) return true;
        // The most cells the view can hold of it, wherever it is: no more than the view or
        // the shape spans.
        const float cx = shape->patternScale * std::abs(scale.x) * k,
                    cy = shape->patternScale * std::abs(scale.y) * k;
        if (!(cx > 0.0f && cy > 0.0f)) return true;
        Vec2 extent = shape->size;
        if (shape->kind == "circle") extent = {shape->radius * 2.0f, shape->radius * 2.0f};
        if (shape->kind == "polygon" || shape->kind == "polyline") {
            float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
            for (Vec2 p : shape->points)
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                y1 = std::max(y1, p.y);
            extent = {x1 - x0, y1 - y0};
        }
        const float cellsAcross = std::min(across / cx, std::abs(extent.x) / shape->patternScale) + 4.0f;
        const float cellsDown = std::min(down / cy, std::abs(extent.y) / shape->patternScale) + 4.0f;
        if (cellsAcross * cellsDown > 6000.0f) return true;
    }
    return false;
}

}  // namespace

PixelRect Renderer::outlinePixels(const GameObject& object, const WorldView& view,
                                  const Letterbox& box) const {
    const float k = view.pixelsPerMetre();
    const Vec2 scale = object.scale();
    const float s = std::max(std::abs(scale.x), std::abs(scale.y));
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto take = [&](const std::vector<Vec2>& canvas, float grow) {
        for (Vec2 p : canvas)
            x0 = std::min(x0, p.x - grow), y0 = std::min(y0, p.y - grow), x1 = std::max(x1, p.x + grow),
            y1 = std::max(y1, p.y + grow);
    };
    for (const auto& component : object.components()) {
        const auto* shape = dynamic_cast<const Shape*>(component.get());
        if (shape == nullptr) continue;
        // Round the outline: its stroke, a shadow cast 0.75 of its length and grown up to
        // twice its softness at a corner, a pattern's marks, a label's text. A stroke, a
        // shadow and a band's width are drawn at their own size on a scaled object (drawShape,
        // drawBand): scaled down, they reach as far out as at full size.
        const float drawn = std::max(1.0f, s);
        float grow = (shape->outlineWidth + shape->shadow * 1.95f) * k * drawn;
        // A mark reaches past its centre, which lies inside the outline: a ripple's arc 0.45
        // of a cell, a clump's second mark 0.21 (drawPattern).
        if (!shape->pattern.empty())
            grow += shape->patternScale * (shape->pattern == "ripples" ? 0.5f : 0.25f) * s * k;
        if (shape->kind == "polyline") {
            grow += shape->width * 0.5f * k * drawn;
            take(onCanvas(view, object, shape->points), grow);
        } else {
            take(onCanvas(view, object, outlineOf(*shape, scale, k)), grow);
        }
        if (!shape->label.empty()) {
            const Vec2 c = view.toCanvas(object.position());
            x0 = std::min(x0, c.x - 201.5f), x1 = std::max(x1, c.x + 201.5f);
            y0 = std::min(y0, c.y - 27.5f), y1 = std::max(y1, c.y + 27.5f);
        }
    }
    if (x1 < x0) return {};
    const Vec2 a = box.toOutput({x0, y0}), b = box.toOutput({x1, y1});
    auto at = [](float v, int margin) {
        if (std::isnan(v)) return 0;
        return static_cast<int>(std::clamp(v, -1e7f, 1e7f)) + margin;
    };
    // Two pixels more each way: a pixel is filled when its centre is inside.
    return {at(std::floor(a.x), -2), at(std::floor(a.y), -2), at(std::ceil(b.x), 2), at(std::ceil(b.y), 2)};
}

bool Renderer::drawWorldKept(const Engine& engine, const WorldView& view) {
    worldDrawn_ = {};
    // Set again once the picture is copied onto the frame's surface.
    const bool framePicture = framePicture_;
    framePicture_ = false;
    SDL_Surface* screen = painter_.softwareSurface();
    // On a surface of the caller's the picture is copied row by row: it must be laid out as
    // the frame is. Without one (the window) it is kept in a texture of the frame's renderer.
    if (!keepWorld_ || (screen != nullptr && screen->format->format != SDL_PIXELFORMAT_ARGB8888))
        return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(painter_.sdl(), &w, &h);
    const Letterbox box = painter_.letterbox();
    WorldLayer::Seen now{view.halfHeight, view.target, box, w, h, painter_.path(), engine.sceneGeneration()};
    // A view that zoomed since the last frame will likely zoom again: drawn straight.
    const bool still = layer_.hadLast && layer_.last == now;
    layer_.last = now;
    layer_.hadLast = true;
    // On the caller's surface the layer is a surface of its own drawn in software; in the
    // window, a texture the window's renderer draws on, so that its pixels are the ones the
    // window would draw straight.
    const bool onTexture = screen == nullptr;
    if (onTexture != layerOnTexture_) layer_.valid = false;
    layerOnTexture_ = onTexture;
    if (!still || (onTexture ? !pictureTexture(w, h) : !layer_.ready(w, h))) {
        layer_.valid = false;
        return false;
    }
    // The canvas in output pixels, as the clip of the passes puts it.
    const Vec2 ca = box.toOutput({0, 0}), cb = box.toOutput({kCanvasWidth, kCanvasHeight});
    const PixelRect canvas{
        std::max(0, static_cast<int>(std::floor(ca.x))), std::max(0, static_cast<int>(std::floor(ca.y))),
        std::min(w, static_cast<int>(std::ceil(cb.x))), std::min(h, static_cast<int>(std::ceil(cb.y)))};
    // The objects drawWorld draws with labels, in its order.
    const std::vector<ShownShape> shown = shownShapes(engine, view, true);
    // The world moved on the canvas by whole pixels since the picture was drawn; in whole
    // output pixels only when the canvas is not scaled into the output.
    const Vec2 origin = view.originOnCanvas();
    const int dx = static_cast<int>(origin.x - layer_.origin.x),
              dy = static_cast<int>(origin.y - layer_.origin.y);
    const bool wholePixels =
        box.scale == 1.0f && box.offsetX == std::floor(box.offsetX) && box.offsetY == std::floor(box.offsetY);
    const bool same = layer_.valid && layer_.seen == now && (wholePixels || (dx == 0 && dy == 0));
    // An object that looks as it did covers what it covered, moved with the view; what
    // changed or came gets bounds from its outline (the circle round a turning crane's jib
    // would be most of the screen).
    // The items of the frame before by their objects, to look each one up.
    std::vector<std::pair<const GameObject*, const LayerItem*>>& before = beforeScratch_;
    before.clear();
    if (same) {
        for (const LayerItem& item : layer_.items) before.emplace_back(item.object, &item);
        std::sort(before.begin(), before.end(), [](const auto& a, const auto& b) {
            return std::less<const GameObject*>()(a.first, b.first);
        });
    }
    auto wasOf = [&](const GameObject* o) -> const LayerItem* {
        const auto it = std::lower_bound(
            before.begin(), before.end(), o,
            [](const auto& e, const GameObject* k) { return std::less<const GameObject*>()(e.first, k); });
        return it != before.end() && it->first == o ? it->second : nullptr;
    };
    std::vector<LayerItem> items;
    items.reserve(shown.size());
    for (const ShownShape& s : shown) {
        LayerItem item{s.object, lookOf(*s.object), {}, followsView(*s.object, view)};
        const LayerItem* was = wasOf(s.object);
        if (was != nullptr && was->look == item.look) {
            const PixelRect& b = was->bounds;
            item.bounds = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
        } else {
            item.bounds = outlinePixels(*s.object, view, box);
        }
        items.push_back(item);
    }

    bool whole =
        !same || std::abs(dx) * 2 >= canvas.x1 - canvas.x0 || std::abs(dy) * 2 >= canvas.y1 - canvas.y0;
    std::vector<PixelRect> places;
    if (!whole) {
        bool reordered = false;
        places = changedPlaces(layer_.items, items, dx, dy, canvas, reordered);
        if (!reordered && (dx != 0 || dy != 0)) {
            layer_.follow(dx, dy, canvas.x1 - canvas.x0, canvas.y1 - canvas.y0);
            // What came in at the edges: a band along the top or bottom, and one down the
            // side between them. They are not joined with the places of what changed (the
            // rect round a band and a truck is most of the canvas); a pixel in two places is
            // drawn twice, the same both times, since each place is drawn from the ground up.
            const int top = dy > 0 ? canvas.y0 + dy : canvas.y0, bottom = dy < 0 ? canvas.y1 + dy : canvas.y1;
            if (dy > 0) places.push_back({canvas.x0, canvas.y0, canvas.x1, top});
            if (dy < 0) places.push_back({canvas.x0, bottom, canvas.x1, canvas.y1});
            if (dx > 0) places.push_back({canvas.x0, top, canvas.x0 + dx, bottom});
            if (dx < 0) places.push_back({canvas.x1 + dx, top, canvas.x1, bottom});
        }
        long long area = 0;
        for (const PixelRect& p : places) area += p.area();
        // Past half the canvas, one pass over all of it costs less than many.
        whole = reordered || area * 2 > canvas.area();
    }
    if (whole) {
        places = {canvas};
        layer_.shiftX = layer_.shiftY = 0;
    }
    worldDrawn_ = {true, whole, static_cast<int>(places.size()), layer_.shiftX, layer_.shiftY};
    const Painter::Target frame = painter_.target();
    SDL_Renderer* into = onTexture ? frame.renderer : layer_.sdl();
    if (onTexture) {
        SDL_SetRenderTarget(into, picture_);
        painter_.setTarget(frame);
    } else {
        painter_.setTarget({layer_.sdl(), layer_.surface()});
        worldText_ = &layer_.text();
    }
    // The layer's picture wraps round (WorldLayer::shiftX): a place across the picture's seam
    // is drawn in up to four pieces, each with the canvas moved by whole pixels to where the
    // picture keeps that piece. A world moved by whole pixels puts the very pixels moved.
    const int cw = canvas.x1 - canvas.x0, ch = canvas.y1 - canvas.y0;
    const int seamX = canvas.x1 - layer_.shiftX, seamY = canvas.y1 - layer_.shiftY;
    struct Piece {
        PixelRect at;  ///< output pixels, as the frame shows them
        int addX, addY;
    };
    std::vector<Piece> pieces;
    for (const PixelRect& place : places) {
        const int xs[3] = {place.x0, std::clamp(seamX, place.x0, place.x1), place.x1};
        const int ys[3] = {place.y0, std::clamp(seamY, place.y0, place.y1), place.y1};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const PixelRect at{xs[i], ys[j], xs[i + 1], ys[j + 1]};
                if (!at.empty())
                    pieces.push_back(
                        {at, layer_.shiftX - (i == 1 ? cw : 0), layer_.shiftY - (j == 1 ? ch : 0)});
            }
    }
    for (const Piece& piece : pieces) {
        const PixelRect& place = piece.at;
        Letterbox moved = box;
        moved.offsetX += static_cast<float>(piece.addX);
        moved.offsetY += static_cast<float>(piece.addY);
        painter_.setLetterbox(moved);
        painter_.clipOutput(place.x0 + piece.addX, place.y0 + piece.addY, place.x1 + piece.addX,
                            place.y1 + piece.addY);
        // As the frame is under the world: the bars' colour, then the ground over the canvas
        // (the canvas's edge pixels may be either, with the canvas part way across them).
        SDL_SetRenderDrawBlendMode(into, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(into, kBars.r, kBars.g, kBars.b, kBars.a);
        const SDL_Rect all{place.x0 + piece.addX, place.y0 + piece.addY, place.x1 - place.x0,
                           place.y1 - place.y0};
        SDL_RenderFillRect(into, &all);
        painter_.fillRect({0, 0, kCanvasWidth, kCanvasHeight}, kGround);
        const Vec2 a = box.toCanvas({static_cast<float>(place.x0), static_cast<float>(place.y0)});
        const Vec2 b = box.toCanvas({static_cast<float>(place.x1), static_cast<float>(place.y1)});
        const Rect part{a.x, a.y, b.x - a.x, b.y - a.y};
        cull_ = whole ? nullptr : &part;
        for (const LayerItem& item : items)
            if (item.bounds.overlaps(place)) drawShape(*item.object, view, true);
        cull_ = nullptr;
    }
    painter_.setLetterbox(box);
    if (onTexture) {
        painter_.clearClip();
        SDL_SetRenderTarget(into, nullptr);
    } else {
        SDL_RenderFlush(layer_.sdl());
    }
    painter_.setTarget(frame);
    worldText_ = &text_;
    layer_.items = std::move(items);
    layer_.seen = now;
    layer_.origin = origin;
    layer_.valid = true;
    if (onTexture) {
        // The picture, and the bars' colour round it: the clear the window would make.
        SDL_SetRenderDrawColor(into, kBars.r, kBars.g, kBars.b, kBars.a);
        SDL_RenderClear(into);
        // In up to four pieces, parted at the picture's seam.
        const int xs[3] = {canvas.x0, std::clamp(seamX, canvas.x0, canvas.x1), canvas.x1};
        const int ys[3] = {canvas.y0, std::clamp(seamY, canvas.y0, canvas.y1), canvas.y1};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const SDL_Rect r{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (r.w <= 0 || r.h <= 0) continue;
                const SDL_Rect src{r.x + layer_.shiftX - (i == 1 ? cw : 0),
                                   r.y + layer_.shiftY - (j == 1 ? ch : 0), r.w, r.h};
                SDL_RenderCopy(into, picture_, &src, &r);
            }
        return true;
    }
    // Nothing of the frame is drawn yet: the picture, and the bars' colour round it. The
    // frame still holds the picture of the frame before where nothing was drawn over it
    // since (the painter's record) and nothing changed in it: only the rest is copied.
    SDL_RenderFlush(painter_.sdl());
    std::vector<Painter::Columns>& rows = copyRows_;
    const bool onlyChanged =
        painter_.takeTouched(screen, rows) && framePicture && dx == 0 && dy == 0 && !whole;
    constexpr int kBand = Painter::kTouchBand;
    if (onlyChanged)
        for (const PixelRect& place : places)
            for (int band = std::max(place.y0, 0) / kBand; band < Painter::bandsOf(std::min(place.y1, h));
                 ++band) {
                Painter::Columns& c = rows[static_cast<std::size_t>(band)];
                c.x0 = std::min(c.x0, place.x0);
                c.x1 = std::max(c.x1, place.x1);
            }
    const auto* from = static_cast<const std::uint8_t*>(layer_.surface()->pixels);
    auto* to = static_cast<std::uint8_t*>(screen->pixels);
    const int pitch = layer_.surface()->pitch;
    // A row's columns from the picture: those before the seam from shiftX on, the rest from
    // the picture's start; the rows before the seam from shiftY on, the rest from the top.
    const int split = std::clamp(seamX, canvas.x0, canvas.x1);
    for (int y = canvas.y0; y < canvas.y1; ++y) {
        int x0 = canvas.x0, x1 = canvas.x1;
        if (onlyChanged) {
            const Painter::Columns& c = rows[static_cast<std::size_t>(y / kBand)];
            x0 = std::max(x0, c.x0);
            x1 = std::min(x1, c.x1);
            if (x1 <= x0) continue;
        }
        const int ly = y < seamY ? y + layer_.shiftY : y + layer_.shiftY - ch;
        std::uint8_t* row = to + static_cast<std::ptrdiff_t>(y) * screen->pitch;
        const std::uint8_t* picture = from + static_cast<std::ptrdiff_t>(ly) * pitch;
        if (x1 <= split) {
            std::memcpy(row + x0 * 4, picture + (x0 + layer_.shiftX) * 4,
                        static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
            continue;
        }
        const int mid = std::max(x0, split);
        if (mid > x0)
            std::memcpy(row + x0 * 4, picture + (x0 + layer_.shiftX) * 4,
                        static_cast<std::size_t>(mid - x0) * sizeof(std::uint32_t));
        std::memcpy(row + mid * 4, picture + (mid + layer_.shiftX - cw) * 4,
                    static_cast<std::size_t>(x1 - mid) * sizeof(std::uint32_t));
    }
    framePicture_ = true;
    const Uint32 bars = SDL_MapRGBA(screen->format, kBars.r, kBars.g, kBars.b, kBars.a);
    const SDL_Rect around[4] = {{0, 0, w, canvas.y0},
                                {0, canvas.y1, w, h - canvas.y1},
                                {0, canvas.y0, canvas.x0, canvas.y1 - canvas.y0},
                                {canvas.x1, canvas.y0, w - canvas.x1, canvas.y1 - canvas.y0}};
    for (const SDL_Rect& r : around)
        if (r.w > 0 && r.h > 0) SDL_FillRect(screen, &r, bars);
    return true;
}

std::vector<Vec2> Renderer::outlineOf(const Shape& shape, Vec2 scale, float pixelsPerMetre) const {
    std::vector<Vec2> local;
    outlineOf(shape, scale, pixelsPerMetre, local);
    return local;
}

void Renderer::outlineOf(const Shape& shape, Vec2 scale, float pixelsPerMetre,
                         std::vector<Vec2>& local) const {
    const float s = std::max(std::abs(scale.x), std::abs(scale.y));
    auto steps = [&](float metres) {
        return std::clamp(static_cast<int>(metres * s * pixelsPerMetre * 0.35f), 2, 8);
    };
    if (shape.kind == "circle" || shape.kind == "ellipse") {
        const float rx = shape.kind == "circle" ? shape.radius : shape.size.x * 0.5f;
        const float ry = shape.kind == "circle" ? shape.radius : shape.size.y * 0.5f;
        const int n = std::clamp(static_cast<int>(std::max(rx, ry) * s * pixelsPerMetre * 0.6f), 10, 48);
        local = Painter::ellipseOutline(rx, ry, n);
        return;
    }
    if (shape.kind == "rect") {
        const float hx = shape.size.x * 0.5f, hy = shape.size.y * 0.5f;
        local.assign({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
    } else {
        local.assign(shape.points.begin(), shape.points.end());
    }
    if (shape.corner > 0.0f) local = roundCorners(local, shape.corner, steps(shape.corner));
}

void Renderer::drawShape(const GameObject& object, const WorldView& view, bool labels) {
    const float k = view.pixelsPerMetre();
    for (const auto& component : object.components()) {
        const auto* shape = dynamic_cast<const Shape*>(component.get());
        if (shape == nullptr) continue;
        if (!labels && shape->detail) continue;
        if (!view.mayShow(object.position(), boundingRadius(*shape, object.scale()))) continue;
        const float outline = shape->outlineWidth * k;
        const bool outlined = outline > 0.0f && shape->outline.a > 0;
        if (shape->kind == "polyline") {
            drawBand(object, *shape, view, labels);
        } else {
            std::vector<Vec2>& local = shapeLocal_;
            std::vector<Vec2>& pts = shapeCanvas_;
            outlineOf(*shape, object.scale(), k, local);
            onCanvasInto(view, object, local, pts);
            if (labels && shape->shadow > 0.0f) {
                // The shadow falls south-east: right and down on the canvas.
                const float d = shape->shadow * k;
                std::vector<Vec2>& cast = castScratch_;
                cast.assign(pts.begin(), pts.end());
                // On the canvas grid (world_view.h), so that the shadow moves with its shape.
                const float off = static_cast<float>(WorldView::onGrid(d * 0.75f, 256.0));
                for (Vec2& p : cast) p += Vec2{off, off};
                painter_.fillSoftPolygon(cast, std::max(1.0f, d * 0.6f), kShadow);
            }
            fillShape(object, *shape, local, pts, view);
            if (labels && !shape->pattern.empty()) drawPattern(object, *shape, local, view);
            if (outlined) painter_.strokePolyline(pts, outline, shape->outline, true);
        }
        if (labels && !shape->label.empty()) {
            const float size =
                static_cast<float>(WorldView::onGrid(std::clamp(k * 1.1f, 12.0f, 26.0f), 256.0));
            const Vec2 c = view.toCanvas(object.position());
            const Rect r{c.x - 200.0f, c.y - size, 400.0f, size * 2.0f};
            worldText_->draw(painter_, shape->label, {r.x + 1.5f, r.y + 1.5f, r.w, r.h}, size, kLabelShadow,
                             Align::Center, true);
            worldText_->draw(painter_, shape->label, r, size, kLabel, Align::Center, true);
        }
    }
}

void Renderer::fillShape(const GameObject& object, const Shape& shape, const std::vector<Vec2>& local,
                         const std::vector<Vec2>& canvas, const WorldView& view) {
    if (shape.color2.a == 0 || shape.color2 == shape.color) {
        // An upright rectangle on the canvas is a rect fill, far cheaper than triangles.
        if (canvas.size() == 4) {
            const Vec2 a = canvas[0], b = canvas[1], c = canvas[2], d = canvas[3];
            const bool upright = (std::abs(a.y - b.y) < 0.01f && std::abs(b.x - c.x) < 0.01f &&
                                  std::abs(c.y - d.y) < 0.01f && std::abs(d.x - a.x) < 0.01f) ||
                                 (std::abs(a.x - b.x) < 0.01f && std::abs(b.y - c.y) < 0.01f &&
                                  std::abs(c.x - d.x) < 0.01f && std::abs(d.y - a.y) < 0.01f);
            if (upright) {
                const float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
                const float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
                const Rect clip = view.target;
                const float cx0 = std::max(x0, clip.x - 2), cy0 = std::max(y0, clip.y - 2);
                const float cx1 = std::min(x1, clip.x + clip.w + 2), cy1 = std::min(y1, clip.y + clip.h + 2);
                if (cx1 > cx0 && cy1 > cy0) painter_.fillRect({cx0, cy0, cx1 - cx0, cy1 - cy0}, shape.color);
                return;
            }
        }
        painter_.fillPolygon(canvas, shape.color);
        return;
    }
    // A gradient, as bands of flat colour (a few pixels each): cheap in pixel rows and the
    // same on every renderer. The bands are cut in the shape's own metres and turned with it.
    const float k = view.pixelsPerMetre() * std::max(std::abs(object.scale().x), std::abs(object.scale().y));
    if (shape.gradient == "radial") {
        // Rings from the rim in: each a smaller copy of the outline drawn over the last.
        float reach = 0.0f;
        for (Vec2 p : local) reach = std::max(reach, p.length());
        const int rings = std::clamp(static_cast<int>(reach * k / 6.0f), 2, 5);
        std::vector<Vec2> ring(local.size());
        for (int i = 0; i < rings; ++i) {
            const float f = 1.0f - static_cast<float>(i) / static_cast<float>(rings);
            for (std::size_t j = 0; j < local.size(); ++j) ring[j] = local[j] * f;
            painter_.fillPolygon(onCanvas(view, object, ring),
                                 mix(shape.color, shape.color2, f * f * 0.85f + f * 0.15f));
        }
        return;
    }
    const bool alongX = shape.gradient == "x";
    float lo = 1e30f, hi = -1e30f;
    for (Vec2 p : local) {
        lo = std::min(lo, alongX ? p.x : p.y);
        hi = std::max(hi, alongX ? p.x : p.y);
    }
    const int bands = std::clamp(static_cast<int>((hi - lo) * k / 4.0f), 2, 10);
    for (int i = 0; i < bands; ++i) {
        const float b0 = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(bands);
        const float b1 = lo + (hi - lo) * static_cast<float>(i + 1) / static_cast<float>(bands);
        // The slice of the outline between b0 and b1 along the gradient's axis, as
        // Painter::clipToRect cuts it to a slab across the axis (its sides along the axis
        // lie far outside and cut nothing).
        std::vector<Vec2>& part = sliceScratch_[0];
        sliceAlong(local, alongX, b0, b0 + (b1 - b0), part, sliceScratch_[1]);
        if (part.size() < 3) continue;
        // "y" runs from the top (+y) down, "x" from the left.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
        painter_.fillPolygon(onCanvas(view, object, part),
                             mix(shape.color, shape.color2, alongX ? t : 1.0f - t));
    }
}

void Renderer::drawPattern(const GameObject& object, const Shape& shape, const std::vector<Vec2>& local,
                           const WorldView& view) {
    const float k = view.pixelsPerMetre();
    const Vec2 scale = object.scale();
    const float cell = shape.patternScale;
    const float cellPixels = cell * std::max(std::abs(scale.x), std::abs(scale.y)) * k;
    if (cellPixels < 5.0f || shape.patternColor.a == 0) return;  // finer than the eye sees here
    // The view's corners in the shape's own metres bound the cells worth visiting, the view
    // grown by the reach of a mark past its centre (a ripple's arc, 0.45 of a cell): a mark
    // whose centre is out of view, or whose whole shape is, still shows its part in view, so
    // that what shows of a shape does not hang on where the view is. A stripe is cut two
    // pixels out of view, as an upright fill is (fillShape): cut at the view's edge, which
    // lies anywhere within the canvas's last pixel, it would fill that pixel or not by where
    // the view is, and the picture moved with the view would keep the column it left.
    const Vec2 at = object.position();
    const float turn = object.rotation();
    const float reach =
        shape.pattern == "stripes" ? 2.0f / k : cell * 0.5f * std::max(std::abs(scale.x), std::abs(scale.y));
    const float halfW = view.target.w * 0.5f / k + reach, halfH = view.target.h * 0.5f / k + reach;
    float lx0 = 1e30f, ly0 = 1e30f, lx1 = -1e30f, ly1 = -1e30f;
    for (Vec2 c : {Vec2{-halfW, -halfH}, Vec2{halfW, -halfH}, Vec2{halfW, halfH}, Vec2{-halfW, halfH}}) {
        const Vec2 w = (view.centre + c - at).rotated(-turn);
        const Vec2 l{w.x / (std::abs(scale.x) > 1e-6f ? scale.x : 1.0f),
                     w.y / (std::abs(scale.y) > 1e-6f ? scale.y : 1.0f)};
        lx0 = std::min(lx0, l.x), ly0 = std::min(ly0, l.y), lx1 = std::max(lx1, l.x),
        ly1 = std::max(ly1, l.y);
    }
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (Vec2 p : local)
        bx0 = std::min(bx0, p.x), by0 = std::min(by0, p.y), bx1 = std::max(bx1, p.x),
        by1 = std::max(by1, p.y);
    lx0 = std::max(lx0, bx0), ly0 = std::max(ly0, by0), lx1 = std::min(lx1, bx1), ly1 = std::min(ly1, by1);
    if (lx1 <= lx0 || ly1 <= ly0) return;
    int i0 = static_cast<int>(std::floor(lx0 / cell)) - 1, i1 = static_cast<int>(std::ceil(lx1 / cell));
    int j0 = static_cast<int>(std::floor(ly0 / cell)) - 1, j1 = static_cast<int>(std::ceil(ly1 / cell));
    if (static_cast<long long>(i1 - i0) * (j1 - j0) > 6000) return;
    const bool rect = shape.kind == "rect" && shape.corner <= 0.0f;
    if (cull_ != nullptr && shape.pattern != "stripes" && !object.turnedOutOfPlane()) {
        // Only a part of the view is drawn: the marks that may reach into it are those whose
        // cells lie under it, grown by half a cell (a mark stays within half a cell of its
        // centre) and a cell more each way below.
        // Stripes are left whole: a bar cut shorter would cross its rows a hair differently.
        const float grow = cellPixels * 0.5f + 4.0f;
        const Rect part{cull_->x - grow, cull_->y - grow, cull_->w + 2 * grow, cull_->h + 2 * grow};
        float px0 = 1e30f, py0 = 1e30f, px1 = -1e30f, py1 = -1e30f;
        const Vec2 mid = view.target.centre();
        for (Vec2 c : {Vec2{part.x, part.y}, Vec2{part.x + part.w, part.y},
                       Vec2{part.x + part.w, part.y + part.h}, Vec2{part.x, part.y + part.h}}) {
            const Vec2 world{view.centre.x + (c.x - mid.x) / k, view.centre.y - (c.y - mid.y) / k};
            const Vec2 w = (world - at).rotated(-turn);
            const Vec2 l{w.x / (std::abs(scale.x) > 1e-6f ? scale.x : 1.0f),
                         w.y / (std::abs(scale.y) > 1e-6f ? scale.y : 1.0f)};
            px0 = std::min(px0, l.x), py0 = std::min(py0, l.y), px1 = std::max(px1, l.x),
            py1 = std::max(py1, l.y);
        }
        i0 = std::max(i0, static_cast<int>(std::floor(px0 / cell)) - 1);
        i1 = std::min(i1, static_cast<int>(std::ceil(px1 / cell)));
        j0 = std::max(j0, static_cast<int>(std::floor(py0 / cell)) - 1);
        j1 = std::min(j1, static_cast<int>(std::ceil(py1 / cell)));
    }
    if (shape.pattern == "stripes") {
        // Furrows, zebra bars or sheen along local x, one every cell, 0.4 of it wide.
        std::vector<std::vector<Vec2>> bars;
        for (int j = j0; j <= j1; ++j) {
            const float y = (static_cast<float>(j) + 0.5f) * cell;
            if (y < by0 || y > by1) continue;
            const float h = cell * 0.2f;
            std::vector<Vec2> bar = {{lx0, y - h}, {lx1, y - h}, {lx1, y + h}, {lx0, y + h}};
            if (!rect) bar = Painter::clipToRect(bar, {bx0, by0, bx1 - bx0, by1 - by0});
            if (bar.size() >= 3) bars.push_back(onCanvas(view, object, bar));
        }
        painter_.fillPolygons(bars, shape.patternColor);
        return;
    }
    // Dots and ripples: marks at a place in each cell that the cell's number decides.
    std::vector<Vec2>& centres = marksScratch_[0];
    centres.clear();
    const std::uint32_t salt = static_cast<std::uint32_t>(shape.pattern.size()) * 7u + 3u;
    const bool ripples = shape.pattern == "ripples";
    const float mark = cell * 0.16f;
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) {
            const std::uint32_t h = cellHash(i, j, salt);
            const Vec2 c{(static_cast<float>(i) + unit(h, 0)) * cell,
                         (static_cast<float>(j) + unit(h, 8)) * cell};
            if (c.x < bx0 || c.x > bx1 || c.y < by0 || c.y > by1) continue;
            if (!rect && !insidePolygon(c, local)) continue;
            if (ripples) {
                // A shallow arc of three marks, open to the south.
                for (float u : {-1.0f, 0.0f, 1.0f})
                    centres.push_back(c + Vec2{u * mark * 2.2f, (1.0f - u * u) * mark * 0.9f});
            } else {
                centres.push_back(c);
                if ((h >> 20) & 1u) centres.push_back(c + Vec2{mark * 0.8f, mark * 0.5f});  // a clump
            }
        }
    if (centres.empty()) return;
    const float size = (ripples ? mark * 1.2f : mark) * k * std::max(std::abs(scale.x), std::abs(scale.y));
    onCanvasInto(view, object, centres, marksScratch_[1]);
    painter_.fillMarks(marksScratch_[1], size, shape.patternColor);
}

void Renderer::drawBand(const GameObject& object, const Shape& shape, const WorldView& view, bool labels) {
    const float k = view.pixelsPerMetre();
    const float outline = shape.outlineWidth * k;
    const bool outlined = outline > 0.0f && shape.outline.a > 0;
    if (!shape.dash.empty()) {
        if (!labels) return;  // markings are detail
        std::vector<Vec2>& quads = bandScratch_[0];
        quads.clear();
        dashQuads(shape.points, shape.width, shape.dash[0], shape.dash.size() > 1 ? shape.dash[1] : 0.0f,
                  quads);
        std::vector<Vec2>& corners = bandScratch_[1];
        onCanvasInto(view, object, quads, corners);
        std::vector<std::vector<Vec2>>& dashes = dashScratch_;
        dashes.resize(corners.size() / 6);
        // Each dash came as two triangles (a, b, c) (a, c, d): its outline is a, b, c, d.
        for (std::size_t i = 0; i + 5 < corners.size(); i += 6)
            dashes[i / 6].assign({corners[i], corners[i + 1], corners[i + 2], corners[i + 5]});
        painter_.fillPolygons(dashes, shape.color);
        return;
    }
    std::vector<Vec2>& pts = bandScratch_[0];
    onCanvasInto(view, object, shape.points, pts);
    if (outlined) painter_.strokePolyline(pts, shape.width * k + 2 * outline, shape.outline);
    painter_.strokePolyline(pts, shape.width * k, shape.color);
}

// ------------------------------------------------------------------ UI

void Renderer::drawUi(const Engine& engine) {
    eachShown(engine, frameList_, [&](GameObject& o) {
        const auto* rectTransform = o.getComponent<RectTransform>();
        if (rectTransform == nullptr) return;
        const Rect plain = rectTransform->canvasRect();
        const Rect rect = turnedRect(o, plain);
        const auto* button = o.getComponent<Button>();
        const bool disabled = button != nullptr && !button->interactable();
        const bool pressed = button != nullptr && button->pressed() && !disabled;
        auto look = [&](Color c) { return disabled ? greyed(c) : pressed ? darker(c, 0.25f) : c; };

        if (const auto* image = o.getComponent<Image>()) {
            painter_.fillRoundedRect(rect, image->radius, look(image->color));
            if (image->outlineWidth > 0.0f)
                painter_.strokeRoundedRect(rect, image->radius, image->outlineWidth, look(image->outline));
        }
        if (o.getComponent<Minimap>() != nullptr) drawMinimap(engine, o, rect);
        if (const auto* image = o.getComponent<Image>(); image != nullptr && !image->icon.empty())
            // A turned icon keeps its size and is squeezed as it is drawn.
            drawIcon(painter_, image->icon,
                     {rect.centre().x - plain.w * 0.5f, rect.centre().y - plain.h * 0.5f, plain.w, plain.h},
                     look(image->iconColor), o.rotation(), turnedAcross(o));
        drawDrivingControl(engine, o, rect);
        if (const auto* text = o.getComponent<Text>()) {
            // A text on (or inside) a disabled button greys with it.
            bool inDisabled = disabled;
            for (const GameObject* p = o.parent(); p != nullptr && !inDisabled; p = p->parent())
                if (const auto* b = p->getComponent<Button>()) inDisabled = !b->interactable();
            const Color c = inDisabled ? greyed(text->color) : text->color;
            text_.draw(painter_, text->text(), rect, text->size, c, alignOf(text->align), text->bold);
        }
    });
}

void Renderer::drawDrivingControl(const Engine& engine, const GameObject& object, const Rect& rect) {
    const auto* image = object.getComponent<Image>();
    // A control with its own picture only gets the pressed look; one without gets ours.
    const bool plain = image == nullptr;
    if (const auto* wheel = object.getComponent<SteeringWheel>()) {
        const Vec2 c = rect.centre();
        const float r = std::min(rect.w, rect.h) * 0.5f;
        const Color rim = wheel->pressed() ? Color{255, 255, 255, 255} : Color{225, 225, 225, 230};
        if (plain) painter_.fillCircle(c, r, {0, 0, 0, 70});
        painter_.strokeCircle(c, r * 0.95f, r * 0.2f, rim);
        painter_.fillCircle(c, r * 0.22f, rim);
        // Spokes at 90 (up), 210 and 330 degrees, turned clockwise on screen by the angle.
        for (float spoke : {-90.0f, 30.0f, 150.0f}) {
            const Vec2 d = Vec2{1.0f, 0.0f}.rotated(spoke + wheel->angle());
            painter_.strokePolyline({c, c + d * (r * 0.85f)}, r * 0.13f, rim);
        }
        // The top mark shows the turn at a glance.
        const Vec2 top = c + Vec2{1.0f, 0.0f}.rotated(-90.0f + wheel->angle()) * (r * 0.85f);
        painter_.fillCircle(top, r * 0.11f, {230, 60, 40, 255});
        return;
    }
    const auto* button = object.getComponent<DriveButton>();
    if (button == nullptr) return;
    const bool pedal = dynamic_cast<const Pedal*>(button) != nullptr;
    const bool brake = button->action == "brake";
    const bool pressed = button->pressed();
    if (plain) {
        const bool foot = pedal || button->action == "accelerate" || brake;
        const Color fill = !foot   ? Color{20, 24, 30, 150}
                           : brake ? Color{190, 50, 40, 215}
                                   : Color{40, 160, 70, 215};
        Rect r = rect;
        if (pressed && pedal) r = {rect.x + 4, rect.y + 8, rect.w - 8, rect.h - 8};  // a pedal is pushed down
        painter_.fillRoundedRect(r, std::min(r.w, r.h) * 0.18f, pressed ? darker(fill, 0.3f) : fill);
        painter_.strokeRoundedRect(r, std::min(r.w, r.h) * 0.18f, 3.0f,
                                   {255, 255, 255, static_cast<std::uint8_t>(pressed ? 255 : 150)});
        const std::string icon = button->action == "left"    ? "arrow-left"
                                 : button->action == "right" ? "arrow-right"
                                                             : "pedal";
        drawIcon(painter_, icon, r, {255, 255, 255, 240});
        if (foot) {
            const float size = std::clamp(r.h * 0.14f, 11.0f, 20.0f);
            text_.draw(painter_, brake ? "BRAKE" : "GAS", {r.x, r.y + r.h - size * 1.6f, r.w, size * 1.4f},
                       size, {255, 255, 255, 255}, Align::Center, true);
        }
    } else if (pressed) {
        painter_.fillRoundedRect(rect, image->radius, {0, 0, 0, 80});
    }
    (void)engine;
}

void Renderer::drawMinimap(const Engine& engine, const GameObject& object, const Rect& rect) {
    const auto* map = object.getComponent<Minimap>();
    minimap_.update(
        painter_, engine, *map, kGround,
        [this](const GameObject& o, const WorldView& v) { drawShape(o, v, false); }, boundingRadius);
    const GameObject* truck = map->followTag.empty() ? nullptr : engine.findActiveTagged(map->followTag);
    WorldView view;
    view.target = rect;
    view.halfHeight = map->metresAcross * 0.5f * rect.h / std::max(1.0f, rect.w);
    view.centre = map->followTruck && truck != nullptr ? truck->position() : map->centre;
    // The map lets the road under it show through a little.
    const auto* image = object.getComponent<Image>();
    minimap_.copyInto(painter_, view, image != nullptr ? std::max<std::uint8_t>(image->color.a, 120) : 255);
    // The next stop, held at the map's edge when it lies beyond it.
    if (map->mark()) {
        Vec2 at = view.toCanvas(*map->mark());
        const float inset = 9.0f;
        at = {std::clamp(at.x, rect.x + inset, rect.x + rect.w - inset),
              std::clamp(at.y, rect.y + inset, rect.y + rect.h - inset)};
        painter_.fillCircle(at, 8.0f, {20, 20, 20, 200});
        painter_.fillCircle(at, 6.0f, {255, 200, 40, 255});
        painter_.fillCircle(at, 2.5f, {20, 20, 20, 255});
    }
    // The truck: an arrow pointing the way it faces.
    if (truck != nullptr) {
        const Vec2 at = view.toCanvas(truck->position());
        auto turn = [&](Vec2 p) {
            const Vec2 r = p.rotated(truck->rotation());
            return at + Vec2{r.x, -r.y};
        };
        const std::vector<Vec2> outer{turn({9.5f, 0}), turn({-6.5f, 6.5f}), turn({-3.5f, 0}),
                                      turn({-6.5f, -6.5f})};
        const std::vector<Vec2> inner{turn({7.0f, 0}), turn({-4.8f, 4.6f}), turn({-2.6f, 0}),
                                      turn({-4.8f, -4.6f})};
        painter_.fillPolygon(outer, {255, 255, 255, 255});
        painter_.fillPolygon(inner, {230, 40, 40, 255});
    }
    // The frame over the picture's square edge.
    if (image != nullptr && image->outlineWidth > 0.0f)
        painter_.strokeRoundedRect(rect, image->radius, image->outlineWidth, image->outline);
}

// ------------------------------------------------------------------ ads

void Renderer::drawAds(const adsdk::Network& ads) {
    const adsdk::ScreenSize screen = ads.screenSize();
    const float sx = kCanvasWidth / static_cast<float>(screen.width);
    const float sy = kCanvasHeight / static_cast<float>(screen.height);
    for (const adsdk::BannerOnScreen& banner : ads.bannersOnScreen()) {
        if (!banner.loaded) continue;  // a banner appears once its ad has arrived
        const Rect r{banner.rect.x * sx, banner.rect.y * sy, banner.rect.width * sx, banner.rect.height * sy};
        painter_.fillRect(r, {250, 246, 222, 255});
        painter_.strokeRoundedRect(r, 0.0f, 2.0f, {40, 90, 200, 255});
        const float size = std::clamp(r.h * 0.3f, 9.0f, 26.0f);
        const Rect tag{r.x + 3, r.y + 3, std::min(48.0f, r.w * 0.25f), size * 1.1f};
        painter_.fillRect(tag, {40, 90, 200, 255});
        text_.draw(painter_, "Ad", tag, size * 0.8f, {255, 255, 255, 255}, Align::Center, true);
        text_.draw(painter_, banner.label, {r.x, r.y, r.w, r.h * 0.55f}, size, {30, 30, 30, 255},
                   Align::Center, true);
        text_.draw(painter_, banner.adUnitId, {r.x, r.y + r.h * 0.5f, r.w, r.h * 0.45f}, size * 0.7f,
                   {70, 70, 70, 255}, Align::Center, false);
    }
    const std::optional<adsdk::FullScreenOnScreen> full = ads.fullScreen();
    if (!full) return;
    painter_.fillRect({0, 0, kCanvasWidth, kCanvasHeight}, {14, 22, 40, 255});
    painter_.fillRoundedRect({240, 160, 800, 400}, 24, {40, 90, 200, 255});
    text_.draw(painter_, full->label, {240, 200, 800, 120}, 56, {255, 255, 255, 255}, Align::Center, true);
    text_.draw(painter_, full->adUnitId, {240, 330, 800, 60}, 24, {220, 230, 255, 255}, Align::Center, false);
    text_.draw(painter_,
               full->kind == adsdk::AdKind::Rewarded ? "Test rewarded video" : "Test interstitial ad",
               {240, 420, 800, 60}, 28, {220, 230, 255, 255}, Align::Center, false);
    const Rect close = fullScreenAdCloseButton();
    if (full->canClose) {
        painter_.fillCircle(close.centre(), close.w * 0.5f, {255, 255, 255, 235});
        const Vec2 m = close.centre();
        const float d = close.w * 0.2f;
        painter_.strokePolyline({m + Vec2{-d, -d}, m + Vec2{d, d}}, 6.0f, {20, 20, 20, 255});
        painter_.strokePolyline({m + Vec2{-d, d}, m + Vec2{d, -d}}, 6.0f, {20, 20, 20, 255});
    } else {
        const int seconds = static_cast<int>(std::ceil(std::max(0.0, full->secondsLeft)));
        painter_.fillRoundedRect({close.x - 140, close.y + 10, close.w + 140, close.h - 20}, 26,
                                 {0, 0, 0, 160});
        text_.draw(painter_, "Reward in " + std::to_string(seconds) + " s",
                   {close.x - 140, close.y, close.w + 140, close.h}, 24, {255, 255, 255, 255}, Align::Center,
                   false);
    }
}

// ------------------------------------------------------------------ scene file faults

void Renderer::drawProblem(const std::string& text) {
    // Below the top banner's strip, the width of the canvas less a margin; as tall as the
    // faults need, up to most of the screen.
    constexpr float kMargin = 40.0f;
    constexpr float kTop = 100.0f;
    constexpr float kPad = 18.0f;
    constexpr float kHeadingSize = 26.0f;
    constexpr float kBodySize = 21.0f;
    const std::size_t newline = text.find('\n');
    const std::string heading = text.substr(0, newline);
    const std::string body = newline == std::string::npos ? std::string() : text.substr(newline + 1);
    const float inner = kCanvasWidth - 2.0f * (kMargin + kPad);
    const float headingHeight = text_.measure(painter_, heading, inner, kHeadingSize, true).y;
    const float bodyHeight = body.empty() ? 0.0f : text_.measure(painter_, body, inner, kBodySize, false).y;
    const float height = std::min(kCanvasHeight - kTop - 20.0f,
                                  kPad * 2.0f + headingHeight + (body.empty() ? 0.0f : 10.0f) + bodyHeight);
    const Rect panel{kMargin, kTop, kCanvasWidth - 2.0f * kMargin, height};
    painter_.fillRoundedRect(panel, 12.0f, {24, 12, 14, 235});
    painter_.strokeRoundedRect(panel, 12.0f, 3.0f, {235, 70, 55, 255});
    const float x = panel.x + kPad;
    text_.draw(painter_, heading, {x, panel.y + kPad, inner, headingHeight}, kHeadingSize,
               {255, 140, 110, 255}, Align::Left, true);
    if (!body.empty()) {
        const float y = panel.y + kPad + headingHeight + 10.0f;
        painter_.clip({x, y, inner, panel.y + panel.h - kPad - y});
        text_.draw(painter_, body, {x, y, inner, bodyHeight}, kBodySize, {255, 255, 255, 255}, Align::Left,
                   false);
        painter_.clip({0, 0, kCanvasWidth, kCanvasHeight});
    }
}

}  // namespace hr::device
