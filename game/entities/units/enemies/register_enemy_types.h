#pragma once

namespace game {

// Scene-file names and settings of the enemies, their attack and movement
// behaviours and the projectiles they fire. Called by register_entity_types.
void register_enemy_types();

} // namespace game
