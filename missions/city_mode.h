#pragma once
// The city mission ("CityMode"): no opening, the truck drives as soon as the scene starts.
// The loading zone puts goods on the truck after a 1 s blackout; the check zone plays the
// level's guard for 10 s with the truck held; the goal pays 300 into "TotalCash" and marks
// the level completed. Police posts, the arrival scene and coins do not exist here.

#include <vector>

#include "missions/mission_shell.h"

namespace hr {

class CityMode final : public MissionShell {
  public:
    ObjectRef completepanel;
    ObjectRef maincam;
    ObjectRef blackimage;
    ObjectTable Guard;
    ObjectTable cargopanel;
    ObjectTable StartGateCube;
    ObjectTable minimap;
    ObjectTable Checkpoint;
    ObjectTable parentProp;  ///< per vehicle: each truck's goods holder
    ObjectTable Props1;
    ObjectTable PropsPlayer1;
    ObjectTable PropsPlayer2;
    ObjectTable PropsPlayer3;

    CityMode() : MissionShell(kCityMode) {}

    /// Scene start: the level and the truck at its start pose; `UI` stays as saved.
    void start() override;

    // ---- timed phases
    /// 1 s blackout with the truck held, then the goods on board and `Checkpoint`[n].
    Phase Load();
    /// 10 s guard scene with the truck held, then `StartGateCube`[n].
    Phase checkpoint();
    /// Stop, then the complete panel, 300 cash and the level's key.
    Phase complete();

    // ---- button operations
    void next() { nextLevel(); }
    void level() { loadLevelSelection(); }
};

}  // namespace hr
