/*
 * Finds which rects of a kept world picture are out of date, and owns the surface, software
 * renderer and text cache it is drawn with. lookOf turns an object's pose and shapes into one
 * number; changedPlaces compares two frames' items by that number and by bounds, and has
 * joinOverlapping merge the resulting rects. ready must have returned true before the text cache
 * is used, and it clears valid when it replaces the surface.
 */
#include "platform/device/world_layer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/shape.h"

namespace hr::device {

namespace {

/// A 64-bit hash fed a value at a time, eight bytes at a step (any bit that changes changes
/// the number, but for one chance in 2^64).
struct Hash {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void word(std::uint64_t v) {
        h = (h ^ v) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t v = 0;
            std::memcpy(&v, b + i, 8);
            word(v);
        }
        // The last 1 to 7 bytes go in with their count in the top byte: 12 bytes are one whole
        // word, then 4 bytes marked with 4. A tail ending in zero bytes so differs from a shorter
        // one.
        if (i < n) {
            std::uint64_t v = 0;
            std::memcpy(&v, b + i, n - i);
            word(v ^ (static_cast<std::uint64_t>(n - i) << 56));
        }
    }
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(const std::string& s) {
        // The length goes first so that neighbouring fields cannot run together: "ab" then "c"
        // must not hash like "a" then "bc".
        add(s.size());
        bytes(s.data(), s.size());
    }
    template <class T>
    void add(const std::vector<T>& v) {
        add(v.size());
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
    }
};

// Every field of a shape changes its look, so every field is in lookOf: a field added to Shape
// must be added there too (this catches the size changing).
static_assert(sizeof(Shape) == 344, "a Shape field was added or changed: hash it in lookOf");

}  // namespace

std::uint64_t lookOf(const GameObject& object) {
    Hash h;
    h.add(object.position());
    h.add(object.rotation());
    h.add(object.scale());
    h.add(object.z());
    const bool tipped = object.turnedOutOfPlane();
    h.add(tipped);
    if (tipped) h.add(object.worldTurn());
    for (const auto& component : object.components()) {
        const auto* shape = dynamic_cast<const Shape*>(component.get());
        if (shape == nullptr) continue;
        // The address counts too, so a shape replaced by an equal one elsewhere in memory is seen
        // as a change. The number is therefore only good for comparing within one run.
        h.add(shape);
        h.add(shape->kind);
        h.add(shape->size);
        h.add(shape->radius);
        h.add(shape->points);
        h.add(shape->width);
        h.add(shape->color);
        h.add(shape->outline);
        h.add(shape->outlineWidth);
        h.add(shape->label);
        h.add(shape->corner);
        h.add(shape->color2);
        h.add(shape->gradient);
        h.add(shape->shadow);
        h.add(shape->dash);
        h.add(shape->pattern);
        h.add(shape->patternColor);
        h.add(shape->patternScale);
        h.add(shape->detail);
    }
    return h.h;
}

std::vector<PixelRect> joinOverlapping(std::vector<PixelRect> rects) {
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (!rects[i].overlaps(rects[j])) continue;
                PixelRect& a = rects[i];
                const PixelRect& b = rects[j];
                // Two 10x10 rects 5 apart sideways have an area of 150 around them; 300 is not
                // above 600, so they join. Set 9 apart both ways they have 19x19 = 361 around
                // them; 722 is above 600, so they stay two.
                const PixelRect around{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                                       std::max(a.y1, b.y1)};
                // Two that cross at a corner stay two: the rect round them would be mostly
                // what neither covers.
                if (around.area() * 2 > (a.area() + b.area()) * 3) continue;
                a = around;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;  // the grown rect may now overlap one it missed
                break;
            }
    }
    return rects;
}

