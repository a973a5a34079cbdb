/*
 * Colours the pickup burst with the shared gold at set-up.
 */
#include "game/particles/gold_pickup_particles.h"

#include "game/singletons/utils.h"

namespace game {

void GoldPickupParticles::_ready() { color = Utils::GOLD_COLOR; }

} // namespace game
