#include "platform/device/world_view.h"

#include "platform/engine/engine.h"

namespace hr::device {

WorldView activeView(const Engine& /*engine*/) {
    return WorldView{};
}

}  // namespace hr::device
