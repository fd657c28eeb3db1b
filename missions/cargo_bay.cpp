#include "missions/cargo_bay.h"

#include "garage/garage.h"
#include "missions/truck.h"

namespace hr {

GameObject* CargoBay::truck() {
    return entry(players, Garage::_index, "players");
}

void CargoBay::setDrag(float drag) {
    if (!setTruckDrag(truck(), drag)) warnMissing("the truck's Rigidbody");
}

void CargoBay::onTriggerExit(GameObject& other) {
    if (other.tag() != "Player") return;
    setDrag(20);
    show(cargoPanel(), "loadpanel");
}

// The tables of one cargo kind, in the order the choice shows and hides them.
struct CargoBay::CargoTables {
    const std::vector<GameObject*>& holder;  // per vehicle
    const char* holderName;
    const std::vector<GameObject*>* helpers[3];
    const char* helperNames[3];
    const std::vector<GameObject*>& waiting;
    const char* waitingName;
    const std::vector<GameObject*>* loaded[3];
    const char* loadedNames[3];
    const std::vector<GameObject*>& coins;
    const char* coinsName;
};

void CargoBay::animals() {
    load({parentAnimal,
          "parentAnimal",
          {&Animalchild1, &Animalchild2, &Animalchild3},
          {"Animalchild1", "Animalchild2", "Animalchild3"},
          Animals1,
          "Animals1",
          {&AnimalsPlayer1, &AnimalsPlayer2, &AnimalsPlayer3},
          {"AnimalsPlayer1", "AnimalsPlayer2", "AnimalsPlayer3"},
          animalscoins,
          "animalscoins"});
}

void CargoBay::props() {
    load({parentProp,
          "parentProp",
          {&Propchild1, &Propchild2, &Propchild3},
          {"Propchild1", "Propchild2", "Propchild3"},
          Props1,
          "Props1",
          {&PropsPlayer1, &PropsPlayer2, &PropsPlayer3},
          {"PropsPlayer1", "PropsPlayer2", "PropsPlayer3"},
          propscoins,
          "propscoins"});
}

// Everything happens within the one button operation, so the order inside is not visible.
void CargoBay::load(const CargoTables& t) {
    show(entry(t.holder, Garage::_index, t.holderName), t.holderName);
    for (int i = 0; i < 3; ++i) show(atLevel(*t.helpers[i], t.helperNames[i]), t.helperNames[i]);
    hide(atLevel(t.waiting, t.waitingName), t.waitingName);
    for (int i = 0; i < 3; ++i) show(atLevel(*t.loaded[i], t.loadedNames[i]), t.loadedNames[i]);
    hide(cargoPanel(), "loadpanel");
    if (GameObject* checkpoint = checkpointObject()) checkpoint->setActive(true);
    show(UI, "UI");
    setDrag(0);
    show(atLevel(t.coins, t.coinsName), t.coinsName);
}

}  // namespace hr
