/*
 * Does nothing in either direction, so apply and unapply need no pairing.
 */
#include "game/effects/null_effect.h"

namespace game {

void NullEffect::apply(int) {}

void NullEffect::unapply(int) {}

} // namespace game
