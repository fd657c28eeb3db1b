/*
 * Ties a scene file's field to a button operation: `validate` checks the registered "scene" value,
 * and `open` passes it to the engine.
 */
#include "shell/scene_link.h"

#include "platform/engine/registry.h"

namespace hr {

void SceneLink::open() {
    engine().loadScene(scene);
}

std::string SceneLink::validate() const {
    return scene.empty() ? "a SceneLink needs the name of the scene it opens" : std::string();
}

HR_REGISTER_COMPONENT(SceneLink) {
    registry.add<SceneLink>("SceneLink")
        .field("scene", &SceneLink::scene)
        .op(SceneLink::kOpenOp, &SceneLink::open);
}

}  // namespace hr
