/*
 * Decides which objects the map's picture leaves out, and checks and registers the map's scene
 * fields.
 */
#include "platform/ui/minimap.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace hr {

bool Minimap::changesDuringPlay(const GameObject& object) const {
    // The walk starts at the object itself, so the followed one and all under it match. Without
    // the test for an empty followTag, objects with an empty tag would match too.
    if (!followTag.empty())
        for (const GameObject* o = &object; o != nullptr; o = o->parent())
            if (o->tag() == followTag) return true;
    const std::string& tag = object.tag();
    return !tag.empty() && tag != "Untagged" &&
           std::find(lastingTags.begin(), lastingTags.end(), tag) == lastingTags.end();
}

std::string Minimap::validate() const {
    if (!(metresAcross > 0.0f)) return "a minimap needs metresAcross above 0";
    return {};
}

HR_REGISTER_COMPONENT(Minimap) {
    registry.add<Minimap>("Minimap")
        .field("centre", &Minimap::centre)
        .field("metresAcross", &Minimap::metresAcross)
        .field("followTruck", &Minimap::followTruck)
        .field("followTag", &Minimap::followTag)
        .field("lastingTags", &Minimap::lastingTags);
}

}  // namespace hr
