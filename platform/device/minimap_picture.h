#pragma once
// The level seen from above for the minimap: its lasting shapes drawn once into a texture
// (again only when the scene or the shown level changes), and the part of it under a map's
// view copied into the map's rect every frame.

#include <cstdint>
#include <functional>

#include "platform/device/painter.h"
#include "platform/device/world_view.h"

struct SDL_Texture;

namespace hr {
class Engine;
class GameObject;
class Minimap;
class Shape;
}  // namespace hr

namespace hr::device {

class MinimapPicture {
  public:
    /// Draws one shape's object in a view (the renderer's own drawing of the world).
    using DrawShape = std::function<void(const GameObject&, const WorldView&)>;
    /// How far from its object's position a shape draws, metres.
    using Reach = std::function<float(const Shape&, Vec2 scale)>;

    MinimapPicture() = default;
    ~MinimapPicture();
    MinimapPicture(const MinimapPicture&) = delete;
    MinimapPicture& operator=(const MinimapPicture&) = delete;

    /// Makes the picture for `map` when there is none, or the scene or the shown level has
    /// changed since it was made: the shown shapes of the world in z order on `ground`,
    /// less the objects that come and go in play (see Minimap).
    void update(Painter& painter, const Engine& engine, const Minimap& map, Color ground,
                const DrawShape& draw, const Reach& reach);
    /// Copies the part of the picture that `view` shows into its target rect, `alpha` opaque,
    /// clipped to the rect. Nothing when there is no picture or it lies outside the view.
    void copyInto(Painter& painter, const WorldView& view, std::uint8_t alpha) const;

    bool made() const { return texture_ != nullptr; }

  private:
    SDL_Texture* texture_ = nullptr;
    std::uint64_t sceneGeneration_ = 0;
    const void* level_ = nullptr;  ///< the shown route's object when it was drawn
    Vec2 topLeft_;                 ///< world metres at the picture's top-left corner
    float pixelsPerMetre_ = 1.0f;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace hr::device
