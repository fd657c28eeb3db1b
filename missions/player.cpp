/*
 * Registers the day truck's trigger router with its mission controller field.
 */
#include "missions/player.h"

namespace hr {

HR_REGISTER_COMPONENT(Player) {
    registry.add<Player>("Player").field("Manager", &Player::Manager);
}

}  // namespace hr
