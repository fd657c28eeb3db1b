#include "hud/objective.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hud/screen.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/registry.h"
#include "platform/engine/route.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hr {

namespace {
// A stop on screen is one inside this margin of the canvas edge, canvas pixels.
constexpr float kEdgeMargin = 70.0f;
// How far above a stop on screen the arrow hovers, canvas pixels.
constexpr float kAboveStop = 70.0f;
// An arrow to a stop off screen rides an ellipse round the middle, clear of the corners where
// the buttons, the balance and the minimap are, canvas pixels.
constexpr float kRingHalfWidth = 520.0f;
constexpr float kRingHalfHeight = 250.0f;
}  // namespace

int Objective::rowOf(const GameObject& stop) const {
    const auto it = std::find(tags.begin(), tags.end(), stop.tag());
    return it == tags.end() ? -1 : static_cast<int>(it - tags.begin());
}

GameObject* Objective::nextStop() const {
    Engine& e = engine();
    const Scene* scene = e.activeScene();
    if (scene == nullptr) return nullptr;
    // The first row with a shown stop of the scene, found through the engine's tag index;
    // its stops in scene order.
    std::vector<GameObject*> candidates;
    for (const std::string& tag : tags) {
        if (tag.empty() || tag == "Untagged") continue;
        for (GameObject* o : e.taggedObjects(tag)) {
            if (!o->activeInScene()) continue;
            const GameObject* top = o;
            while (top->parent() != nullptr) top = top->parent();
            if (top == &scene->root()) candidates.push_back(o);
        }
        if (!candidates.empty()) break;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const GameObject* a, const GameObject* b) { return e.comesBefore(*a, *b); });
    if (candidates.empty()) return nullptr;
    GameObject* best = nullptr;
    const Route* route = shownRoute(e);
    const GameObject* truck = shownTruck(e);
    // The first along the road; without a road, the nearest to the truck; else scene order.
    float bestKey = std::numeric_limits<float>::max();
    for (GameObject* c : candidates) {
        float key = 0.0f;
        if (route != nullptr && route->points.size() >= 2)
            key = route->progressOf(c->position(), 0.0f, route->length() + 1.0f);
        else if (truck != nullptr)
            key = (c->position() - truck->position()).length();
        if (best == nullptr || key < bestKey) {
            best = c;
            bestKey = key;
        }
    }
    return best;
}

void Objective::setShown(GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->setActive(shown);
}

void Objective::update() {
    GameObject* stop = nextStop();
    const bool covered = std::any_of(hideWhile.begin(), hideWhile.end(),
                                     [](GameObject* o) { return o != nullptr && o->activeInScene(); });
    const int row = stop != nullptr ? rowOf(*stop) : -1;
    const bool shown = stop != nullptr && !covered && row < static_cast<int>(texts.size());
    if (minimap != nullptr)
        minimap->setMark(stop != nullptr ? std::optional<Vec2>(stop->position()) : std::nullopt);
    if (line == nullptr) {
        warnMissing("line");
    } else {
        if (shown && line->text() != texts[static_cast<std::size_t>(row)])
            line->setText(texts[static_cast<std::size_t>(row)]);
        setShown(&line->gameObject(), shown);
    }
    setShown(arrow, shown);
    if (shown && arrow != nullptr) pointArrow(*stop);
}

void Objective::pointArrow(const GameObject& stop) {
    const Camera* camera = shownCamera(engine());
    auto* rt = arrow->getComponent<RectTransform>();
    if (camera == nullptr || rt == nullptr) return;
    const Vec2 at = worldToCanvas(*camera, stop.position());
    const Vec2 mid{kCanvasWidth * 0.5f, kCanvasHeight * 0.5f};
    const Rect inner{kEdgeMargin, kEdgeMargin, kCanvasWidth - 2 * kEdgeMargin,
                     kCanvasHeight - 2 * kEdgeMargin};
    Vec2 place;
    float degrees = 0.0f;  // the way the arrow points, counter-clockwise from screen right
    if (inner.contains(at)) {
        // On screen: hover over the stop, pointing down at it.
        place = {at.x, std::max(inner.y, at.y - kAboveStop)};
        degrees = -90.0f;
    } else {
        // Off screen: on the ring, on the line from the middle to the stop.
        const float radians = std::atan2(-(at.y - mid.y), at.x - mid.x);
        place = {mid.x + kRingHalfWidth * std::cos(radians), mid.y - kRingHalfHeight * std::sin(radians)};
        degrees = radians * kRadToDeg;
    }
    const Vec2 base = rt->canvasRect().centre() - arrow->localPosition();
    arrow->setLocalPosition(place - base);
    arrow->setLocalEuler({0.0f, 0.0f, degrees});
}

std::string Objective::validate() const {
    if (tags.empty()) return "an Objective needs the tags of the road's stops";
    if (texts.size() != tags.size())
        return "an Objective needs one text per tag (" + std::to_string(tags.size()) + " tags, " +
               std::to_string(texts.size()) + " texts)";
    return {};
}

HR_REGISTER_COMPONENT(Objective) {
    registry.add<Objective>("Objective")
        .field("tags", &Objective::tags)
        .field("texts", &Objective::texts)
        .field("line", &Objective::line)
        .field("arrow", &Objective::arrow)
        .field("minimap", &Objective::minimap)
        .field("hideWhile", &Objective::hideWhile);
}

}  // namespace hr
