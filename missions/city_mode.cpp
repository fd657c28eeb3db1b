/*
 * Runs the city mission as three timed phases between the scene start and the finish. Load and
 * checkpoint each raise the truck's drag, play their scene over waits, then set the drag back to 0
 * and show the level object for the next stretch. The complete phase keeps the drag, stops time
 * and saves the result. Tables are read at the current level, except the goods holder, which
 * follows the selected vehicle.
 */
#include "missions/city_mode.h"

#include <optional>
#include <string>

#include "garage/garage.h"
#include "missions/run_record.h"
#include "platform/engine/store.h"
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

// The cut camera goes on before the main one goes off, and the way back runs without a wait
// between the two switches. The drag returns to 0 only after the 10 s.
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
    // The pay, the completed level and the run's new bests are one act, saved as one
    // transaction: a kill keeps all or none. A balance that cannot be read is not written over:
    // the level is still marked, the pay is lost (and logged).
    Store& store = engine().store();
    const std::string levelKey = familyKey(kCityMode.progressPrefix, levelIndex());
    if (const std::optional<int> balance = store.readInt(kTotalCash)) {
        // The difference is passed on rather than a fixed 300, so the reported pay matches what
        // raisedBy really added: a balance of 1200 raised to 1500 gives 300.
        const int raised = raisedBy(*balance, 300);
        saveRun(engine(), {{kTotalCash, raised}, {levelKey, 1}}, raised - *balance);
    } else {
        // No pay is passed here, because nothing was added to a balance.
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
