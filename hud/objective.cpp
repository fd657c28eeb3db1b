#include "hud/objective.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "hud/screen.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/registry.h"
#include "platform/engine/route.h"
#include "platform/engine/same_text.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "world/destination_name.h"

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
// Along streets: the next turn is shown over its corner from this far off (or once the corner
// is on screen), standing this far into the street to take, metres.
constexpr float kTurnNearMetres = 30.0f;
constexpr float kIntoTurnMetres = 7.0f;
// The arrow keeps this far off the truck's box, canvas pixels.
constexpr float kTruckClearance = 6.0f;

bool liesOnCanvas(const Rect& r) {
    return r.x < kCanvasWidth && r.y < kCanvasHeight && r.x + r.w > 0.0f && r.y + r.h > 0.0f;
}

/// True while `o` is shown and some of it lies on the canvas: a bubble parked off the canvas
/// (the police post's, before it slides in) covers nothing. A shown object without a rect
/// counts as on the canvas.
bool onCanvas(const GameObject* o) {
    if (o == nullptr || !o->activeInScene()) return false;
    const auto* rt = o->getComponent<RectTransform>();
    return rt == nullptr || liesOnCanvas(rt->canvasRect());
}
}  // namespace

int Objective::rowOf(const GameObject& stop) const {
    const auto it = std::find(tags.begin(), tags.end(), stop.tag());
    return it == tags.end() ? -1 : static_cast<int>(it - tags.begin());
}

std::vector<GameObject*> Objective::findCandidates() const {
    Engine& e = engine();
    const Scene* scene = e.activeScene();
    // The first row with a shown stop of the scene, found through the engine's tag index;
    // its stops in scene order.
    std::vector<GameObject*> candidates;
    if (scene == nullptr) return candidates;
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
    return candidates;
}

GameObject* Objective::nextStop() const {
    Engine& e = engine();
    if (e.activeScene() == nullptr) return nullptr;
    // The stops are looked for again only when the tree changed.
    if (e.treeRevision() != candidatesAt_ || !sameTexts(tags, candidatesFor_)) {
        candidates_ = findCandidates();
        candidatesAt_ = e.treeRevision();
        candidatesFor_ = tags;
        chosen_ = false;
    }
    if (candidates_.empty()) return nullptr;
    if (candidates_.size() == 1) return candidates_.front();
    const Route* route = shownRoute(e);
    const bool onRoad = route != nullptr && route->points.size() >= 2;
    const GameObject* truck = onRoad ? nullptr : shownTruck(e);
    std::vector<Vec2> stops;
    stops.reserve(candidates_.size());
    for (const GameObject* c : candidates_) stops.push_back(c->position());
    // The choice is made again only when what it depends on moved.
    if (chosen_ && stops == choiceStops_ && route == choiceRoute_ &&
        (onRoad ? route->points == choicePoints_
                : truck == choiceTruck_ && (truck == nullptr || truck->position() == choiceTruckAt_)))
        return choice_;
    // The first along the road; without a road, the nearest to the truck; else scene order.
    GameObject* best = nullptr;
    float bestKey = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        float key = 0.0f;
        if (onRoad)
            key = route->progressOf(stops[i], 0.0f, route->length() + 1.0f);
        else if (truck != nullptr)
            key = (stops[i] - truck->position()).length();
        if (best == nullptr || key < bestKey) {
            best = candidates_[i];
            bestKey = key;
        }
    }
    chosen_ = true;
    choice_ = best;
    choiceStops_ = std::move(stops);
    choiceRoute_ = route;
    choicePoints_ = onRoad ? route->points : std::vector<Vec2>{};
    choiceTruck_ = truck;
    choiceTruckAt_ = truck != nullptr ? truck->position() : Vec2{};
    return best;
}

void Objective::setShown(GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->setActive(shown);
}

