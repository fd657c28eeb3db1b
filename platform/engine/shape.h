#pragma once
// What a world object looks like: a filled shape with an outline, drawn in the order of the
// object's z. The engine only holds it; the device layer draws it through the active camera.
//
// The art of the world is made of these, layered by z on an object and its children:
// gradients (`color2`), rounded corners (`corner`), soft shadows under raised things
// (`shadow`), dashed lines (`dash`: lane markings) and textures over a fill (`pattern`:
// grass tufts, sand grains, snow, wet asphalt, water ripples). Sprites are prefabs of such
// objects (scenes/prefabs/art/).

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hr {

class Shape : public Component {
  public:
    /// "rect" (size, centred on the object), "ellipse" (size: its two diameters), "circle"
    /// (radius), "polygon" (points, local metres) or "polyline" (points joined by a band
    /// `width` metres wide: roads, kerbs, markings).
    std::string kind = "rect";
    Vec2 size{1.0f, 1.0f};
    float radius = 0.5f;
    std::vector<Vec2> points;
    float width = 1.0f;
    Color color{200, 200, 200, 255};
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.0f;  ///< metres; 0 draws no outline
    /// A short word drawn on the shape: only for things that carry words on a real road
    /// (a sign's text).
    std::string label;

    /// Metres of rounding at each corner of a rect or polygon (0: sharp).
    float corner = 0.0f;
    /// The second colour of a gradient (alpha 0: a flat fill). `gradient` says how it runs:
    /// "y" from `color` at the local top (+y) to `color2` at the bottom, "x" from the left
    /// (-x) to the right, "radial" from the centre out to the edge.
    Color color2{0, 0, 0, 0};
    std::string gradient = "y";
    /// Metres a soft shadow falls to the south-east of the shape, as from a sun in the
    /// north-west (0: none). Raised things cast one: trucks, buildings, trees.
    float shadow = 0.0f;
    /// A polyline drawn as dashes: metres of line, then metres of gap (empty: solid).
    std::vector<float> dash;
    /// A texture over the fill, in `patternColor`, one mark about every `patternScale`
    /// metres, the same marks in the same places every frame: "dots" (grass tufts, sand,
    /// snow), "stripes" (wet asphalt sheen, fields' furrows along local x), "ripples"
    /// (water), "" none.
    std::string pattern;
    Color patternColor{0, 0, 0, 60};
    float patternScale = 3.0f;
    /// Fine detail (markings, textures, small parts) that an overview such as the minimap
    /// leaves out.
    bool detail = false;

    /// Names an unknown kind, gradient or pattern, or a dash without a positive length.
    std::string validate() const override;
};

}  // namespace hr
