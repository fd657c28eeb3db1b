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
    ObjectRef completepanel;
    ObjectRef loadpanel;
    ObjectRef startbutton;
    ObjectRef police1;
    ObjectRef police2;
    ObjectRef police3;
    ObjectRef police4;
    ObjectRef police1parent;
    ObjectRef blackimage;
    ObjectRef reporting;
    ObjectRef cargopanel;
    ObjectTable lastcam;
    ObjectTable lastroom;
    ObjectTable StartRoom;
    ObjectTable minimap;
    ObjectTable drivercoming;
    ObjectTable driverstanding;
    ObjectTable driverback;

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

/// Registers the fields that open every delivery mission's list: failpanel, completepanel,
/// pausepanel, UI, loadpanel, startbutton.
template <class T>
void registerRoadPanels(ClassBuilder<T>& b) {
    b.field("failpanel", &T::failpanel)
        .field("completepanel", &T::completepanel)
        .field("pausepanel", &T::pausepanel)
        .field("UI", &T::UI)
        .field("loadpanel", &T::loadpanel)
        .field("startbutton", &T::startbutton);
}

/// Registers the objects of the police posts and the cut scenes: police1 to police4,
/// police1parent, blackimage, reporting, cargopanel, lastcam, lastroom, StartRoom.
template <class T>
void registerRoadScenes(ClassBuilder<T>& b) {
    b.field("police1", &T::police1)
        .field("police2", &T::police2)
        .field("police3", &T::police3)
        .field("police4", &T::police4)
        .field("police1parent", &T::police1parent)
        .field("blackimage", &T::blackimage)
        .field("reporting", &T::reporting)
        .field("cargopanel", &T::cargopanel)
        .field("lastcam", &T::lastcam, IndexedBy::Level)
        .field("lastroom", &T::lastroom, IndexedBy::Level)
        .field("StartRoom", &T::StartRoom, IndexedBy::Level);
}

/// Registers the fields that close every delivery mission's list: DriverAnimations, minimap,
/// drivercoming, driverstanding, driverback, controls, horn.
template <class T>
void registerRoadTail(ClassBuilder<T>& b) {
    b.field("DriverAnimations", &T::DriverAnimations, IndexedBy::Level)
        .field("minimap", &T::minimap, IndexedBy::Level)
        .field("drivercoming", &T::drivercoming, IndexedBy::Level)
        .field("driverstanding", &T::driverstanding, IndexedBy::Level)
        .field("driverback", &T::driverback, IndexedBy::Level);
    registerControlsAndHorn(b);
}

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
