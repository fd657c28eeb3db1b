/*
 * Gives the missions their common actions on the truck, panels, cameras, banners and time scale.
 * openLevel sets time running and places the truck; fail and pause silence the engine, hide the
 * interface, stop time and call showStopAds. The ways out of a stop (resume, retry, nextLevel,
 * loadLevelSelection, menu) each hide the rectangle banner again. Truck and level are looked up at
 * each use from the garage selection and the mode row, so a changed selection applies from the
 * next call.
 */
#include "missions/mission_shell.h"

#include "ads/ads.h"
#include "garage/garage.h"
#include "missions/run_record.h"
#include "missions/truck.h"
#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/progress.h"

namespace hr {

GameObject* MissionShell::truck() {
    return entry(players, Garage::_index);
}

void MissionShell::keepAwake() {
    engine().setSleepTimeout(SleepTimeout::Never);
    // The stops leave the time scale at 0, and retry and nextLevel reload the scene without
    // setting it, so the mission does so at its start.
    engine().setTimeScale(1.0);
}

void MissionShell::placeTruck() {
    GameObject* t = truck();
    if (t == nullptr) return;
    // The pose is applied before the truck is activated, so it does not first appear elsewhere.
    // Without a pose the truck is still shown, where it stands.
    if (GameObject* pose = atLevel(positions)) {
        t->setPosition(pose->position());
        t->setRotation(pose->rotation());
    }
    t->setActive(true);
}

void MissionShell::openLevel(const ObjectTable& minimap) {
    keepAwake();
    show(atLevel(minimap));
    show(atLevel(levels));
    placeTruck();
}

void MissionShell::showSmallBanner() {
    Ads::Instance(engine()).HideAdaptiveBanner();
    Ads::Instance(engine()).ShowSmallBanner();
}

void MissionShell::setDrag(float drag) {
    if (!setTruckDrag(truck(), drag)) warnMissing("the truck's Rigidbody");
}

void MissionShell::setEngineVolume(float volume) {
    GameObject* t = truck();
    // No warning here, because truck() has already given one.
    if (t == nullptr) return;
    if (auto* vehicle = t->getComponent<VehicleController>())
        vehicle->setMaxEngineVolume(volume);
    else
        warnMissing("the truck's VehicleController");
}

void MissionShell::enableAnimator(GameObject* object, std::string_view what) {
    if (object == nullptr) return warnMissing(what);
    if (auto* animator = object->getComponent<Animator>())
        animator->setEnabled(true);
    else
        warnMissing("the Animator of " + std::string(what));
}

void MissionShell::setCamera(GameObject* carrier, std::string_view what, bool enabled) {
    if (carrier == nullptr) return warnMissing(what);
    if (auto* camera = carrier->getComponent<Camera>())
        camera->setEnabled(enabled);
    else
        warnMissing("the Camera of " + std::string(what));
}

void MissionShell::setTruckCutCamera(bool shown) {
    GameObject* t = truck();
    if (t == nullptr) return;
    GameObject* child = childAt(t, 0, "the truck's first child");
    if (shown)
        show(child, "the truck's first child");
    else
        hide(child, "the truck's first child");
}

void MissionShell::showStopAds() {
    Ads::Instance(engine()).HideSmallBanner();
    Ads::Instance(engine()).ShowRectangleBanner();
    Ads::Instance(engine()).ShowInterstitial();
}

void MissionShell::markLevelCompleted() {
    // A mode without a progress prefix saves nothing here, neither the completed level nor new
    // bests.
    if (mode_.progressPrefix == nullptr) return;
    // Kept in a named string because the write refers to its key, which must live until saveRun
    // returns.
    const std::string key = familyKey(mode_.progressPrefix, levelIndex());
    saveRun(engine(), {{key, 1}});
}

Phase MissionShell::fail() {
    setDrag(20);
    setEngineVolume(0);
    hide(UI);
    // The slide runs beside this phase. Its waits add up to 0.9 s, well inside the 2 s below, so
    // it has time to finish before the time scale drops to 0.
    startPhase(frameTheFail());
    co_await wait(2.0);
    show(failpanel);
    engine().setTimeScale(0.0);
    showStopAds();
}

Phase MissionShell::frameTheFail() {
    // The fail panel stands on the right of the screen: the camera that follows the truck
    // slides so that the truck stands in the left part, and the moment of the fail stays seen.
    Camera* camera = activeCamera(engine());
    // Without a follow target or a positive view size there is nothing to slide, and the fail goes
    // on without the framing.
    if (camera == nullptr || (camera->follow == nullptr && camera->followTag.empty()) ||
        camera->viewSize <= 0.0f)
        co_return;
    constexpr int kSteps = 30;
    constexpr double kSlideSeconds = 0.9;
    const float metresPerPixel = camera->viewSize / kCanvasHeight;
    const Vec2 from = camera->offset;
    // Moving the camera right moves the truck left on the screen. On a canvas 1280 pixels wide the
    // shift would be 640 - 360 = 280 pixels, or 2.8 m at 0.01 m per pixel.
    const Vec2 to = from + Vec2{(kCanvasWidth * 0.5f - kFailTruckX) * metresPerPixel, 0.0f};
    for (int step = 1; step <= kSteps; ++step) {
        co_await wait(kSlideSeconds / kSteps);
        const float t = static_cast<float>(step) / kSteps;
        // Eases in and out: step 3 (t = 0.1) has covered 2.8% of the way, step 15 half of it, and
        // step 30 all of it. Each step is computed from the starting offset, so rounding errors do
        // not add up.
        camera->offset = from + (to - from) * (t * t * (3.0f - 2.0f * t));
    }
}

void MissionShell::pause() {
    setEngineVolume(0);
    show(pausepanel);
    hide(UI);
    engine().setTimeScale(0.0);
    showStopAds();
}

void MissionShell::resume() {
    setEngineVolume(1);
    hide(pausepanel);
    show(UI);
    engine().setTimeScale(1.0);
    Ads::Instance(engine()).ShowSmallBanner();
    Ads::Instance(engine()).HideRectangleBanner();
}

void MissionShell::nextLevel() {
    Ads::Instance(engine()).ShowSmallBanner();
    Ads::Instance(engine()).HideRectangleBanner();
    const int n = levelIndex();
    // The size is cast before 1 is subtracted, so an empty table gives -1 instead of wrapping
    // round. With five levels, n = 4 leads to the level selection and n = 3 goes on to level 4.
    if (n >= static_cast<int>(levels.size()) - 1) {
        engine().loadScene(mode_.levelScene);
        return;
    }
    // Written before the reload, because the reloaded mission reads its level from the mode row.
    mode_.level() = n + 1;
    engine().reloadActiveScene();
}

void MissionShell::loadLevelSelection() {
    // The pause, fail and complete panels show the rectangle banner; the level screen has no
    // place for it, and it would stand over the next mission's steering buttons.
    Ads::Instance(engine()).HideRectangleBanner();
    engine().loadScene(mode_.levelScene);
}

// The selected level is left as it is, so the reload starts the same one again.
void MissionShell::retry() {
    Ads::Instance(engine()).ShowSmallBanner();
    Ads::Instance(engine()).HideRectangleBanner();
    engine().reloadActiveScene();
}

void MissionShell::menu() {
    Ads::Instance(engine()).HideRectangleBanner();
    engine().loadScene("MainMenu");
}

void MissionShell::Horn() {
    if (horn == nullptr) return warnMissingField(&horn);
    horn->play();
}

void MissionShell::steering() {
    if (controls == nullptr) return warnMissingField(&controls);
    // The scheme numbers are an agreement with ControlSelector: 2 here, 1 in Tilt and 0 in
    // buttons.
    controls->setScheme(2);
}

void MissionShell::Tilt() {
    if (controls == nullptr) return warnMissingField(&controls);
    controls->setScheme(1);
}

void MissionShell::buttons() {
    if (controls == nullptr) return warnMissingField(&controls);
    controls->setScheme(0);
}

}  // namespace hr
