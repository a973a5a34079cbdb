#pragma once

#include "engine/core/math.h"

#include <string_view>

namespace game {

// Combat rules that units, weapons and texts share: how armour turns into a
// damage factor, how regeneration turns into a time between heals, the
// life-steal roll of a hit, and the trigger of item explosions. Stateless;
// the run state's per-wave snapshots (speed removal, consumable counters)
// stay with RunData.
class CombatRules {
public:
	// The factor on damage a player takes: p = 10 / (10 + |armor| / 1.5) for
	// armour 0 or more, 2 − p below 0. 0 → 1.0, 5 → 0.75, 10 → 0.6, −5 → 1.25.
	static double get_armor_coef(double armor);
	// Seconds between two regeneration heals: 99 at 0 or below, else
	// 5 / (1 + |hp_regen − 1| / 2.25). 1 → 5, 5 → 1.8, 10 → 1.
	static double get_hp_regeneration_timer(double hp_regen);
	// One hit's life-steal roll (engine generator): below `lifesteal` (a
	// fraction) the run state emits `lifesteal_effect` (1, player). True when it did.
	static bool manage_life_steal(double lifesteal, int player_index);
	// The item explosions filed under `key` ("explode_on_death",
	// "explode_on_overkill", "explode_on_consumable",
	// "explode_on_consumable_burning") go off together as one explosion:
	// with the sum of their chances, the sum of their damages, and the rest
	// (scene, size, accuracy, crits, burn, tracking key) from the first,
	// near `position` (up to 10 pixels off on each axis). True when it exploded.
	static bool handle_explode_effect(std::string_view key, engine::Vector2 position, int player_index);
};

} // namespace game
