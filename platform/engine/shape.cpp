/*
 * Checks a shape's settings and ties its members to the names they are registered under. The check
 * goes from kind to points and stops at the first fault, which it returns as text; an empty string
 * means it found none.
 */
#include "platform/engine/shape.h"

#include <initializer_list>

#include "platform/engine/registry.h"

namespace hr {

namespace {
// Compares characters, not pointers, and case counts: "Rect" does not match "rect".
bool oneOf(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (value == n) return true;
    return false;
}
}  // namespace

std::string Shape::validate() const {
    if (!oneOf(kind, {"rect", "ellipse", "circle", "polygon", "polyline"}))
        return "kind \"" + kind + "\" is none of rect, ellipse, circle, polygon, polyline";
    if (!oneOf(gradient, {"x", "y", "radial"}))
        return "gradient \"" + gradient + "\" is none of x, y, radial";
    // An empty pattern passes, while an empty kind or gradient is a fault.
    if (!oneOf(pattern, {"", "dots", "stripes", "ripples"}))
        return "pattern \"" + pattern + "\" is none of dots, stripes, ripples";
    // Without a pattern the scale is not looked at, so 0 passes.
    if (!pattern.empty() && patternScale <= 0.0f) return "patternScale must be above 0";
    // The length is tested first, so dash[0] and dash[1] are read only when both exist: {2, 0}
    // passes, {0, 1} and {3} do not.
    if (!dash.empty() && (dash.size() != 2 || dash[0] <= 0.0f || dash[1] < 0.0f))
        return "dash takes [line, gap] metres, the line above 0";
    // Other kinds pass with no points.
    if ((kind == "polygon" && points.size() < 3) || (kind == "polyline" && points.size() < 2))
        return "a " + kind + " needs at least " + (kind == "polygon" ? "3" : "2") + " points";
    return {};
}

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
        .field("label", &Shape::label)
        .field("corner", &Shape::corner)
        .field("color2", &Shape::color2)
        .field("gradient", &Shape::gradient)
        .field("shadow", &Shape::shadow)
        .field("dash", &Shape::dash)
        .field("pattern", &Shape::pattern)
        .field("patternColor", &Shape::patternColor)
        .field("patternScale", &Shape::patternScale)
        .field("detail", &Shape::detail);
}

}  // namespace hr
