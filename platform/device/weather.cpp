/*
 * Gathers the particle fields of the active objects, asks each for its particles at the current
 * game time and turns them into triangles over the world view. The triangles are sorted into one
 * list per depth layer, and each list is filled in one call with the field's colour at that
 * layer's strength. The lists are members, so their memory is reused from field to field and frame
 * to frame.
 */
#include "platform/device/weather.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particles.h"
#include "platform/ui/rect_transform.h"

namespace hr::device {

namespace {

constexpr int kStreakPieces = 3;

/// The far layers are fainter: a sense of depth without sorting.
Color layerColor(Color c, int layer) {
    static constexpr float kShare[Particles::kLayers] = {0.45f, 0.7f, 1.0f};
    // The product is cut to a whole number: an alpha of 255 becomes 114, 178 and 255 for layers 0
    // to 2. The clamp keeps an unexpected layer inside the table.
    c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) *
                                    kShare[std::clamp(layer, 0, Particles::kLayers - 1)]);
    return c;
}

}  // namespace

void WeatherPainter::draw(Painter& painter, const Engine& engine, const WorldView& view) {
    std::vector<const Particles*> fields;
    engine.forEachActiveObject([&](GameObject& o) {
        // Objects with a RectTransform are skipped, so particles placed on them are not drawn
        // here.
        if (o.getComponent<RectTransform>() != nullptr) return;
        for (const auto& c : o.components())
            if (componentIs<Particles>(*c)) fields.push_back(static_cast<const Particles*>(c.get()));
    });
    if (fields.empty()) return;
    const float k = view.pixelsPerMetre();
    // The view's centre in pixels, with x negated: at 10 pixels per metre a centre of (3, 2) gives
    // (-30, 20).
    const Vec2 ground{-view.centre.x * k, view.centre.y * k};
    const Vec2 origin{view.target.x, view.target.y};
    std::vector<Particles::Particle> particles;
    for (const Particles* field : fields) {
        field->layout(engine.gameTime(), ground, view.target.w, view.target.h, particles);
        // Emptied for each field, since every field is filled in its own colour; clear keeps the
        // allocated memory.
        for (auto& layer : corners_) layer.clear();
        for (const Particles::Particle& p : particles) {
            std::vector<Vec2>& out = corners_[std::clamp(p.layer, 0, Particles::kLayers - 1)];
            const Vec2 at = origin + p.at;
            if (field->isRain()) {
                // A streak from the drop back along its path, 1.6 pixels wide, in short
                // pieces: the software renderer scans each triangle's bounding box, which
                // for one long slanted piece is mostly empty.
                const Vec2 side = Vec2{-p.along.y, p.along.x} * 0.8f;
                // A streak of size 12 is cut into three steps of 4 along its path, each piece
                // starting where the one before ended, so no gaps show.
                const Vec2 step = p.along * (p.size / kStreakPieces);
                Vec2 head = at;
                for (int piece = 0; piece < kStreakPieces; ++piece) {
                    const Vec2 tail = head - step;
                    out.insert(out.end(), {head + side, head - side, tail - side, head + side, tail - side,
                                           tail + side});
                    head = tail;
                }
            } else {
                const float r = p.size * 0.5f;
                // The diamond's four corners, split into two triangles along the line from n to s.
                // A flake of size 4 at (10, 10) reaches from 8 to 12 both ways.
                const Vec2 n{at.x, at.y - r}, e{at.x + r, at.y}, s{at.x, at.y + r}, w{at.x - r, at.y};
                out.insert(out.end(), {n, e, s, n, s, w});
            }
        }
        // Goes from the faintest layer to the strongest, so nearer particles cover farther ones of
        // the same field.
        for (int layer = 0; layer < Particles::kLayers; ++layer)
            painter.fillTriangles(corners_[layer], layerColor(field->color, layer));
    }
}

}  // namespace hr::device
