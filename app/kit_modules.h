#pragma once
// The kits' engine modules: physics, sound and the on-screen driving controls.

namespace hr {
class Engine;
}

namespace hr::app {

/// Adds the physics world, the sound system and the driving controls to `engine`.
void installKitModules(Engine& engine);

}  // namespace hr::app
