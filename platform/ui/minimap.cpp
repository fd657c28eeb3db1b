#include "platform/ui/minimap.h"

#include "platform/engine/registry.h"

namespace hr {

std::string Minimap::validate() const {
    if (!(metresAcross > 0.0f)) return "a minimap needs metresAcross above 0";
    return {};
}

HR_REGISTER_COMPONENT(Minimap) {
    registry.add<Minimap>("Minimap")
        .field("centre", &Minimap::centre)
        .field("metresAcross", &Minimap::metresAcross)
        .field("followTruck", &Minimap::followTruck)
        .field("followTag", &Minimap::followTag);
}

}  // namespace hr