void Objective::update() {
    GameObject* stop = nextStop();
    const bool covered = std::any_of(hideWhile.begin(), hideWhile.end(), onCanvas);
    const int row = stop != nullptr ? rowOf(*stop) : -1;
    const bool shown = stop != nullptr && !covered && row < static_cast<int>(texts.size());
    if (minimap != nullptr)
        minimap->setMark(stop != nullptr ? std::optional<Vec2>(stop->position()) : std::nullopt);
    if (line == nullptr) {
        warnMissing("line");
    } else {
        if (shown) {
            const std::string& wanted = texts[static_cast<std::size_t>(row)];
            if (wanted.find('{') == std::string::npos) {
                if (line->text() != wanted) line->setText(wanted);
            } else if (std::string filled = DestinationName::fill(wanted, destinations);
                       line->text() != filled) {
                line->setText(std::move(filled));
            }
        }
        setShown(&line->gameObject(), shown);
    }
    setShown(arrow, shown);
    if (shown && arrow != nullptr) pointArrow(*stop);
}

StreetPlan* Objective::shownStreets() {
    const GameObject* shown = nullptr;
    for (const GameObject* o : streets)
        if (o != nullptr && o->activeInScene()) {
            shown = o;
            break;
        }
    if (shown == nullptr) return nullptr;
    if (shown != planFor_) {
        plan_ = StreetPlan::fromScene(*shown, shown->parent() != nullptr ? *shown->parent() : *shown);
        planFor_ = shown;
        planEdge_ = -1;
    }
    return plan_.empty() ? nullptr : &plan_;
}

