#pragma once
// The delivery mission: the road from the start pose through the loading bay, the
// checkpoint, the police posts and the destination to the goal. DayMode, SnowMode and
// RainyMod are this one controller; each names its own level selection, progress keys,
// gates and main camera through the hooks below.
//
// The controller keeps no state: how far the player has come shows only in which objects
// are shown, the truck's drag and the time scale. Phases start on the controller (the
// opening) or on the truck's trigger router (every zone), and act on the fields here.

#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/phase.h"
#include "platform/engine/registry.h"
#include "platform/vehicle/control_selector.h"

namespace hr {

class Camera;

class DeliveryMission : public Behaviour {
  public:
    GameObject* failpanel = nullptr;
    GameObject* completepanel = nullptr;
    GameObject* pausepanel = nullptr;
    GameObject* UI = nullptr;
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
    std::vector<GameObject*> levels;
    std::vector<GameObject*> positions;
    std::vector<GameObject*> players;
    std::vector<GameObject*> DriverAnimations;
    std::vector<GameObject*> minimap;
    std::vector<GameObject*> drivercoming;
    std::vector<GameObject*> driverstanding;
    std::vector<GameObject*> driverback;
    ControlSelector* controls = nullptr;
    AudioSource* horn = nullptr;

    void start() override;

    // ---- timed phases: each call returns a new, unstarted run
    /// The opening, 5.5 s. Scene files and scripts know it as "start"; in C++ that name is
    /// the engine's scene-start hook.
    Phase opening();
    Phase checkpoint();
    Phase Load();
    Phase Choki();
    Phase DriverReached();
    Phase complete();
    Phase fail();

    // ---- button operations
    void Startbutton();
    void pause();
    void resume();
    void next();
    void retry();
    void menu();
    void Horn();
    void steering();
    void Tilt();
    void buttons();

    /// The truck of the selected vehicle, or nullptr (with one warning).
    GameObject* truck();

  protected:
    /// The mode's selected level (levelno of its level selection class).
    virtual int& selectedLevel() const = 0;
    /// The progress key family written at completion ("DayLevel").
    virtual const char* progressPrefix() const = 0;
    /// The level selection scene that next loads after the last level.
    virtual const char* levelSelectionScene() const = 0;
    /// The object that carries the main camera at this level.
    virtual GameObject* mainCameraObject() = 0;
    /// Shown at the end of the checkpoint scene (the gate that opens the next stretch).
    virtual GameObject* checkpointEndObject() = 0;
    /// Shown at the end of the arrival scene.
    virtual GameObject* arrivalEndObject() = 0;

    int level() const { return selectedLevel(); }
    /// Entry n of a per-level table, or nullptr with one warning.
    GameObject* atLevel(const std::vector<GameObject*>& table, const char* name);
    void setDrag(float drag);
    void setEngineVolume(float volume);
    void enableAnimator(GameObject* object, const char* what);
    void setMainCamera(bool enabled);
    /// The selected driver's figure in the level's driver animation (drivers 0 to 3), or
    /// nullptr when the selected driver picks none.
    GameObject* driverChild();
    void showCompletePanelAds();
};

/// Registers the fields and operations every delivery mission shares.
template <class T>
void registerDeliveryMission(ClassBuilder<T>& b) {
    b.field("failpanel", &T::failpanel)
        .field("completepanel", &T::completepanel)
        .field("pausepanel", &T::pausepanel)
        .field("UI", &T::UI)
        .field("loadpanel", &T::loadpanel)
        .field("startbutton", &T::startbutton)
        .field("police1", &T::police1)
        .field("police2", &T::police2)
        .field("police3", &T::police3)
        .field("police4", &T::police4)
        .field("police1parent", &T::police1parent)
        .field("blackimage", &T::blackimage)
        .field("reporting", &T::reporting)
        .field("cargopanel", &T::cargopanel)
        .field("lastcam", &T::lastcam, IndexedBy::Level)
        .field("lastroom", &T::lastroom, IndexedBy::Level)
        .field("StartRoom", &T::StartRoom, IndexedBy::Level)
        .field("levels", &T::levels, IndexedBy::Level)
        .field("positions", &T::positions, IndexedBy::Level)
        .field("players", &T::players, IndexedBy::Vehicle)
        .field("DriverAnimations", &T::DriverAnimations, IndexedBy::Level)
        .field("minimap", &T::minimap, IndexedBy::Level)
        .field("drivercoming", &T::drivercoming, IndexedBy::Level)
        .field("driverstanding", &T::driverstanding, IndexedBy::Level)
        .field("driverback", &T::driverback, IndexedBy::Level)
        .field("controls", &T::controls)
        .field("horn", &T::horn)
        .phase("start", &T::opening)
        .phase("checkpoint", &T::checkpoint)
        .phase("Load", &T::Load)
        .phase("Choki", &T::Choki)
        .phase("DriverReached", &T::DriverReached)
        .phase("complete", &T::complete)
        .phase("fail", &T::fail)
        .op("Startbutton", &T::Startbutton)
        .op("pause", &T::pause)
        .op("resume", &T::resume)
        .op("next", &T::next)
        .op("retry", &T::retry)
        .op("menu", &T::menu)
        .op("Horn", &T::Horn)
        .op("steering", &T::steering)
        .op("Tilt", &T::Tilt)
        .op("buttons", &T::buttons);
}

}  // namespace hr
