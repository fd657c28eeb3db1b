#include "missions/city_mode.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "garage/garage.h"
#include "missions/run_record.h"
#include "platform/engine/store.h"
#include "shell/progress.h"

namespace hr {

void CityMode::start() {
    keepAwake();
    show(atLevel(minimap, "minimap"), "minimap");
    show(atLevel(levels, "levels"), "levels");
    placeTruck();
    showSmallBanner();
}

Phase CityMode::Load() {
    setDrag(20);
    show(blackimage, "blackimage");
    co_await wait(1.0);
    hide(blackimage, "blackimage");
    show(entry(parentProp, Garage::_index, "parentProp"), "parentProp");
    hide(atLevel(Props1, "Props1"), "Props1");
    show(atLevel(PropsPlayer1, "PropsPlayer1"), "PropsPlayer1");
    show(atLevel(PropsPlayer2, "PropsPlayer2"), "PropsPlayer2");
    show(atLevel(PropsPlayer3, "PropsPlayer3"), "PropsPlayer3");
    setDrag(0);
    show(atLevel(Checkpoint, "Checkpoint"), "Checkpoint");
    show(UI, "UI");
}

Phase CityMode::checkpoint() {
    setDrag(20);
    hide(UI, "UI");
    enableAnimator(atLevel(Guard, "Guard"), "Guard");
    setTruckCutCamera(true);
    show(atLevel(cargopanel, "cargopanel"), "cargopanel");
    setCamera(maincam, "maincam", false);
    co_await wait(10.0);
    hide(atLevel(cargopanel, "cargopanel"), "cargopanel");
    setTruckCutCamera(false);
    setCamera(maincam, "maincam", true);
    show(UI, "UI");
    setDrag(0);
    show(atLevel(StartGateCube, "StartGateCube"), "StartGateCube");
}

Phase CityMode::complete() {
    setEngineVolume(0);
    hide(UI, "UI");
    setDrag(10);
    co_await wait(1.0);
    co_await wait(0.0);
    show(completepanel, "completepanel");
    engine().setTimeScale(0.0);
    // The pay and the completed level are one act, saved as one transaction: a kill keeps both
    // or neither. The pay stops at the counter's limit like every raise. A balance that cannot
    // be read is not written over: the level is still marked, the pay is lost (and logged).
    Store& store = engine().store();
    const std::string levelKey = familyKey(kCityMode.progressPrefix, levelIndex());
    // The run's new bests join the same transaction (missions/run_record.h).
    if (const std::optional<int> balance = store.readInt("TotalCash")) {
        const long long cash = static_cast<long long>(*balance) + 300;
        const int raised = static_cast<int>(std::min<long long>(cash, INT_MAX));
        saveRun(engine(), {{"TotalCash", raised}, {levelKey, 1}}, raised - *balance);
    } else {
        saveRun(engine(), {{levelKey, 1}});
    }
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
