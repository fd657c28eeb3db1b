#include "platform/device/world_view.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace hr::device {

WorldView activeView(const Engine& engine) {
    WorldView view;
    // Finding the camera reads the scene only; the lookup takes a mutable engine.
    const Camera* camera = activeCamera(const_cast<Engine&>(engine));
    if (camera == nullptr) return view;
    view.centre = camera->centre();
    // A camera's view size is the world height on screen.
    if (camera->viewSize > 0.0f) view.halfHeight = camera->viewSize * 0.5f;
    return view;
}

}  // namespace hr::device
