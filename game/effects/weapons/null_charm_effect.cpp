/*
 * Cancels the inherited filing, leaving the charm in the weapon's list.
 */
#include "game/effects/weapons/null_charm_effect.h"

namespace game {

void NullCharmEffect::apply(int) {}

void NullCharmEffect::unapply(int) {}

} // namespace game
