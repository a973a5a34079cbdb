#pragma once

#include "engine/core/variant.h"

#include <string_view>

namespace engine {
class Object;
}

namespace game {

class Effect;
class RunEntry;

// Turns an enemy's base numbers into those of the current wave (players'
// effects, difficulty, co-op, accessibility settings, the content pack's
// curse, endless waves, a per-enemy boost), and classifies structures for
// the spawner and the shop. A global service (see Services) with no run
// state of its own: every number is read at the moment of the call.
class EntityService {
public:
	// No factor with a lower bound goes below this, whatever the modifiers.
	static constexpr double MIN_FACTOR = 0.01;
	// The speed's endless increase stops at +175%.
	static constexpr double MAX_ENDLESS_SPEED_INCREASE = 1.75;
	static constexpr double ENDLESS_SPEED_DIVISOR = 13.33;

	// The co-op tuning of the settings, each a fraction from 0 to 1 per
	// player beyond the first.
	struct CoopScaling {
		double additional_enemy_damage_per_coop_player = 0.0;
		double additional_enemy_health_per_coop_player = 0.0;
	};

	static EntityService& get();

	CoopScaling coop_scaling;

	// `from_value`: the base damage for the current wave; `percent_modifier`: a boost in percent.
	int get_final_enemy_damage(double from_value, int percent_modifier = 0) const;
	int get_final_enemy_health(int from_value, int percent_modifier = 0) const;
	// `from_value`: base speed plus the unit's random offset; `effects_factor`:
	// the product of the players' speed modifiers. Never below 0.
	int get_final_enemy_speed(int from_value, double effects_factor, int percent_modifier = 0) const;

	// The curse term of damage (÷ 25) or health (÷ 10): the square root of
	// the players' average curse, 0 unless the content pack's stat is there.
	// A negative average counts as 0.
	double get_curse_term(double divisor) const;

	// Structure effects.
	static bool is_considered_turret(const Effect& structure_effect);
	// True when `a` is a stronger turret than `b` (by text key, strongest
	// first: builder turret, rocket, laser, dorvel, flame, plain, healing).
	static bool sort_turrets_by_strength(const Effect& a, const Effect& b);
	// 0 for the strongest kind; kinds not in the order come last (with a warning).
	static int get_turret_strength_rank(std::string_view text_key);
	// What the spawner creates for the player: the structure effects that are
	// no turrets, then the strongest turrets up to "max_turret_count". A new
	// list: the player's "structures" keep every effect, so removing an item
	// later still finds its own effect there.
	engine::VariantList get_structures_to_spawn(int player_index) const;

	// A structure on the map attacks: a Turret that is no Garden nor
	// WanderingBot and whose stats do not heal.
	static bool is_offensive(const engine::Object& structure, bool stats_are_healing);
	// The screwdriver, the wrench and the pruner build structures.
	static bool is_weapon_spawning_structure(std::string_view weapon_id);
	static bool is_weapon_spawning_structure(const RunEntry& weapon);
};

} // namespace game
