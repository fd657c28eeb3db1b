#include "missions/cargo_bay.h"

#include "garage/garage.h"
#include "missions/truck.h"

namespace hr {

GameObject* CargoBay::truck() {
    return entry(players, Garage::_index);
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
    const ObjectTable& holder;  // per vehicle
    const ObjectTable* helpers[3];
    const ObjectTable& waiting;
    const ObjectTable* loaded[3];
    const ObjectTable& coins;
};

void CargoBay::animals() {
    load({parentAnimal,
          {&Animalchild1, &Animalchild2, &Animalchild3},
          Animals1,
          {&AnimalsPlayer1, &AnimalsPlayer2, &AnimalsPlayer3},
          animalscoins});
}

void CargoBay::props() {
    load({parentProp,
          {&Propchild1, &Propchild2, &Propchild3},
          Props1,
          {&PropsPlayer1, &PropsPlayer2, &PropsPlayer3},
          propscoins});
}

// Everything happens within the one button operation, so the order inside is not visible.
void CargoBay::load(const CargoTables& t) {
    show(entry(t.holder, Garage::_index));
    for (const ObjectTable* helper : t.helpers) show(atLevel(*helper));
    hide(atLevel(t.waiting));
    for (const ObjectTable* cargo : t.loaded) show(atLevel(*cargo));
    hide(cargoPanel(), "loadpanel");
    if (GameObject* checkpoint = checkpointObject()) checkpoint->setActive(true);
    show(UI);
    setDrag(0);
    show(atLevel(t.coins));
}

}  // namespace hr
