#pragma once
// A view of the world: the renderer draws through the active camera, the deepest enabled
// camera on a shown object (the later one in scene order wins a tie).
//
// Scene fields: enabled, viewSize (metres of world height on screen), depth, follow (an
// object path; the camera keeps that object's position plus offset), followTag (when no
// follow object is set: follow the first shown object with this tag, e.g. the truck of the
// selected vehicle), offset ([x, y]), lead (seconds: a following camera looks ahead of its
// object by where the object will be that long from now at its present speed; 0 looks at
// the object itself), maxLead (metres: the look-ahead never goes further), leadEase
// (seconds: the look-ahead moves a share of the way to where it should be, so that a start,
// a stop or a turn swings the view over about that long instead of at once), roads (objects
// with a level's Route: while one is shown, the look-ahead leans halfway from the way the
// object goes towards the road roadAhead metres further on, so that the next turn of the way
// to take comes into view before the truck reaches it), roadAhead (metres).

#include <deque>
#include <string>
#include <vector>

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
    float lead = 0.0f;
    float maxLead = 0.0f;
    float leadEase = 0.6f;
    std::vector<GameObject*> roads;
    float roadAhead = 35.0f;

    bool enabled() const { return enabled_; }
    /// Traced as "camera".
    void setEnabled(bool enabled);
    /// Where the camera looks, world metres.
    Vec2 centre() const;
    /// How far ahead of the followed object the camera looks now, world metres.
    Vec2 leadNow() const { return lead_; }

    ~Camera() override;
    void awake() override;
    void update() override;
    void onDestroy() override;
    std::string validate() const override;

  private:
    /// The followed object's speed over the last few frames (none until there are two).
    Vec2 recentVelocity() const;
    void forgetMotion();
    /// The way `at` should look along the first shown road, or none (zero).
    Vec2 roadWay(Vec2 at);

    bool listed_ = false;  ///< in the engine's list of cameras
    struct Sample {
        double time;
        Vec2 position;
    };
    std::deque<Sample> samples_;  ///< where the followed object was, over the last moments
    const GameObject* sampled_ = nullptr;
    Vec2 lead_;
    const GameObject* road_ = nullptr;  ///< the road the progress is on
    float roadProgress_ = 0.0f;
};

/// The camera the renderer uses now, or nullptr when no enabled camera is shown.
Camera* activeCamera(Engine& engine);

}  // namespace hr
