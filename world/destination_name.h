#pragma once
// DestinationName: what a delivery level's destination is called, on the level's Destination
// object ("barn" where the level delivers to a barn). The objective line and the arrival
// caption say it where their texts hold "{destination}": "Deliver to the {destination}" reads
// "Deliver to the barn" in that level.
//
// Scene fields: name (as it reads after "the": "market hall").

#include <string>
#include <string_view>

#include "platform/engine/behaviour.h"

namespace hr {

class DestinationName : public Behaviour {
  public:
    std::string name;

    /// `text` with every "{destination}" replaced by the name of the first entry of
    /// `destinations` that is shown in the scene and carries a DestinationName, or by
    /// "destination" when none is (a scene that names no destination still reads as a
    /// sentence).
    static std::string fill(std::string_view text, const ObjectTable& destinations);

    std::string validate() const override;
};

}  // namespace hr
