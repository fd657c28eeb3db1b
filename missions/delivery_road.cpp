#include "missions/delivery_road.h"

namespace hr {

void DeliveryRoad::start() {
    keepAwake();
    show(atLevel(minimap, "minimap"), "minimap");
    show(atLevel(levels, "levels"), "levels");
    placeTruck();
    beginOpening();
    showSmallBanner();
}

void DeliveryRoad::Startbutton() {
    show(UI, "UI");
    hide(startbutton, "startbutton");
}

Phase DeliveryRoad::checkpoint() {
    setDrag(10);
    hide(UI, "UI");
    enableAnimator(atLevel(StartRoom, "StartRoom"), "StartRoom");
    setTruckCutCamera(true);
    setCamera(mainCamera(), "maincam", false);
    show(cargopanel, "cargopanel");
    co_await wait(10.0);
    setTruckCutCamera(false);
    hide(cargopanel, "cargopanel");
    setCamera(mainCamera(), "maincam", true);
    show(UI, "UI");
    setDrag(0);
    show(checkpointEnd(), "the gate shown after the checkpoint");
}

Phase DeliveryRoad::Load() {
    hide(UI, "UI");
    setDrag(10);
    co_await wait(0.0);
    show(loadpanel, "loadpanel");
}

Phase DeliveryRoad::Choki() {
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

Phase DeliveryRoad::DriverReached() {
    hide(UI, "UI");
    setDrag(10);
    show(blackimage, "blackimage");
    co_await wait(1.0);
    hide(blackimage, "blackimage");
    setCamera(mainCamera(), "maincam", false);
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
    setCamera(mainCamera(), "maincam", true);
    show(UI, "UI");
    setDrag(0);
    show(arrivalEnd(), "the object shown after the arrival");
}

Phase DeliveryRoad::complete() {
    setEngineVolume(0);
    hide(UI, "UI");
    setDrag(10);
    co_await wait(1.0);
    co_await wait(0.0);
    show(completepanel, "completepanel");
    engine().setTimeScale(0.0);
    markLevelCompleted();
    showStopAds();
}

void DeliveryRoad::next() {
    nextLevel();
}

}  // namespace hr
