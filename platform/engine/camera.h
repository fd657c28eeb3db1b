#pragma once
// A view of the world: the renderer draws through the active camera, the deepest enabled
// camera on a shown object (the later one in scene order wins a tie).
//
// Scene fields: enabled, viewSize (metres of world height on screen), depth, follow (an
// object path; the camera keeps that object's position plus offset), followTag (when no
// follow object is set: follow the first shown object with this tag, e.g. the truck of the
// selected vehicle), offset ([x, y]).

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Engine;
class GameObject;

class Camera : public Component {
  public:
    bool enabled_ = true;
    float viewSize = 20.0f;
    float depth = 0.0f;
    GameObject* follow = nullptr;
    std::string followTag;
    Vec2 offset;

    bool enabled() const { return enabled_; }
    /// Traced as "camera".
    void setEnabled(bool enabled);
    /// Where the camera looks, world metres.
    Vec2 centre() const;

    ~Camera() override;
    void awake() override;
    void update() override;
    void onDestroy() override;
    std::string validate() const override;

  private:
    bool listed_ = false;  ///< in the engine's list of cameras
};

/// The camera the renderer uses now, or nullptr when no enabled camera is shown.
Camera* activeCamera(Engine& engine);

}  // namespace hr
