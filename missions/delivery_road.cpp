/*
 * Runs the scripted scenes of a delivery mission as timed phases. The checkpoint, police and
 * arrival scenes hide the interface and raise the truck's drag, swap objects between waits, and
 * end by restoring the interface and drag 0; a phase that ended early would leave the player held.
 * Load and complete end on a panel instead and leave the truck held.
 */
#include "missions/delivery_road.h"

namespace hr {

void DeliveryRoad::start() {
    openLevel(minimap);
    beginOpening();
    showSmallBanner();
}

void DeliveryRoad::Startbutton() {
    show(UI);
    hide(startbutton);
}

Phase DeliveryRoad::checkpoint() {
    setDrag(10);
    hide(UI);
    enableAnimator(atLevel(StartRoom));
    setTruckCutCamera(true);
    setCamera(mainCamera(), "maincam", false);
    show(cargopanel);
    co_await wait(10.0);
    // No wait stands between the two camera switches, so both happen in the same resumption.
    setTruckCutCamera(false);
    hide(cargopanel);
    setCamera(mainCamera(), "maincam", true);
    show(UI);
    setDrag(0);
    show(checkpointEnd(), "the gate shown after the checkpoint");
}

Phase DeliveryRoad::Load() {
    hide(UI);
    setDrag(10);
    co_await wait(0.0);
    show(loadpanel);
}

Phase DeliveryRoad::Choki() {
    hide(UI);
    setDrag(20);
    enableAnimator(police1parent);
    enableAnimator(police1);
    co_await wait(7.0);
    hide(police1);
    show(police2);
    co_await wait(5.0);
    hide(police2);
    // The truck is free after 12 s of waits (7 + 5); the swap from police3 to police4 at 19 s runs
    // while the player can already drive.
    setDrag(0);
    show(UI);
    show(police3);
    co_await wait(7.0);
    hide(police3);
    show(police4);
}

// The waits add up to 11 s: one black second, three stages of 3 s with one driver object each, and
// another black second before the main camera returns.
Phase DeliveryRoad::DriverReached() {
    hide(UI);
    setDrag(10);
    show(blackimage);
    co_await wait(1.0);
    hide(blackimage);
    setCamera(mainCamera(), "maincam", false);
    show(atLevel(lastcam));
    enableAnimator(atLevel(lastroom));
    show(atLevel(drivercoming));
    co_await wait(3.0);
    hide(atLevel(drivercoming));
    show(reporting);
    show(atLevel(driverstanding));
    co_await wait(3.0);
    hide(atLevel(driverstanding));
    hide(reporting);
    show(atLevel(driverback));
    co_await wait(3.0);
    show(blackimage);
    co_await wait(1.0);
    hide(blackimage);
    hide(atLevel(driverback));
    hide(atLevel(lastcam));
    setCamera(mainCamera(), "maincam", true);
    show(UI);
    setDrag(0);
    show(arrivalEnd(), "the object shown after the arrival");
}

Phase DeliveryRoad::complete() {
    setEngineVolume(0);
    hide(UI);
    setDrag(10);
    co_await wait(1.0);
    co_await wait(0.0);
    show(completepanel);
    // This phase leaves the time scale at 0; openLevel sets it back to 1 when the next mission
    // starts.
    engine().setTimeScale(0.0);
    markLevelCompleted();
    showStopAds();
}

void DeliveryRoad::next() {
    nextLevel();
}

}  // namespace hr
