#pragma once

namespace game {

// Scene-file names of the weapon nodes, their shooting behaviours, the
// player projectiles and the player explosion. Called by
// register_entity_types, after the projectile base is known.
void register_combat_types();

} // namespace game
