#pragma once
// DriverFigure: a person in a cut-scene drawn as the selected driver. Its object holds one
// figure per driver of the driver garage as children, in the garage's order (art/driver0-3),
// saved hidden; when the scene is built it shows the child of the selected driver
// (GarageCharacter::_index) and hides the others, so whoever shows the object shows that
// driver. A driver without a figure of their own shows none, as in the opening's walk.
// The object itself (where it stands, its walk, when it is shown) stays its scene's affair.

#include <string>

#include "platform/engine/behaviour.h"

namespace hr {

class DriverFigure : public Behaviour {
  public:
    /// The child shown for the selected driver, or nullptr when that driver has none.
    GameObject* shownFigure() const;

    void awake() override;
    std::string validate() const override;
};

}  // namespace hr
