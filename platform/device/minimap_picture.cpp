#include "platform/device/minimap_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/route.h"
#include "platform/engine/shape.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"

namespace hr::device {

namespace {

// The largest side of the picture, pixels; the level is scaled down to fit it.
constexpr int kPictureMax = 2048;
// The most pixels per metre the picture keeps (the map shows far fewer).
constexpr float kPictureDetail = 2.0f;

}  // namespace

MinimapPicture::~MinimapPicture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void MinimapPicture::update(Painter& painter, const Engine& engine, const Minimap& map, Color ground,
                            const DrawShape& draw, const Reach& reach) {
    SDL_Renderer* sdl = painter.sdl();
    const GameObject* level = nullptr;
    const Route* route = nullptr;
    engine.forEachActiveObject([&](GameObject& o) {
        if (route == nullptr)
            if (const auto* r = o.getComponent<Route>(); r != nullptr && r->points.size() >= 2) {
                route = r;
                level = &o;
            }
    });
    if (texture_ != nullptr && sceneGeneration_ == engine.sceneGeneration() && level_ == level) return;
    // Drawn again: the lasting shapes shown.
    std::vector<const GameObject*> shapes;
    engine.forEachActiveObject([&](GameObject& o) {
        if (o.getComponent<Shape>() != nullptr && o.getComponent<RectTransform>() == nullptr &&
            !map.changesDuringPlay(o))
            shapes.push_back(&o);
    });
    // What the picture covers: the road with a margin of half a map around it; without a road,
    // the shapes there are (backgrounds the size of the world left out).
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    auto take = [&](Vec2 p, float r) {
        lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
        hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
    };
    if (route != nullptr) {
        for (Vec2 p : route->points) take(p, 0.0f);
    } else {
        for (const GameObject* o : shapes)
            for (const auto& c : o->components())
                if (const auto* shape = dynamic_cast<const Shape*>(c.get())) {
                    const float r = reach(*shape, o->scale());
                    if (r < 500.0f) take(o->position(), r);
                }
        take(map.centre, 0.0f);
    }
    const float margin = map.metresAcross * 0.6f;
    lo = lo - Vec2{margin, margin};
    hi = hi + Vec2{margin, margin};
    const float across = std::max(hi.x - lo.x, hi.y - lo.y);
    const float ppm = std::min(kPictureDetail, static_cast<float>(kPictureMax) / across);
    const int w = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) * ppm)));
    const int h = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) * ppm)));

    if (texture_ != nullptr && (width_ != w || height_ != h)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (texture_ == nullptr)
        texture_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    sceneGeneration_ = engine.sceneGeneration();
    level_ = level;
    topLeft_ = {lo.x, hi.y};
    pixelsPerMetre_ = ppm;
    width_ = w;
    height_ = h;
    if (texture_ == nullptr) return;

    // Draw in the picture's own pixels: no letterbox, no clip, the world's z order. The
    // painter's software surface is the frame's, not the picture's: see-through fills are
    // blended by the renderer into the picture instead.
    const Letterbox saved = painter.letterbox();
    const Painter::Target frame = painter.target();
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, texture_);
    painter.setTarget({sdl, nullptr});
    painter.setLetterbox(Letterbox{});
    SDL_SetRenderDrawColor(sdl, ground.r, ground.g, ground.b, 255);
    SDL_RenderClear(sdl);
    WorldView view;
    view.target = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    view.halfHeight = static_cast<float>(h) * 0.5f / ppm;
    view.centre = {lo.x + static_cast<float>(w) * 0.5f / ppm, hi.y - static_cast<float>(h) * 0.5f / ppm};
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const GameObject* a, const GameObject* b) { return a->z() < b->z(); });
    for (const GameObject* o : shapes) draw(*o, view);
    SDL_SetRenderTarget(sdl, before);
    painter.setTarget(frame);
    painter.setLetterbox(saved);
    // The passes draw within the canvas.
    painter.clip({0, 0, kCanvasWidth, kCanvasHeight});
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
}

void MinimapPicture::copyInto(Painter& painter, const WorldView& view, std::uint8_t alpha) const {
    if (texture_ == nullptr) return;
    // The part of the picture under the map, clipped to the picture, and where it lands.
    const Rect& rect = view.target;
    const float ppm = pixelsPerMetre_;
    const float k = view.pixelsPerMetre();  // canvas pixels per metre in the map
    const Vec2 worldTopLeft{view.centre.x - rect.w * 0.5f / k, view.centre.y + rect.h * 0.5f / k};
    float sx0 = (worldTopLeft.x - topLeft_.x) * ppm;
    float sy0 = (topLeft_.y - worldTopLeft.y) * ppm;
    float sx1 = sx0 + rect.w / k * ppm;
    float sy1 = sy0 + rect.h / k * ppm;
    const float cx0 = std::max(0.0f, sx0), cy0 = std::max(0.0f, sy0);
    const float cx1 = std::min(static_cast<float>(width_), sx1);
    const float cy1 = std::min(static_cast<float>(height_), sy1);
    if (!(cx1 > cx0 && cy1 > cy0)) return;
    const float toCanvas = k / ppm;
    const Vec2 a =
        painter.letterbox().toOutput({rect.x + (cx0 - sx0) * toCanvas, rect.y + (cy0 - sy0) * toCanvas});
    const Vec2 b =
        painter.letterbox().toOutput({rect.x + (cx1 - sx0) * toCanvas, rect.y + (cy1 - sy0) * toCanvas});
    const SDL_Rect src{static_cast<int>(cx0), static_cast<int>(cy0), std::max(1, static_cast<int>(cx1 - cx0)),
                       std::max(1, static_cast<int>(cy1 - cy0))};
    const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
    SDL_SetTextureAlphaMod(texture_, alpha);
    painter.clip(rect);
    SDL_RenderCopyF(painter.sdl(), texture_, &src, &dst);
    painter.touch(static_cast<int>(std::floor(dst.x)), static_cast<int>(std::floor(dst.y)),
                  static_cast<int>(std::ceil(dst.x + dst.w)), static_cast<int>(std::ceil(dst.y + dst.h)));
    painter.clip({0, 0, kCanvasWidth, kCanvasHeight});
}

}  // namespace hr::device
