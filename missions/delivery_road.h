#pragma once
// The delivery road of the day, snow and rain missions, on top of the opening: the loading
// zone, the checkpoint scene, the police posts, the arrival scene at the destination and the
// goal. The modes differ only in their row (selected level, progress keys, level selection),
// the objects shown at the end of the checkpoint and arrival scenes, and where the main
// camera is; each mission class names those through the hooks below.

#include <vector>

#include "missions/opening_mission.h"

namespace hr {

class DeliveryRoad : public OpeningMission {
  public:
    GameObject* completepanel = nullptr;
    GameObject* loadpanel = nullptr;
    GameObject* startbutton = nullptr;
    GameObject* police1 = nullptr;
    GameObject* police2 = nullptr;
    GameObject* police3 = nullptr;
    GameObject* police4 = nullptr;
    GameObject* police1parent = nullptr;
    GameObject* blackimage = nullptr;
    GameObject* reporting = nullptr;
    GameObject* cargopanel = nullptr;
    std::vector<GameObject*> lastcam;
    std::vector<GameObject*> lastroom;
    std::vector<GameObject*> StartRoom;
    std::vector<GameObject*> minimap;
    std::vector<GameObject*> drivercoming;
    std::vector<GameObject*> driverstanding;
    std::vector<GameObject*> driverback;

    /// Scene start: the level, the truck at its start pose, the opening, the driver, the banner.
    void start() override;

    // ---- timed phases: each call returns a new, unstarted run
    Phase checkpoint();
    Phase Load();
    Phase Choki();
    Phase DriverReached();
    Phase complete();

    // ---- button operations
    void Startbutton();
    void next();

  protected:
    using OpeningMission::OpeningMission;

    GameObject* startButton() override { return startbutton; }
    /// The object carrying the main camera at this level.
    virtual GameObject* mainCamera() = 0;
    /// Shown at the end of the checkpoint scene (the gate to the next stretch).
    virtual GameObject* checkpointEnd() = 0;
    /// Shown at the end of the arrival scene.
    virtual GameObject* arrivalEnd() = 0;
};

/// Registers the operations of the delivery road (with those of the opening and the shell).
template <class T>
void registerDeliveryRoadOperations(ClassBuilder<T>& b) {
    registerOpeningOperations(b);
    b.op("Startbutton", &T::Startbutton)
        .phase("checkpoint", &T::checkpoint)
        .phase("Load", &T::Load)
        .phase("Choki", &T::Choki)
        .phase("DriverReached", &T::DriverReached)
        .phase("complete", &T::complete)
        .op("next", &T::next);
}

}  // namespace hr
