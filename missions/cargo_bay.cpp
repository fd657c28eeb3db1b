#include "missions/cargo_bay.h"

#include "garage/garage.h"
#include "platform/physics/rigidbody.h"

namespace hr {

GameObject* CargoBay::truck() {
    return entry(players, Garage::_index, "players");
}

void CargoBay::setDrag(float drag) {
    GameObject* t = truck();
    if (t == nullptr) return;
    if (auto* body = t->getComponent<Rigidbody>())
        body->setLinearDrag(drag);
    else
        warnMissing("the truck's Rigidbody");
}

void CargoBay::onTriggerExit(GameObject& other) {
    if (other.tag() != "Player") return;
    setDrag(20);
    show(cargoPanel(), "loadpanel");
}

void CargoBay::animals() {
    show(entry(parentAnimal, Garage::_index, "parentAnimal"), "parentAnimal");
    show(atLevel(Animalchild1, "Animalchild1"), "Animalchild1");
    show(atLevel(Animalchild2, "Animalchild2"), "Animalchild2");
    show(atLevel(Animalchild3, "Animalchild3"), "Animalchild3");
    hide(atLevel(Animals1, "Animals1"), "Animals1");
    show(atLevel(AnimalsPlayer1, "AnimalsPlayer1"), "AnimalsPlayer1");
    show(atLevel(AnimalsPlayer2, "AnimalsPlayer2"), "AnimalsPlayer2");
    show(atLevel(AnimalsPlayer3, "AnimalsPlayer3"), "AnimalsPlayer3");
    hide(cargoPanel(), "loadpanel");
    if (GameObject* checkpoint = checkpointObject()) checkpoint->setActive(true);
    show(UI, "UI");
    setDrag(0);
    show(atLevel(animalscoins, "animalscoins"), "animalscoins");
}

void CargoBay::props() {
    show(entry(parentProp, Garage::_index, "parentProp"), "parentProp");
    show(atLevel(Propchild1, "Propchild1"), "Propchild1");
    show(atLevel(Propchild2, "Propchild2"), "Propchild2");
    show(atLevel(Propchild3, "Propchild3"), "Propchild3");
    hide(atLevel(Props1, "Props1"), "Props1");
    show(atLevel(PropsPlayer1, "PropsPlayer1"), "PropsPlayer1");
    show(atLevel(PropsPlayer2, "PropsPlayer2"), "PropsPlayer2");
    show(atLevel(PropsPlayer3, "PropsPlayer3"), "PropsPlayer3");
    setDrag(0);
    hide(cargoPanel(), "loadpanel");
    if (GameObject* checkpoint = checkpointObject()) checkpoint->setActive(true);
    show(UI, "UI");
    show(atLevel(propscoins, "propscoins"), "propscoins");
}

}  // namespace hr
