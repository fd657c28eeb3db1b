#include "missions/routers.h"

#include "platform/engine/registry.h"

namespace hr {

namespace {

using Remove = RouterRow::Remove;

constexpr RouterRow kPlayerRows[] = {
    {"complete", "complete"},
    {"fail", "fail"},
    {"Load", "Load", Remove::After},
    {"checkpoint1", "checkpoint", Remove::After},
    {"map", {}, Remove::Before},
    {"choki", "Choki", Remove::Before},
    {"lastchoki", "DriverReached", Remove::After},
    {"props", {}, Remove::After, 500},
    {"animals", {}, Remove::After, 300},
};

}  // namespace

constinit const RouterInfo kPlayerRouter{"Player", "DayMode", nullptr, kPlayerRows};

namespace {
const RouterInfo* const kRouters[] = {&kPlayerRouter};
}  // namespace

std::span<const RouterInfo* const> routerInfos() {
    return kRouters;
}

HR_REGISTER_COMPONENT(Player) {
    registry.add<Player>(kPlayerRouter.router).field("Manager", &Player::Manager);
}

}  // namespace hr
