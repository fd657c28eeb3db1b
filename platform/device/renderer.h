#pragma once
// Draws one frame of the engine on an SDL renderer: the world's shapes through the active
// camera in z order, the weather over them (weather.h), then the UI canvas in scene order
// (images, icons, minimaps, texts, the looks of buttons), then the ad SDK's banners and
// full-screen ad, and on top of everything the faults of a scene file that no longer loads
// (scene_watch.h). The window and the headless screenshots use the same
// code; only the SDL renderer differs.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/minimap_picture.h"
#include "platform/device/painter.h"
#include "platform/device/text_cache.h"
#include "platform/device/weather.h"
#include "platform/device/world_layer.h"
#include "platform/device/world_view.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hr {
class Engine;
class GameObject;
class Image;
class Minimap;
class Shape;
namespace adsdk {
class Network;
}
}  // namespace hr

namespace hr::device {

/// Where the close button of a full-screen ad sits, canvas pixels.
Rect fullScreenAdCloseButton();

class Renderer {
  public:
    /// Draws on `renderer`, which the caller owns and keeps alive longer than this.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();

    /// Clears the output and draws a whole frame. `ads` may be null (no overlays). Does not
    /// present it.
    void drawFrame(const Engine& engine, const adsdk::Network* ads);

    Painter& painter() { return painter_; }
    /// Keeps the world's picture between frames and draws again only where something changed
    /// (the default; see world_layer.h), or draws the whole world every frame. The picture is
    /// kept and copied onto the frame: on a surface of its own drawn in software, copied into
    /// the painter's software surface where it has one (headless frames), or else (the
    /// window) on a texture the frame's own renderer draws on, so that its pixels are the
    /// ones it would draw straight.
    void keepWorldPicture(bool keep) {
        keepWorld_ = keep;
        layer_.valid = false;
    }

    /// The fit of the canvas in the output, as of the last frame drawn.
    const Letterbox& letterbox() const { return painter_.letterbox(); }

    /// How the last frame drew its world: straight, or from the kept picture, drawn again
    /// whole or in `places` places (none: kept as it was).
    struct WorldDrawn {
        bool kept = false;
        bool whole = false;
        int places = 0;
        /// How far round the picture wraps (WorldLayer::shiftX), as it was drawn on.
        int shiftX = 0, shiftY = 0;
    };
    WorldDrawn worldDrawn() const { return worldDrawn_; }

    // The passes, public for tools that want less than a frame.
    void drawWorld(const Engine& engine, const WorldView& view, bool labels);
    void drawUi(const Engine& engine);
    void drawAds(const adsdk::Network& ads);
    /// A scene file's faults over everything else: the first line as the heading, then one
    /// fault a line.
    void drawProblem(const std::string& text);

  private:
    /// A shown object with a shape, and its z.
    struct ShownShape {
        const GameObject* object;
        float z;
    };
    /// The shown objects with a shape that may touch the view, in the order they are drawn (by
    /// z, scene order breaking ties); without labels, details and what is under a pixel or
    /// two are left out.
    std::vector<ShownShape> shownShapes(const Engine& engine, const WorldView& view, bool labels) const;
    /// The world from the kept picture, drawn again where it changed, copied onto the frame
    /// (the ground under it); false when the picture is not kept this frame.
    bool drawWorldKept(const Engine& engine, const WorldView& view);
    /// The texture of `width` x `height` the window's renderer keeps the picture on when the
    /// frame has no software surface (wrapping round as the layer's does); false when it cannot
    /// make it.
    bool pictureTexture(int width, int height);
    /// Every output pixel the object's shapes may touch, found from their outlines.
    PixelRect outlinePixels(const GameObject& object, const WorldView& view, const Letterbox& box) const;
    void drawShape(const GameObject& object, const WorldView& view, bool labels);
    /// A shape's outline in its own metres: rect and polygon corners (rounded by `corner`),
    /// circles and ellipses as polygons fine enough for their size on screen.
    std::vector<Vec2> outlineOf(const Shape& shape, Vec2 scale, float pixelsPerMetre) const;
    /// The same into `local`, whose room is used again.
    void outlineOf(const Shape& shape, Vec2 scale, float pixelsPerMetre, std::vector<Vec2>& local) const;
    void fillShape(const GameObject& object, const Shape& shape, const std::vector<Vec2>& local,
                   const std::vector<Vec2>& canvas, const WorldView& view);
    void drawPattern(const GameObject& object, const Shape& shape, const std::vector<Vec2>& local,
                     const WorldView& view);
    void drawBand(const GameObject& object, const Shape& shape, const WorldView& view, bool labels);
    void drawDrivingControl(const Engine& engine, const GameObject& object, const Rect& rect);
    void drawMinimap(const Engine& engine, const GameObject& object, const Rect& rect);
    Painter painter_;
    TextCache text_;
    MinimapPicture minimap_;
    WeatherPainter weather_;
    WorldLayer layer_;
    bool keepWorld_ = true;
    /// The kept picture in the window.
    SDL_Texture* picture_ = nullptr;
    int pictureW_ = 0, pictureH_ = 0;
    bool layerOnTexture_ = false;  ///< where the kept picture is: the textures or the layer
    WorldDrawn worldDrawn_;
    /// The frame's surface holds the kept picture, as it was copied there in the last frame,
    /// wherever the painter has not drawn since (Painter::takeTouched).
    bool framePicture_ = false;
    std::vector<Vec2> sliceScratch_[2];  ///< a gradient's bands as they are cut
    /// A shape's outline in its own metres and on the canvas, and its shadow, as drawShape
    /// draws it (drawShape calls nothing that draws another shape).
    std::vector<Vec2> shapeLocal_, shapeCanvas_, castScratch_;
    std::vector<Vec2> marksScratch_[2];  ///< a pattern's mark centres in metres and on the canvas
    std::vector<Vec2> bandScratch_[2];   ///< a band's points, or its dashes' corners and on the canvas
    std::vector<std::vector<Vec2>> dashScratch_;  ///< a band's dashes on the canvas
    std::vector<std::pair<const GameObject*, const LayerItem*>> beforeScratch_;
    /// The shown objects of the frame being drawn (null between frames).
    std::vector<GameObject*> frameObjects_;
    const std::vector<GameObject*>* frameList_ = nullptr;
    std::vector<Painter::Columns> copyRows_;
    /// While a part of the world is drawn again: that part (canvas pixels); patterns leave
    /// out the marks that cannot reach it.
    const Rect* cull_ = nullptr;
    /// The text of the world's labels: the frame's, or the layer's while drawing there.
    TextCache* worldText_ = &text_;
};

}  // namespace hr::device