void Objective::pointArrow(const GameObject& stop) {
    const Camera* camera = shownCamera(engine());
    auto* rt = arrow->getComponent<RectTransform>();
    if (camera == nullptr || rt == nullptr) return;
    const Vec2 mid{kCanvasWidth * 0.5f, kCanvasHeight * 0.5f};
    const Rect inner{kEdgeMargin, kEdgeMargin, kCanvasWidth - 2 * kEdgeMargin,
                     kCanvasHeight - 2 * kEdgeMargin};
    Vec2 place;
    float degrees = 0.0f;  // the way the arrow points, counter-clockwise from screen right
    // On the ring, pointing the way `towards` (world and screen axes agree; y is up).
    auto ride = [&](Vec2 towards) {
        const float radians = std::atan2(towards.y, towards.x);
        place = {mid.x + kRingHalfWidth * std::cos(radians), mid.y - kRingHalfHeight * std::sin(radians)};
        degrees = radians * kRadToDeg;
    };
    auto clampInside = [&](Vec2 p) {
        return Vec2{std::clamp(p.x, inner.x, inner.x + inner.w), std::clamp(p.y, inner.y, inner.y + inner.h)};
    };
    const Vec2 at = worldToCanvas(*camera, stop.position());
    bool placed = false;
    const GameObject* truck = shownTruck(engine());
    if (StreetPlan* plan = truck != nullptr ? shownStreets() : nullptr) {
        const Vec2 facing = Vec2{1.0f, 0.0f}.rotated(truck->rotation());
        const StreetPlan::Way way = plan->plan(truck->position(), facing, stop.position(), planEdge_);
        planEdge_ = way.edge;
        if (const auto turn = StreetPlan::nextTurn(way)) {
            const Vec2 corner = worldToCanvas(*camera, turn->corner);
            const float onwards = std::atan2(turn->onwards.y, turn->onwards.x);
            if (inner.contains(corner) || (turn->corner - truck->position()).length() < kTurnNearMetres) {
                // The turn is near: over the corner, pointing into the street to take.
                place = clampInside(worldToCanvas(*camera, turn->corner + turn->onwards * kIntoTurnMetres));
                degrees = onwards * kRadToDeg;
            } else {
                // On along this street (or back along it) to the turn.
                ride(way.points[1] - way.points[0]);
            }
            placed = true;
        } else if (way.points.size() >= 2 && !inner.contains(at)) {
            // No turn left: the stop lies straight on (or back) along this street.
            ride(way.points[1] - way.points[0]);
            placed = true;
        }
    }
    // The arrow's rect is asked for once: nothing below moves the arrow until it is placed.
    const Rect own = rt->canvasRect();
    if (!placed) {
        if (inner.contains(at)) {
            // On screen: hover over the stop, pointing down at it, above its box (a bay's
            // lines stay seen).
            float above = at.y - kAboveStop;
            if (const auto box = canvasBox(engine(), stop))
                above = std::min(above, box->y - own.h * 0.5f - kTruckClearance);
            place = {at.x, std::max(inner.y, above)};
            degrees = -90.0f;
        } else {
            // Off screen: on the ring, on the line from the middle to the stop.
            ride({at.x - mid.x, -(at.y - mid.y)});
        }
    }
    const float hw = own.w * 0.5f, hh = own.h * 0.5f;
    // Off the truck: away from it until clear.
    if (const auto box = truck != nullptr ? canvasBox(engine(), *truck) : std::nullopt) {
        const Rect around{box->x - kTruckClearance, box->y - kTruckClearance, box->w + 2 * kTruckClearance,
                          box->h + 2 * kTruckClearance};
        Vec2 away = place - around.centre();
        away = away.length() > 1.0f ? away * (1.0f / away.length()) : Vec2{0.0f, -1.0f};
        for (int step = 0; step < 40 && overlaps({place.x - hw, place.y - hh, own.w, own.h}, around); ++step)
            place = place + away * 8.0f;
    }
    // Off the buttons: out of a shown one's rect, above it in the lower half of the canvas,
    // below it in the upper half.
    // The shown buttons' rects are read together: they share the panels above them.
    avoidRects_.clear();
    for (const GameObject* o : avoid)
        avoidRects_.push_back(o != nullptr && o->activeInScene() ? o->getComponent<RectTransform>()
                                                                 : nullptr);
    avoidCanvas_.resize(avoidRects_.size());
    RectTransform::canvasRects(avoidRects_, avoidCanvas_);
    for (std::size_t i = 0; i < avoidRects_.size(); ++i) {
        if (avoidRects_[i] == nullptr || !liesOnCanvas(avoidCanvas_[i])) continue;
        const Rect& r = avoidCanvas_[i];
        if (place.x <= r.x - hw || place.x >= r.x + r.w + hw || place.y <= r.y - hh ||
            place.y >= r.y + r.h + hh)
            continue;
        place.y = r.y + r.h * 0.5f > kCanvasHeight * 0.5f ? r.y - hh : r.y + r.h + hh;
    }
    const Vec2 base = own.centre() - arrow->localPosition();
    arrow->setLocalPosition(place - base);
    arrow->setLocalEuler({0.0f, 0.0f, degrees});
}

std::string Objective::validate() const {
    if (tags.empty()) return "an Objective needs the tags of the road's stops";
    if (texts.size() != tags.size())
        return "an Objective needs one text per tag (" + std::to_string(tags.size()) + " tags, " +
               std::to_string(texts.size()) + " texts)";
    const bool namesDestination = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("{destination}") != std::string::npos;
    });
    if (namesDestination && destinations.empty())
        return "an Objective whose texts name the {destination} needs destinations (the levels' objects with "
               "a DestinationName)";
    return {};
}

HR_REGISTER_COMPONENT(Objective) {
    registry.add<Objective>("Objective")
        .field("tags", &Objective::tags)
        .field("texts", &Objective::texts)
        .field("line", &Objective::line)
        .field("arrow", &Objective::arrow)
        .field("minimap", &Objective::minimap)
        .field("hideWhile", &Objective::hideWhile)
        .field("avoid", &Objective::avoid)
        .field("streets", &Objective::streets)
        .field("destinations", &Objective::destinations);
}

}  // namespace hr
