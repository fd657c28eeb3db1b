/*
 * Keeps process-wide file names and words faults for messages.
 */
#include "platform/engine/scene_value.h"

#include <mutex>
#include <unordered_set>

namespace hr {

const std::string* sceneSourceName(const std::string& file) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;  // a node per name: its address stays
    // Guards the insert only: names are never erased or changed, so callers read them without the
    // lock.
    std::lock_guard lock(mutex);
    return &*names.insert(file).first;
}

std::string SceneFault::text() const {
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

}  // namespace hr
