/*
 * Turns player stats into combat results: an armor factor, a regeneration interval, a life steal
 * roll and an explosion built from the player's exploding effects. The first two are pure
 * arithmetic; the others draw a random chance, then act through RunData's signal or WeaponService.
 */
#include "game/singletons/combat_rules.h"

#include "game/effects/burning_data.h"
#include "game/effects/items/item_exploding_and_burn_effect.h"
#include "game/effects/items/item_exploding_effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/weapon_stats.h"

#include "engine/core/random_number_generator.h"

#include <cmath>
#include <vector>

namespace game {

double CombatRules::get_armor_coef(double armor) {
	// Armor 15 gives 10 / (10 + 10) = 0.5, armor 0 gives 1, and armor -15 mirrors to 1.5. The
	// factor therefore stays between 0 and 2 however large the armor.
	const double p = 10.0 / (10.0 + std::abs(armor) / 1.5);
	return armor >= 0.0 ? p : 2.0 - p;
}

double CombatRules::get_hp_regeneration_timer(double hp_regen) {
	// Written as a negated test so that NaN also takes this branch. Above it, a regeneration of 1
	// gives 5.0 and 3.25 gives 2.5.
	if (!(hp_regen > 0.0)) {
		return 99.0;
	}
	return 5.0 / (1.0 + std::abs(hp_regen - 1.0) / 2.25);
}

bool CombatRules::manage_life_steal(double lifesteal, int player_index) {
	// With >=, a draw of exactly 0 still fails when lifesteal is 0.
	if (engine::global_rng().randf() >= lifesteal) {
		return false;
	}
	RunData::get().lifesteal_effect.emit(1, player_index);
	return true;
}

bool CombatRules::handle_explode_effect(std::string_view key, engine::Vector2 position, int player_index) {
	const engine::Variant& list = RunData::get().get_player_effect(key, player_index);
	std::vector<ItemExplodingEffect*> effects;
	for (const engine::Variant& entry : list.as_list()) {
		if (auto* effect = entry.as<ItemExplodingEffect>()) {
			effects.push_back(effect);
		}
	}
	double chance = 0.0;
	for (const ItemExplodingEffect* effect : effects) {
		// Chances add up to a single roll for a single explosion: two effects of 0.25 roll once at
		// 0.5.
		chance += effect->chance;
	}
	// The empty test comes first, so no roll is made without effects, and front() below has an
	// element.
	if (effects.empty() || !Utils::get_chance_success(chance)) {
		return false;
	}

	WeaponService& weapons = WeaponService::get();
	WeaponServiceInitStatsArgs as_explosion;
	as_explosion.effects = {std::make_shared<ExplodingEffect>()};
	int damage = 0;
	for (const ItemExplodingEffect* effect : effects) {
		// Every effect adds its computed damage, whichever one made the roll succeed: 10 and 15
		// explode for 25.
		damage += weapons.init_base_stats(*WeaponStats::from_record(effect->stats), player_index, as_explosion)->damage;
	}

	// The first effect's own stats, as the data gives them, carry the rest.
	const ItemExplodingEffect& first = *effects.front();
	const auto first_stats = WeaponStats::from_record(first.stats);
	WeaponServiceExplodeArgs args;
	args.pos = Utils::get().get_random_offset_position(position, 10);
	args.damage = damage;
	args.scaling_stats = first.stats.empty() ? WeaponStats::ScalingStats() : first_stats->scaling_stats;
	args.accuracy = first_stats->accuracy;
	args.crit_chance = first_stats->crit_chance;
	args.crit_damage = first_stats->crit_damage;
	if (const auto* burning = dynamic_cast<const ItemExplodingAndBurnEffect*>(&first); burning && burning->burning_data) {
		// The explosion gets a duplicate, not the effect's own burning data.
		args.burning_data = burning->burning_data->duplicate();
	}
	args.from_player_index = player_index;
	args.is_healing = first_stats->is_healing;
	args.damage_tracking_key = first.tracking_key;
	weapons.explode(first, args);
	return true;
}

} // namespace game
