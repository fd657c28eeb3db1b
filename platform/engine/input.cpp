/*
 * Drains the events queued since the last frame, applies them in arrival order to the touch,
 * pointer and key state, and hands the same events back to the caller.
 */
#include "platform/engine/input.h"

#include <algorithm>

namespace hr {

std::vector<InputEvent> Input::beginFrame() {
    std::vector<InputEvent> events;
    events.swap(queued_);
    // Lasts one frame: a press and release drained together leave this true with pointerHeld_
    // already false.
    pointerWentDown_ = false;
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown: {
                // A repeated press replaces the old entry, so touches_ holds at most one per id.
                std::erase_if(touches_, [&](const Touch& t) { return t.id == e.pointer; });
                touches_.push_back({e.pointer, e.position});
                if (e.pointer == 0) {
                    pointerHeld_ = true;
                    pointerWentDown_ = true;
                    pointerPosition_ = e.position;
                }
                break;
            }
            case InputEvent::Type::PointerMove:
                for (Touch& t : touches_)
                    if (t.id == e.pointer) t.position = e.position;
                if (e.pointer == 0) pointerPosition_ = e.position;
                break;
            case InputEvent::Type::PointerUp:
                std::erase_if(touches_, [&](const Touch& t) { return t.id == e.pointer; });
                if (e.pointer == 0) {
                    pointerHeld_ = false;
                    pointerPosition_ = e.position;
                }
                break;
            case InputEvent::Type::KeyDown:
                keys_.insert(e.key);
                break;
            case InputEvent::Type::KeyUp:
                keys_.erase(e.key);
                break;
        }
    }
    return events;
}

// Events still queued survive this and apply at the next beginFrame; pointerPosition_ keeps its
// last value.
void Input::releaseAll() {
    keys_.clear();
    touches_.clear();
    pointerHeld_ = false;
    pointerWentDown_ = false;
}

}  // namespace hr
