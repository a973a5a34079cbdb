/*
 * Returns an empty argument list, whichever player is asked for.
 */
#include "game/effects/weapons/slow_in_zone_effect.h"

namespace game {

std::vector<std::string> SlowInZoneEffect::get_args(int) const { return {}; }

} // namespace game
