#include "missions/city_mode.h"

#include "garage/garage.h"
#include "shell/progress.h"

namespace hr {

void CityMode::start() {
    openLevel(minimap);
    showSmallBanner();
}

Phase CityMode::Load() {
    setDrag(20);
    show(blackimage);
    co_await wait(1.0);
    hide(blackimage);
    show(entry(parentProp, Garage::_index));
    hide(atLevel(Props1));
    show(atLevel(PropsPlayer1));
    show(atLevel(PropsPlayer2));
    show(atLevel(PropsPlayer3));
    setDrag(0);
    show(atLevel(Checkpoint));
    show(UI);
}

Phase CityMode::checkpoint() {
    setDrag(20);
    hide(UI);
    enableAnimator(atLevel(Guard));
    setTruckCutCamera(true);
    show(atLevel(cargopanel));
    setCamera(maincam, false);
    co_await wait(10.0);
    hide(atLevel(cargopanel));
    setTruckCutCamera(false);
    setCamera(maincam, true);
    show(UI);
    setDrag(0);
    show(atLevel(StartGateCube));
}

Phase CityMode::complete() {
    setEngineVolume(0);
    hide(UI);
    setDrag(10);
    co_await wait(1.0);
    co_await wait(0.0);
    show(completepanel);
    engine().setTimeScale(0.0);
    // The pay and the completed level are one act, saved as one transaction.
    payAndMark(engine().store(), kTotalCash, 300, familyKey(kCityMode.progressPrefix, levelIndex()));
    showStopAds();
}

HR_REGISTER_COMPONENT(CityMode) {
    using T = CityMode;
    auto b = registry.add<T>(kCityMode.missionClass);
    b.field("failpanel", &T::failpanel)
        .field("completepanel", &T::completepanel)
        .field("pausepanel", &T::pausepanel)
        .field("UI", &T::UI)
        .field("maincam", &T::maincam)
        .field("blackimage", &T::blackimage)
        .field("Guard", &T::Guard, IndexedBy::Level)
        .field("cargopanel", &T::cargopanel, IndexedBy::Level);
    registerLevelTables(b);
    b.field("StartGateCube", &T::StartGateCube, IndexedBy::Level)
        .field("minimap", &T::minimap, IndexedBy::Level)
        .field("Checkpoint", &T::Checkpoint, IndexedBy::Level)
        .field("parentProp", &T::parentProp, IndexedBy::Vehicle)
        .field("Props1", &T::Props1, IndexedBy::Level)
        .field("PropsPlayer1", &T::PropsPlayer1, IndexedBy::Level)
        .field("PropsPlayer2", &T::PropsPlayer2, IndexedBy::Level)
        .field("PropsPlayer3", &T::PropsPlayer3, IndexedBy::Level);
    registerControlsAndHorn(b);
    b.phase("Load", &T::Load)
        .phase("checkpoint", &T::checkpoint)
        .phase("complete", &T::complete)
        .op("next", &T::next)
        .op("level", &T::level);
    registerShellOperations(b);
}

}  // namespace hr
