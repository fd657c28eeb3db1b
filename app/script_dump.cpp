// The script command `dump`: the state as one JSON line. Its own file, so that only it
// pays for the JSON library.

#include <nlohmann/json.hpp>

#include <ostream>

#include "app/script_runner.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/store.h"

namespace hr::app {

void addDumpCommand(ScriptCommands& c) {
    c.addCommand("dump", {.usage = "dump", .run = [](ScriptRunner& r, const ScriptLine&) {
                              Engine& e = r.engine();
                              nlohmann::json state;
                              state["scene"] = e.activeScene() != nullptr ? e.activeScene()->name() : "";
                              state["timescale"] = e.timeScale();
                              nlohmann::json selection = nlohmann::json::object();
                              for (const auto& [name, field] : Registry::global().selections())
                                  selection[name] = *field;
                              state["selection"] = selection;
                              nlohmann::json store = nlohmann::json::object();
                              for (const auto& [key, value] : e.store().entries()) store[key] = value;
                              state["store"] = store;
                              nlohmann::json objects = nlohmann::json::object();
                              e.forEachObject([&](GameObject& o) { objects[o.path()] = o.activeInScene(); });
                              state["objects"] = objects;
                              // Keys and object names need not be UTF-8: bad bytes become U+FFFD.
                              r.out() << state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                      << std::endl;
                          }});
}

}  // namespace hr::app
