/*
 * Draws small vector icons by name. drawIcon looks the name up in a table of functions, fits a Pen
 * to the rect and passes it to the function found, which fills and strokes shapes through the
 * painter. Shapes are placed in tenths of the icon's square, measured from its centre with y
 * growing downwards, so the same numbers serve at different sizes. Later shapes paint over earlier
 * ones, so their order within a drawing matters.
 */
#include "platform/device/icons.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace hr::device {

namespace {

std::vector<Vec2> star(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and steps by half a point, even steps on the outer radius and odd
        // ones on the inner: with 5 points, 10 corners 36 degrees apart, the first at -90 and the
        // next at -54.
        const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

/// What an icon's drawing is given: the painter, the centre and a tenth of the icon's
/// square, its colour and a darker shade of it, and the helpers that place its parts.
struct Pen {
    Painter& painter;
    Vec2 c;
    float u;  ///< one tenth of the square
    // In degrees; pointer is the one drawing that reads it.
    float turn;
    // Horizontal factor that at, box and disc apply: 1 is full width, 0.5 half, and a negative
    // value mirrors.
    float across;
    Color color;
    Color shade;

    Vec2 at(float x, float y) const { return Vec2{c.x + x * u * across, c.y + y * u}; }
    Rect box(float x, float y, float w, float h) const {
        // A negative `across` swaps the two edges, so the smaller becomes the left one and the
        // width stays positive. With c.x = 100, u = 10 and across = -0.5, x = 1 and w = 2 give
        // edges 95 and 85, hence a left of 85 and a width of 10.
        const float x0 = c.x + x * u * across, x1 = c.x + (x + w) * u * across;
        return Rect{std::min(x0, x1), c.y + y * u, std::abs(x1 - x0), h * u};
    }
    void disc(Vec2 centre, float radius, Color col) const {
        // An unsqueezed disc can be a real circle; otherwise it becomes a 24-point ellipse
        // narrowed by the size of `across`, whose sign makes no difference to a symmetric shape.
        if (across == 1.0f) return painter.fillCircle(centre, radius, col);
        std::vector<Vec2> pts = Painter::ellipseOutline(radius * std::abs(across), radius, 24);
        for (Vec2& p : pts) p += centre;
        painter.fillPolygon(pts, col);
    }
    void rounded(const Rect& r, float radius, Color col) const {
        // Squeezing narrows the rect but not the radius asked for, so the radius is held to half
        // of each side. The driver's body, 8u wide with a radius of 2u, is 2u wide at across =
        // 0.25 and gets a radius of 1u.
        painter.fillRoundedRect(r, std::min({radius, r.w * 0.5f, r.h * 0.5f}), col);
    }
};

void pointer(const Pen& p) {
    // An arrow head pointing `turn` degrees counter-clockwise from the screen's right.
    auto turned = [&](float x, float y) {
        const Vec2 r = Vec2{x, y}.rotated(p.turn);
        // The turn is counter-clockwise with y upwards while the screen's y grows downwards, hence
        // the minus: at 90 degrees the tip lands above the centre.
        return Vec2{p.c.x + r.x * p.u, p.c.y - r.y * p.u};
    };
    // A larger translucent black head goes down first and shows as a dark rim around the coloured
    // one.
    p.painter.fillPolygon({turned(5.6f, 0), turned(-4.2f, 5.0f), turned(-1.8f, 0), turned(-4.2f, -5.0f)},
                          {0, 0, 0, 110});
    p.painter.fillPolygon({turned(4.6f, 0), turned(-3.4f, 4.0f), turned(-1.2f, 0), turned(-3.4f, -4.0f)},
                          p.color);
}

void tick(const Pen& p) {
    p.painter.fillCircle(p.c, 4.9f * p.u, p.color);
    p.painter.strokePolyline({p.at(-2.4f, 0.2f), p.at(-0.6f, 2.0f), p.at(2.6f, -1.8f)}, 1.2f * p.u,
                             {255, 255, 255, 255});
}

void lock(const Pen& p) {
    p.painter.strokeCircle(p.at(0, -1.5f), 2.6f * p.u, 1.0f * p.u, p.color);
    // The body's top edge runs through the ring's centre at y = -1.5, so drawing it second hides
    // the lower half and leaves an arch above.
    p.painter.fillRoundedRect(p.box(-3.6f, -1.5f, 7.2f, 6.0f), 0.8f * p.u, p.color);
    p.painter.fillCircle(p.at(0, 1.0f), 0.8f * p.u, p.shade);
    p.painter.fillRect(p.box(-0.35f, 1.2f, 0.7f, 1.8f), p.shade);
}

void coin(const Pen& p) {
    p.painter.fillCircle(p.c, 4.8f * p.u, p.color);
    p.painter.strokeCircle(p.c, 3.8f * p.u, 0.6f * p.u, p.shade);
    p.painter.fillPolygon(star(p.c, 2.4f * p.u, 1.0f * p.u, 5), p.shade);
}

void truck(const Pen& p) {
    p.rounded(p.box(-5.0f, -3.0f, 6.0f, 4.6f), 0.4f * p.u, p.color);
    p.painter.fillPolygon(
        {p.at(1.4f, -1.6f), p.at(3.4f, -1.6f), p.at(5.0f, 0.0f), p.at(5.0f, 1.6f), p.at(1.4f, 1.6f)},
        p.color);
    p.painter.fillPolygon({p.at(2.0f, -1.0f), p.at(3.1f, -1.0f), p.at(4.1f, 0.0f), p.at(2.0f, 0.0f)},
                          p.shade);
    // The wheels come after the body so that they overlap its lower edge, and the shaded hubs
    // after the wheels. They use disc, as the body uses rounded, to narrow with `across`.
    p.disc(p.at(-3.0f, 2.2f), 1.3f * p.u, p.color);
    p.disc(p.at(3.0f, 2.2f), 1.3f * p.u, p.color);
    p.disc(p.at(-3.0f, 2.2f), 0.5f * p.u, p.shade);
    p.disc(p.at(3.0f, 2.2f), 0.5f * p.u, p.shade);
}

void driver(const Pen& p) {
    p.disc(p.at(0, -2.4f), 2.2f * p.u, p.color);
    p.rounded(p.box(-4.0f, 0.6f, 8.0f, 4.4f), 2.0f * p.u, p.color);
}

void police(const Pen& p) {
    p.painter.fillPolygon({p.at(0, -4.8f), p.at(4.0f, -3.2f), p.at(3.4f, 1.6f), p.at(0, 4.8f),
                           p.at(-3.4f, 1.6f), p.at(-4.0f, -3.2f)},
                          p.color);
    p.painter.fillPolygon(star(p.at(0, -0.2f), 2.4f * p.u, 1.0f * p.u, 5), p.shade);
}

void arrow(const Pen& p, float d) {
    // The sign of d picks the side of the tip: -1 puts it at x = -4.5, 1 at x = 4.5.
    p.painter.fillPolygon({p.at(4.5f * d, 0), p.at(0.5f * d, -4.2f), p.at(0.5f * d, 4.2f)}, p.color);
    const Rect shaft = d < 0 ? p.box(0.4f, -1.6f, 4.0f, 3.2f) : p.box(-4.4f, -1.6f, 4.0f, 3.2f);
    p.painter.fillRect(shaft, p.color);
}

void pause(const Pen& p) {
    p.painter.fillRoundedRect(p.box(-3.4f, -4.2f, 2.4f, 8.4f), 0.5f * p.u, p.color);
    p.painter.fillRoundedRect(p.box(1.0f, -4.2f, 2.4f, 8.4f), 0.5f * p.u, p.color);
}

void horn(const Pen& p) {
    p.painter.fillPolygon({p.at(-4.6f, -1.2f), p.at(-1.6f, -1.2f), p.at(3.8f, -4.2f), p.at(3.8f, 4.2f),
                           p.at(-1.6f, 1.2f), p.at(-4.6f, 1.2f)},
                          p.color);
}

void wheel(const Pen& p) {
    p.painter.strokeCircle(p.c, 4.8f * p.u, 1.2f * p.u, p.color);
    p.painter.fillCircle(p.c, 1.3f * p.u, p.color);
    for (float a : {90.0f, 210.0f, 330.0f}) {
        // The y is negated below for the screen, so the spoke at 90 degrees points up and those at
        // 210 and 330 point down to the left and right.
        const Vec2 d = Vec2{1.0f, 0.0f}.rotated(a);
        p.painter.strokePolyline({p.c, p.c + Vec2{d.x, -d.y} * (4.0f * p.u)}, 0.9f * p.u, p.color);
    }
}

void pedal(const Pen& p) {
    p.painter.fillRoundedRect(p.box(-3.0f, -4.8f, 6.0f, 9.6f), 1.0f * p.u, p.color);
    // The bars start at y = -3.4, -1.4, 0.6 and 2.6; the last ends at 3.3, inside the plate's
    // lower edge at 4.8.
    for (int i = 0; i < 4; ++i)
        p.painter.fillRect(p.box(-2.0f, -3.4f + 2.0f * static_cast<float>(i), 4.0f, 0.7f), p.shade);
}

void tilt(const Pen& p) {
    std::vector<Vec2> phone;
    // The corners are turned in icon units before at() scales them, so a squeeze acts on the
    // leaning shape. Here y is not negated, so -20 degrees leans the top to the left.
    for (Vec2 q : {Vec2{-2.2f, -4.0f}, Vec2{2.2f, -4.0f}, Vec2{2.2f, 4.0f}, Vec2{-2.2f, 4.0f}})
        phone.push_back(p.at(q.rotated(-20.0f).x, q.rotated(-20.0f).y));
    p.painter.fillPolygon(phone, p.color);
    p.painter.strokePolyline({p.at(-4.8f, -2.0f), p.at(-5.0f, 0.0f), p.at(-4.6f, 2.0f)}, 0.6f * p.u, p.color);
    p.painter.strokePolyline({p.at(4.8f, -2.0f), p.at(5.0f, 0.0f), p.at(4.6f, 2.0f)}, 0.6f * p.u, p.color);
}

// Shared by both sound icons. It ends at x = 0.8, which leaves the right side free for their
// strokes from x = 2 on.
void speaker(const Pen& p) {
    p.painter.fillPolygon({p.at(-4.6f, -1.6f), p.at(-2.2f, -1.6f), p.at(0.8f, -4.4f), p.at(0.8f, 4.4f),
                           p.at(-2.2f, 1.6f), p.at(-4.6f, 1.6f)},
                          p.color);
}

void soundOn(const Pen& p) {
    speaker(p);
    p.painter.strokePolyline({p.at(2.2f, -1.8f), p.at(2.9f, 0.0f), p.at(2.2f, 1.8f)}, 0.7f * p.u, p.color);
    p.painter.strokePolyline({p.at(3.6f, -3.4f), p.at(4.8f, 0.0f), p.at(3.6f, 3.4f)}, 0.7f * p.u, p.color);
}

void soundOff(const Pen& p) {
    speaker(p);
    p.painter.strokePolyline({p.at(2.0f, -2.0f), p.at(4.8f, 2.0f)}, 0.8f * p.u, p.color);
    p.painter.strokePolyline({p.at(2.0f, 2.0f), p.at(4.8f, -2.0f)}, 0.8f * p.u, p.color);
}

void starIcon(const Pen& p) {
    p.painter.fillPolygon(star(p.c, 4.9f * p.u, 2.0f * p.u, 5), p.color);
}

void map(const Pen& p) {
    // Neighbouring panels slant opposite ways, stand 0.4u apart and alternate in colour, which
    // makes them read as folds.
    p.painter.fillPolygon({p.at(-4.8f, -3.6f), p.at(-1.6f, -4.4f), p.at(-1.6f, 3.6f), p.at(-4.8f, 4.4f)},
                          p.color);
    p.painter.fillPolygon({p.at(-1.2f, -4.4f), p.at(1.2f, -3.6f), p.at(1.2f, 4.4f), p.at(-1.2f, 3.6f)},
                          p.shade);
    p.painter.fillPolygon({p.at(1.6f, -3.6f), p.at(4.8f, -4.4f), p.at(4.8f, 3.6f), p.at(1.6f, 4.4f)},
                          p.color);
}

using Drawing = void (*)(const Pen&);

const std::unordered_map<std::string_view, Drawing>& icons() {
    // Built on the first call and kept. The keys are views of string literals, which live as long
    // as the program; a key built from a temporary string would dangle.
    static const std::unordered_map<std::string_view, Drawing> table = {
        {"pointer", pointer},
        {"tick", tick},
        {"lock", lock},
        {"coin", coin},
        {"truck", truck},
        {"driver", driver},
        {"police", police},
        {"arrow-left", [](const Pen& p) { arrow(p, -1.0f); }},
        {"arrow-right", [](const Pen& p) { arrow(p, 1.0f); }},
        {"pause", pause},
        {"horn", horn},
        {"wheel", wheel},
        {"pedal", pedal},
        {"tilt", tilt},
        {"sound-on", soundOn},
        {"sound-off", soundOff},
        {"star", starIcon},
        {"map", map},
    };
    return table;
}

}  // namespace

bool drawIcon(Painter& painter, std::string_view name, const Rect& rect, Color color, float turn,
              float across) {
    const auto found = icons().find(name);
    if (found == icons().end()) return false;
    // An icon on a turning stand is squeezed across by `across` (mirrored when it is negative).
    const float s = std::min(rect.w, rect.h) * 0.8f;
    // For a rect of 200 x 50, s is 40 and u is 4, so coordinates from -5 to 5 span the 40-pixel
    // square around the centre.
    found->second(Pen{painter, rect.centre(), s / 10.0f, turn, across, color, darker(color, 0.45f)});
    return true;
}

}  // namespace hr::device
