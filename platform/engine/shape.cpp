#include "platform/engine/shape.h"

#include "platform/engine/registry.h"

namespace hr {

HR_REGISTER_COMPONENT(Shape) {
    registry.add<Shape>("Shape")
        .field("kind", &Shape::kind)
        .field("size", &Shape::size)
        .field("radius", &Shape::radius)
        .field("points", &Shape::points)
        .field("width", &Shape::width)
        .field("color", &Shape::color)
        .field("outline", &Shape::outline)
        .field("outlineWidth", &Shape::outlineWidth)
        .field("label", &Shape::label);
}

}  // namespace hr
