#pragma once
// The loading bay: when the truck leaves the bay's volume, the bay holds it (drag 20) and
// shows the cargo panel; the panel's two choices load animals or goods, show that cargo's
// coins (and, in day and snow levels, the level's checkpoint2 object) and give the controls
// back. The bay works beside the mission controller: nothing calls it but its buttons and
// the truck leaving its volume. Load (day), SnowLoad and RainyLoad are this one bay; each
// names its cargo panel and checkpoint object, and lists its fields in its registration.

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/registry.h"
#include "shell/modes.h"

namespace hr {

class CargoBay : public Behaviour {
  public:
    ObjectRef UI;
    ObjectTable parentProp;    ///< per vehicle: each truck's goods holder
    ObjectTable parentAnimal;  ///< per vehicle: each truck's animal holder
    ObjectTable Animals1;
    ObjectTable AnimalsPlayer1;
    ObjectTable AnimalsPlayer2;
    ObjectTable AnimalsPlayer3;
    ObjectTable players;  ///< per vehicle: the trucks
    ObjectTable animalscoins;
    ObjectTable Props1;
    ObjectTable PropsPlayer1;
    ObjectTable PropsPlayer2;
    ObjectTable PropsPlayer3;
    ObjectTable propscoins;
    ObjectTable Animalchild1;
    ObjectTable Animalchild2;
    ObjectTable Animalchild3;
    ObjectTable Propchild1;
    ObjectTable Propchild2;
    ObjectTable Propchild3;

    /// The truck leaving the bay is held and offered the cargo choice.
    void onTriggerExit(GameObject& other) override;
    void animals();
    void props();

  protected:
    explicit CargoBay(const ModeRow& mode) : mode_(mode) {}

    /// The cargo panel at this level.
    virtual GameObject* cargoPanel() = 0;
    /// The level object shown by either choice; nullptr where the mode has none.
    virtual GameObject* checkpointObject() = 0;

    NamedObject atLevel(const ObjectTable& table) { return entry(table, mode_.level()); }
    GameObject* truck();
    void setDrag(float drag);

  private:
    const ModeRow& mode_;
    struct CargoTables;
    /// Loads one cargo kind: shows its holder, helpers, loaded cargo and coins, hides the
    /// waiting cargo and the panel, and gives the controls back.
    void load(const CargoTables& tables);
};

/// Registers the operations every bay shares.
template <class T>
void registerCargoBayOperations(ClassBuilder<T>& b) {
    b.op("animals", &T::animals).op("props", &T::props);
}

/// Registers the fields of a bay from `Animals1` on (up to `players`, then after
/// `checkpoint2` where the bay has one): the part that every bay lists alike.
template <class T>
void registerCargoFromAnimals(ClassBuilder<T>& b) {
    b.field("Animals1", &T::Animals1, IndexedBy::Level)
        .field("AnimalsPlayer1", &T::AnimalsPlayer1, IndexedBy::Level)
        .field("AnimalsPlayer2", &T::AnimalsPlayer2, IndexedBy::Level)
        .field("AnimalsPlayer3", &T::AnimalsPlayer3, IndexedBy::Level)
        .field("players", &T::players, IndexedBy::Vehicle);
}

/// The fields after `players` (and `checkpoint2`) that every bay lists alike.
template <class T>
void registerCargoFromCoins(ClassBuilder<T>& b) {
    b.field("animalscoins", &T::animalscoins, IndexedBy::Level)
        .field("Props1", &T::Props1, IndexedBy::Level)
        .field("PropsPlayer1", &T::PropsPlayer1, IndexedBy::Level)
        .field("PropsPlayer2", &T::PropsPlayer2, IndexedBy::Level)
        .field("PropsPlayer3", &T::PropsPlayer3, IndexedBy::Level)
        .field("propscoins", &T::propscoins, IndexedBy::Level)
        .field("Animalchild1", &T::Animalchild1, IndexedBy::Level)
        .field("Animalchild2", &T::Animalchild2, IndexedBy::Level)
        .field("Animalchild3", &T::Animalchild3, IndexedBy::Level)
        .field("Propchild1", &T::Propchild1, IndexedBy::Level)
        .field("Propchild2", &T::Propchild2, IndexedBy::Level)
        .field("Propchild3", &T::Propchild3, IndexedBy::Level);
    registerCargoBayOperations(b);
}

}  // namespace hr
