/*
 * Puts a destination's name into texts, looked up among the scene's objects at the first mark and
 * reused for the later ones in the same text.
 */
#include "world/destination_name.h"

#include "platform/engine/registry.h"

namespace hr {

namespace {
constexpr std::string_view kMark = "{destination}";
}

std::string DestinationName::fill(std::string_view text, const ObjectTable& destinations) {
    std::string out;
    std::size_t from = 0;
    // A view into the component's own string or a literal; it is read only within this call, so
    // nothing is copied until the append.
    std::string_view name;
    // Keeps the search to one pass at most, and to none for a text without a mark.
    bool looked = false;
    for (std::size_t at = text.find(kMark); at != std::string_view::npos; at = text.find(kMark, from)) {
        if (!looked) {
            looked = true;
            name = "destination";
            for (GameObject* o : destinations) {
                const DestinationName* named =
                    o != nullptr && o->activeInScene() ? o->getComponent<DestinationName>() : nullptr;
                if (named != nullptr && !named->name.empty()) {
                    name = named->name;
                    break;
                }
            }
        }
        out.append(text.substr(from, at - from)).append(name);
        // Going on behind the mark means an inserted name is never searched itself. In "Deliver to
        // the {destination}" the mark starts at 15 and is 13 long, so the tail starts at 28, the
        // text's end, and is empty.
        from = at + kMark.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string DestinationName::validate() const {
    return name.empty() ? "a DestinationName needs the destination's name (\"barn\")" : std::string();
}

HR_REGISTER_COMPONENT(DestinationName) {
    registry.add<DestinationName>("DestinationName").field("name", &DestinationName::name);
}

}  // namespace hr
