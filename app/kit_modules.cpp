#include "app/kit_modules.h"

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/driving_controls.h"

namespace hr::app {

void installKitModules(Engine& engine) {
    // The controls turn their wheels before the physics steps read them.
    engine.module<DrivingControls>();
    engine.module<PhysicsWorld>();
    engine.module<AudioSystem>();
}

}  // namespace hr::app
