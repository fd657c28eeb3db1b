/*
 * Adds the UI, ad and kit modules to an engine in that order, and names the scenes folder below a
 * compile-time path.
 */
#include <string>

#include "app/ad_network_module.h"
#include "app/app.h"
#include "app/kit_modules.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_module.h"

namespace hr::app {

std::string defaultScenesDir() {
    return std::string(HAULROAD_SOURCE_DIR) + "/scenes";
}

void installModules(Engine& engine) {
    engine.module<UiModule>();
    engine.module<AdNetworkModule>();
    installKitModules(engine);
}

}  // namespace hr::app