std::vector<PixelRect> changedPlaces(const std::vector<LayerItem>& before, const std::vector<LayerItem>& now,
                                     int dx, int dy, const PixelRect& within, bool& reordered) {
    reordered = false;
    auto moved = [&](PixelRect r) { return PixelRect{r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy}; };
    auto held = [&](PixelRect r) {
        r = {std::max(r.x0, within.x0), std::max(r.y0, within.y0), std::min(r.x1, within.x1),
             std::min(r.y1, within.y1)};
        // Clipping a rect that lies wholly outside can leave its edges crossed; it becomes the
        // plain empty rect, which joinOverlapping drops.
        return r.empty() ? PixelRect{} : r;
    };
    const bool viewMoved = dx != 0 || dy != 0;
    std::unordered_map<const GameObject*, std::size_t> where;
    where.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) where.emplace(before[i].object, i);
    std::vector<bool> kept(before.size(), false);
    std::vector<PixelRect> places;
    std::size_t lastKept = 0;
    bool anyKept = false;
    for (const LayerItem& item : now) {
        const auto found = where.find(item.object);
        if (found == where.end()) {
            places.push_back(held(item.bounds));
            continue;
        }
        const LayerItem& was = before[found->second];
        // Set for changed objects too, so that the last loop finds only those that are gone.
        kept[found->second] = true;
        if (was.look != item.look || !(moved(was.bounds) == item.bounds) || (viewMoved && item.followsView)) {
            // The kept picture moves with the world, so the old pixels now lie at the moved
            // bounds: x [100, 120) with dx = 5 is [105, 125).
            places.push_back(held(moved(was.bounds)));
            places.push_back(held(item.bounds));
            continue;
        }
        // An unchanged object drawn before one it used to be drawn after (a move between
        // parents): its pixels over and under others change anywhere it lies.
        if (anyKept && found->second < lastKept) {
            // Take A B C before and A C B now, looks unchanged: C has index 2, then B has 1, which
            // is lower. Changed objects are left out of this test, as their places are drawn again
            // anyway.
            reordered = true;
            return {};
        }
        lastKept = found->second;
        anyKept = true;
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!kept[i]) places.push_back(held(moved(before[i].bounds)));
    return joinOverlapping(std::move(places));
}

bool WorldLayer::Seen::operator==(const Seen& o) const {
    return halfHeight == o.halfHeight && target.x == o.target.x && target.y == o.target.y &&
           target.w == o.target.w && target.h == o.target.h && box.scale == o.box.scale &&
           box.offsetX == o.box.offsetX && box.offsetY == o.box.offsetY && width == o.width &&
           height == o.height && path == o.path && sceneGeneration == o.sceneGeneration;
}

// The remainder keeps the sign of its left side, hence the added width and second remainder. With
// width 1280, shift 0 and dx = 5 the shift becomes 1275: what was at 100 is now at 105 on a canvas
// starting at 0, and (105 + 1275) mod 1280 is still 100.
void WorldLayer::follow(int dx, int dy, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The pixel the world put at x is at x + dx now: its place in the picture stays.
    shiftX = ((shiftX - dx) % width + width) % width;
    shiftY = ((shiftY - dy) % height + height) % height;
}

WorldLayer::~WorldLayer() {
    // Taken down in the reverse of the order ready makes them: the text cache was made for the
    // renderer, and the renderer draws into the surface.
    text_.reset();
    if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

// An unchanged size keeps the surface and its picture. If only the renderer failed, the same size
// goes on giving false without another try; a failed surface is tried again at the next call.
bool WorldLayer::ready(int width, int height) {
    if (surface_ != nullptr && surface_->w == width && surface_->h == height) return sdl_ != nullptr;
    text_.reset();
    if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    // Cleared first, so that a failure to make the surface leaves no freed renderer for the
    // destructor to destroy again.
    sdl_ = nullptr;
    valid = false;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        log::error(std::string("cannot make the world's layer: ") + SDL_GetError());
        return false;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (sdl_ == nullptr) {
        log::error(std::string("cannot make the world layer's renderer: ") + SDL_GetError());
        return false;
    }
    text_ = std::make_unique<TextCache>(sdl_);
    return true;
}

}  // namespace hr::device
