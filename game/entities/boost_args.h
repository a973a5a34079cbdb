#pragma once

namespace game {

// A temporary boost given to an entity (by a buffer enemy and the like). All
// amounts are whole percentages; what each one changes is up to the entity.
struct BoostArgs {
	int hp_boost = 0;           // players, enemies
	int damage_boost = 0;       // enemies, turrets, landmines
	int speed_boost = 0;        // players, enemies
	int range_boost = 0;        // turrets, landmines
	int attack_speed_boost = 0; // players, turrets
	bool show_outline = true;   // draw the boost outline
};

} // namespace game
