/*
 * Drives a delivery from the scene start to the complete or fail panel. Each phase hides the
 * controls and raises the truck's drag, plays its scene by showing and hiding objects between
 * waits, and hands control back itself or leaves that to a panel's button. Complete, fail and
 * pause stop time, so resume or the next scene start has to set the time scale back to 1. Level
 * tables are read through atLevel and the truck through the garage's selected vehicle.
 */
#include "missions/delivery_mission.h"

#include "ads/ads.h"
#include "garage/garage.h"
#include "missions/truck.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/store.h"
#include "platform/vehicle/control_selector.h"
#include "platform/vehicle/vehicle_controller.h"

namespace hr {

GameObject* DeliveryMission::truck() {
    return entry(players, Garage::_index, "players");
}

GameObject* DeliveryMission::atLevel(const std::vector<GameObject*>& table, const char* name) {
    return entry(table, level(), name);
}

void DeliveryMission::setDrag(float drag) {
    if (!setTruckDrag(truck(), drag)) warnMissing("the truck's Rigidbody");
}

// Returns quietly without a truck, since truck() has already warned. Complete, fail and pause pass
// 0 here, and resume passes 1.
void DeliveryMission::setEngineVolume(float volume) {
    GameObject* t = truck();
    if (t == nullptr) return;
    if (auto* vehicle = t->getComponent<VehicleController>())
        vehicle->setMaxEngineVolume(volume);
    else
        warnMissing("the truck's VehicleController");
}

void DeliveryMission::enableAnimator(GameObject* object, const char* what) {
    if (object == nullptr) return warnMissing(what);
    if (auto* animator = object->getComponent<Animator>())
        animator->setEnabled(true);
    else
        warnMissing(std::string("the Animator of ") + what);
}

void DeliveryMission::setMainCamera(bool enabled) {
    GameObject* object = mainCameraObject();
    if (object == nullptr) return warnMissing("maincam");
    if (auto* camera = object->getComponent<Camera>())
        camera->setEnabled(enabled);
    else
        warnMissing("the Camera of maincam");
}

// The driver's number is used directly as the child's position, counted from 0: driver 2 takes the
// third child. The order of the children in the scene must therefore match the drivers' numbers.
GameObject* DeliveryMission::driverChild() {
    const int driver = GarageCharacter::_index;
    if (driver < 0 || driver > 3) return nullptr;  // drivers 0 to 3 have a figure; others none
    GameObject* animation = atLevel(DriverAnimations, "DriverAnimations");
    return childAt(animation, driver, "the driver's figure");
}

void DeliveryMission::start() {
    engine().setSleepTimeout(SleepTimeout::Never);
    // Retry and next reload the scene while the time scale is still 0 from the panel, so it has to
    // be set again here.
    engine().setTimeScale(1.0);
    show(atLevel(minimap, "minimap"), "minimap");
    show(atLevel(levels, "levels"), "levels");
    if (GameObject* t = truck()) {
        // The pose is applied before the truck is activated, so that it first appears at the
        // start. Without a pose the truck is still activated, at the place the scene gave it.
        if (GameObject* pose = atLevel(positions, "positions")) {
            t->setPosition(pose->position());
            t->setRotation(pose->rotation());
        }
        t->setActive(true);
    }
    startPhase(opening());
    show(atLevel(DriverAnimations, "DriverAnimations"), "DriverAnimations");
    if (GameObject* driver = driverChild()) driver->setActive(true);
    Ads::Instance().HideAdaptiveBanner();
    Ads::Instance().ShowSmallBanner();
}

// Ends with the controls still hidden; Startbutton() is what shows them.
Phase DeliveryMission::opening() {
    hide(UI, "UI");
    co_await wait(5.5);
    show(startbutton, "startbutton");
    if (GameObject* driver = driverChild()) driver->setActive(false);
}

void DeliveryMission::Startbutton() {
    show(UI, "UI");
    hide(startbutton, "startbutton");
}

Phase DeliveryMission::checkpoint() {
    setDrag(10);
    hide(UI, "UI");
    enableAnimator(atLevel(StartRoom, "StartRoom"), "StartRoom");
    // The truck is looked up once and kept over the wait, so the child hidden afterwards belongs
    // to the same truck as the one shown.
    GameObject* t = truck();
    if (t != nullptr) show(childAt(t, 0, "the truck's first child"), "the truck's first child");
    setMainCamera(false);
    show(cargopanel, "cargopanel");
    co_await wait(10.0);
    if (t != nullptr) hide(childAt(t, 0, "the truck's first child"), "the truck's first child");
    hide(cargopanel, "cargopanel");
    setMainCamera(true);
    show(UI, "UI");
    setDrag(0);
    show(checkpointEndObject(), "the gate shown after the checkpoint");
}

// Ends with the truck still held and the controls hidden. The choice made on the cargo panel gives
// both back, through CargoBay::load.
Phase DeliveryMission::Load() {
    hide(UI, "UI");
    setDrag(10);
    co_await wait(0.0);
    show(loadpanel, "loadpanel");
}

// The truck is held for 12 s (7 + 5). The last 7 s run while the player already drives, so police4
// appears 19 s after the start.
Phase DeliveryMission::Choki() {
    hide(UI, "UI");
    setDrag(20);
    enableAnimator(police1parent, "police1parent");
    enableAnimator(police1, "police1");
    co_await wait(7.0);
    hide(police1, "police1");
    show(police2, "police2");
    co_await wait(5.0);
    hide(police2, "police2");
    setDrag(0);
    show(UI, "UI");
    show(police3, "police3");
    co_await wait(7.0);
    hide(police3, "police3");
    show(police4, "police4");
}

// The scene takes 11 s in all: 1 of blackout, three parts of 3 each, and 1 of blackout. The
// closing blackout comes before the switch from lastcam to the main camera, and the drag is
// released only after that.
Phase DeliveryMission::DriverReached() {
    hide(UI, "UI");
    setDrag(10);
    show(blackimage, "blackimage");
    co_await wait(1.0);
    hide(blackimage, "blackimage");
    setMainCamera(false);
    show(atLevel(lastcam, "lastcam"), "lastcam");
    enableAnimator(atLevel(lastroom, "lastroom"), "lastroom");
    show(atLevel(drivercoming, "drivercoming"), "drivercoming");
    co_await wait(3.0);
    hide(atLevel(drivercoming, "drivercoming"), "drivercoming");
    show(reporting, "reporting");
    show(atLevel(driverstanding, "driverstanding"), "driverstanding");
    co_await wait(3.0);
    hide(atLevel(driverstanding, "driverstanding"), "driverstanding");
    hide(reporting, "reporting");
    show(atLevel(driverback, "driverback"), "driverback");
    co_await wait(3.0);
    show(blackimage, "blackimage");
    co_await wait(1.0);
    hide(blackimage, "blackimage");
    hide(atLevel(driverback, "driverback"), "driverback");
    hide(atLevel(lastcam, "lastcam"), "lastcam");
    setMainCamera(true);
    show(UI, "UI");
    setDrag(0);
    show(arrivalEndObject(), "the object shown after the arrival");
}

// Swaps the small banner for the rectangle one. Resume, next and retry undo this swap; menu only
// hides the rectangle.
void DeliveryMission::showCompletePanelAds() {
    Ads::Instance().HideSmallBanner();
    Ads::Instance().ShowRectangleBanner();
    Ads::Instance().ShowInterstitial();
}

Phase DeliveryMission::complete() {
    setEngineVolume(0);
    hide(UI, "UI");
    setDrag(10);
    co_await wait(1.0);
    co_await wait(0.0);
    show(completepanel, "completepanel");
    engine().setTimeScale(0.0);
    // The level's index is appended to the prefix: with "DayLevel", level 3 writes 1 to
    // "DayLevel3".
    engine().store().setInt(progressPrefix() + std::to_string(level()), 1);
    showCompletePanelAds();
}

// Unlike complete(), this writes no progress key, so a level finished earlier keeps its mark.
Phase DeliveryMission::fail() {
    setDrag(20);
    setEngineVolume(0);
    hide(UI, "UI");
    co_await wait(2.0);
    show(failpanel, "failpanel");
    engine().setTimeScale(0.0);
    showCompletePanelAds();
}

void DeliveryMission::pause() {
    setEngineVolume(0);
    show(pausepanel, "pausepanel");
    hide(UI, "UI");
    engine().setTimeScale(0.0);
    showCompletePanelAds();
}

// Undoes pause() but leaves the drag alone, so a truck that a phase was holding stays held.
void DeliveryMission::resume() {
    setEngineVolume(1);
    hide(pausepanel, "pausepanel");
    show(UI, "UI");
    engine().setTimeScale(1.0);
    Ads::Instance().ShowSmallBanner();
    Ads::Instance().HideRectangleBanner();
}

void DeliveryMission::next() {
    Ads::Instance().ShowSmallBanner();
    Ads::Instance().HideRectangleBanner();
    const int n = level();
    // The size is cast before 1 is taken off, so an empty table gives -1 and leads to the level
    // selection instead of wrapping round. With 5 levels, n = 3 goes on to level 4, and n = 4 is
    // the last.
    if (n >= static_cast<int>(levels.size()) - 1) {
        engine().loadScene(levelSelectionScene());
        return;
    }
    // This writes through the reference to the mode's selected level, and must come before the
    // reload, because start() picks the level's objects by it.
    selectedLevel() = n + 1;
    engine().reloadActiveScene();
}

void DeliveryMission::retry() {
    Ads::Instance().ShowSmallBanner();
    Ads::Instance().HideRectangleBanner();
    engine().reloadActiveScene();
}

void DeliveryMission::menu() {
    Ads::Instance().HideRectangleBanner();
    engine().loadScene("MainMenu");
}

void DeliveryMission::Horn() {
    if (horn == nullptr) return warnMissing("horn");
    horn->play();
}

void DeliveryMission::steering() {
    if (controls == nullptr) return warnMissing("controls");
    controls->setScheme(2);
}

void DeliveryMission::Tilt() {
    if (controls == nullptr) return warnMissing("controls");
    controls->setScheme(1);
}

void DeliveryMission::buttons() {
    if (controls == nullptr) return warnMissing("controls");
    controls->setScheme(0);
}

}  // namespace hr
