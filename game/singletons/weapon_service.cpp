/*
 * Works out weapon, structure and burn numbers from the player's stats and effects, and sends
 * projectiles and explosions to a replaceable hooks object that makes the nodes. Attack speed
 * flows from get_structure_attack_speed, in percent, through apply_structure_attack_speed_effects,
 * which turns it into a fraction for the cooldown formula. A special projectile gets its aim
 * first, then spawn_projectile merges in the player's critical-hit effects before the hooks take
 * over. The hooks object is the state these methods share; stats and effects are read anew on each
 * call.
 */
#include "game/singletons/weapon_service.h"

#include "game/effects/burning_data.h"
#include "game/effects/null_effect.h"
#include "game/effects/record_values.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/entities/rand_enemy_source.h"
#include "game/entities/units/unit/unit.h"
#include "game/items/item_enums.h"
#include "game/items/set_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/combat_node_hooks.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/weapons/combat_sounds.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

double effect_number(std::string_view key, int player_index) {
	return RunData::get().get_player_effect(key, player_index).as_real();
}

double stat(std::string_view key, int player_index) { return Utils::get().get_stat(key, player_index); }

// Cuts the fraction off, where `rounded` goes to the nearest whole number: 8.5 gives 8 here and 9
// there. Swapping the two shifts damage and cooldown values.
int whole(double number) { return static_cast<int>(Utils::whole_part(number)); }

int rounded(double number) { return static_cast<int>(std::llround(number)); }

} // namespace

WeaponService::WeaponService() : _node_hooks(std::make_unique<CombatNodeHooks>()) {}

WeaponService::~WeaponService() = default;

WeaponService& WeaponService::get() { return services().weapon_service(); }

void WeaponService::set_node_hooks(std::unique_ptr<CombatNodeHooks> hooks) {
	// Passing null restores the default hooks. Together with the constructor this keeps the
	// pointer set, which explode and spawn_projectile rely on when they use it unchecked.
	_node_hooks = hooks ? std::move(hooks) : std::make_unique<CombatNodeHooks>();
}

int WeaponService::apply_damage_bonus(int value, int player_index) const {
	const double factor = 1.0 + stat("stat_percent_damage", player_index) / 100.0;
	return std::max(1, rounded(std::max(1, value) * factor));
}

double WeaponService::sum_scaling_stat_values(const ScalingStats& scaling_stats, int player_index) const {
	double total = 0.0;
	for (const auto& [key, coefficient] : scaling_stats) {
		const double amount =
				key == "stat_levels" ? RunData::get().get_player_level(player_index) : stat(key, player_index);
		total += amount * coefficient;
	}
	return total;
}

int WeaponService::apply_scaling_stats_to_damage(int damage, const ScalingStats& scaling_stats, int player_index) const {
	// Adds the whole sum before cutting, so fractions of several stats can add up to a point.
	// Damage 5 with a stat of 7 at 0.5 gives 8.5, cut to 8; the result never drops below 1.
	return std::max(1, whole(damage + sum_scaling_stat_values(scaling_stats, player_index)));
}

// Returns the first pair with that key, or null. The pointer leads into the caller's list and is
// valid only while that list lives and stays unchanged.
const std::pair<std::string, double>* WeaponService::find_scaling_stat(
		std::string_view stat_key, const ScalingStats& scaling_stats) {
	auto it = std::find_if(scaling_stats.begin(), scaling_stats.end(),
			[&](const auto& pair) { return pair.first == stat_key; });
	return it == scaling_stats.end() ? nullptr : &*it;
}

int WeaponService::apply_inverted_health_bonus(
		int value, int per_health_percent_amount, int current_health, int max_health) {
	if (max_health == 0 || per_health_percent_amount == 0) {
		return 0;
	}
	// The casts avoid integer division, which would turn any partial health into 0 and count it as
	// all missing.
	const double missing_percent =
			std::max(0.0, 1.0 - static_cast<double>(current_health) / static_cast<double>(max_health)) * 100.0;
	return rounded(value * missing_percent / per_health_percent_amount);
}

int WeaponService::apply_attack_speed_mod_to_cooldown(int cooldown, double attack_speed) {
	// `attack_speed` is a fraction. At 0.5 a cooldown of 60 becomes 60 / 1.5 = 40, at -0.5 it
	// becomes 60 × 1.5 = 90. Multiplying on the negative side avoids a division by zero at -1.
	const double changed = attack_speed < 0.0 ? cooldown * (1.0 + std::abs(attack_speed)) : cooldown / (1.0 + attack_speed);
	return std::max(MIN_COOLDOWN, whole(changed));
}

double WeaponService::get_structure_attack_speed(int player_index) const {
	ScalingStats reductions;
	for (const engine::Variant& entry : RunData::get().get_player_effect("structures_cooldown_reduction", player_index).as_list()) {
		if (entry.is_list() && entry.as_list().size() >= 2 && entry.as_list()[0].is_string()) {
			// The second number is a percentage of the named stat: 50 with a stat of 20 adds 10 to
			// the attack speed. Malformed entries are skipped.
			reductions.emplace_back(entry.as_list()[0].as_string(), entry.as_list()[1].as_real() / 100.0);
		}
	}
	return stat("structure_attack_speed", player_index) + sum_scaling_stat_values(reductions, player_index);
}

int WeaponService::apply_structure_attack_speed_effects(int cooldown, int player_index) const {
	// Without this early return, the lower limit MIN_COOLDOWN would be applied to a cooldown of 0
	// or below.
	if (cooldown <= 0) {
		return cooldown;
	}
	return apply_attack_speed_mod_to_cooldown(cooldown, get_structure_attack_speed(player_index) / 100.0);
}

// Follows the same steps as WeaponRules::init_burning_data, so a change to the burn rules has to
// go into both for the two to agree.
std::shared_ptr<BurningData> WeaponService::init_burning_data(
		const BurningData* base, int player_index, bool is_global, bool is_structure) const {
	auto burn = base ? std::make_shared<BurningData>(base->chance, base->damage, base->duration, base->spread, base->type)
					 : std::make_shared<BurningData>();
	// Remembers whether the burn had a chance of its own before the global one fills it in; a
	// structure without one takes the elemental and general damage bonuses below.
	const bool had_burning = burn->chance > 0.0;
	RunData& run = RunData::get();
	if (!is_global) {
		if (const auto* global = run.get_player_effect("burn_chance", player_index).as<BurningData>()) {
			if (!had_burning) {
				burn->chance = global->chance;
				burn->damage = global->damage;
				burn->duration = global->duration;
			} else {
				burn->damage += global->damage;
			}
		}
	}
	burn->spread += whole(effect_number("burning_spread", player_index));
	if (!is_structure || !had_burning) {
		burn->damage += whole(stat("stat_elemental_damage", player_index));
		burn->damage = apply_damage_bonus(burn->damage, player_index);
	} else {
		const double factor = 1.0 + stat("structure_percent_damage", player_index) / 100.0;
		// Elemental damage plays no part here: a structure's own burn of 4 at 25 percent structure
		// damage becomes 5.
		burn->damage = std::max(1, rounded(burn->damage * factor));
	}
	return burn;
}

std::string WeaponService::get_scaling_stats_icon_text(const ScalingStats& scaling_stats) const {
	std::string text;
	for (const auto& [key, coefficient] : scaling_stats) {
		text += Utils::get().get_scaling_stat_icon_text(key, coefficient);
	}
	return text;
}

bool WeaponService::should_spawn_landmines_on_enemy_death(
		const WeaponStats* source_stats, bool was_burning, int player_index) const {
	for (const engine::Variant& entry : RunData::get().get_player_effect("landmines_on_death_chance", player_index).as_list()) {
		if (!entry.is_list() || entry.as_list().size() < 2 || !entry.as_list()[0].is_string()) {
			continue;
		}
		const std::string& key = entry.as_list()[0].as_string();
		// The chance is rolled before the match is checked, so an entry that cannot apply still
		// goes through its roll. Reordering this would shift later rolls of a seeded run. The
		// first entry that succeeds and matches ends the loop.
		if (!Utils::get_chance_success(entry.as_list()[1].as_real() / 100.0)) {
			continue;
		}
		if (source_stats && find_scaling_stat(key, source_stats->scaling_stats)) {
			return true;
		}
		// Burning counts as elemental damage even when the source does not scale with it or there
		// are no source stats.
		if (key == "stat_elemental_damage" && was_burning) {
			return true;
		}
	}
	return false;
}

std::string WeaponService::get_weapon_stats_text(const WeaponData& weapon, int player_index) const {
	if (!weapon.stats) {
		return "";
	}
	Args args;
	args.weapon_id = weapon.weapon_id;
	args.sets = weapon.sets;
	args.effects = weapon.effects;
	std::shared_ptr<WeaponStats> live;
	if (const auto* melee = dynamic_cast<const MeleeWeaponStats*>(weapon.stats.get())) {
		live = init_melee_stats(*melee, player_index, args);
	} else if (const auto* ranged = dynamic_cast<const RangedWeaponStats*>(weapon.stats.get())) {
		live = init_ranged_stats(*ranged, player_index, false, args);
	} else {
		// Covers stats that are neither melee nor ranged, so `live` is set on every path before
		// its text is asked for with the base stats.
		live = init_base_stats(*weapon.stats, player_index, args);
	}
	return live->get_text(*weapon.stats, player_index, weapon.effects);
}

std::vector<std::shared_ptr<Effect>> WeaponService::set_projectile_effects(
		const std::vector<std::shared_ptr<Effect>>& effects, int player_index) const {
	std::vector<std::shared_ptr<Effect>> copies;
	copies.reserve(effects.size());
	for (const auto& effect : effects) {
		if (effect) {
			// Duplicates are needed because the values are raised below; changing the originals
			// would add the player's bonus again with each projectile.
			copies.push_back(effect->duplicate());
		}
	}
	// A negative index, the default in the arguments, means no player, so there are no player
	// effects to merge.
	if (player_index < 0) {
		return copies;
	}
	for (std::string_view key : {"pierce_on_crit", "bounce_on_crit"}) {
		const int value = whole(effect_number(key, player_index));
		if (value <= 0) {
			continue;
		}
		bool found = false;
		for (const auto& effect : copies) {
			if (effect->key == key) {
				// The bonus joins an effect that already has the key: 1 on the projectile and 2
				// from the player make 3. If none has it, a NullEffect is added to carry the key
				// and value.
				effect->value += value;
				found = true;
			}
		}
		if (!found) {
			auto added = std::make_shared<NullEffect>();
			added->key = std::string(key);
			added->value = value;
			copies.push_back(std::move(added));
		}
	}
	return copies;
}

engine::Node* WeaponService::spawn_projectile(engine::Vector2 position, const RangedWeaponStats& stats,
		double direction, engine::Node* from, const WeaponServiceSpawnProjectileArgs& args) {
	WeaponServiceSpawnProjectileArgs with_effects = args;
	// The player's critical-hit bonuses are merged here, so callers pass the plain effects;
	// passing already merged ones would count the bonus twice.
	with_effects.effects = set_projectile_effects(args.effects, args.from_player_index);
	return _node_hooks->spawn_projectile(position, stats, direction, from, with_effects);
}

engine::Node* WeaponService::manage_special_spawn_projectile(engine::Node2D& unit, const RangedWeaponStats& stats,
		double direction, bool auto_target_enemy, engine::Node* entity_spawner, engine::Node* from,
		WeaponServiceSpawnProjectileArgs args) {
	const engine::Vector2 position = unit.get_global_position();
	CombatSounds::play_random_2d(unit, stats.shooting_sounds, position, 0.0, 0.2);
	if (auto_target_enemy) {
		if (auto* source = dynamic_cast<RandEnemySource*>(entity_spawner)) {
			// The given direction stays in force when the spawner is no enemy source, finds no
			// enemy or returns one already queued for deletion.
			if (Unit* target = source->get_rand_enemy(dynamic_cast<const Unit*>(&unit));
					target && !target->is_queued_for_deletion()) {
				direction = position.angle_to_point(target->get_global_position());
			}
		}
	}
	args.deferred = true;
	// Set after aiming, so the knockback follows the final direction. This and the deferred flag
	// replace whatever the caller put there.
	args.knockback_direction = engine::Vector2::from_angle(direction);
	return spawn_projectile(position, stats, direction, from, args);
}

engine::Node* WeaponService::explode(const ExplodingEffect& effect, const WeaponServiceExplodeArgs& args) {
	return _node_hooks->explode(effect, args);
}

} // namespace game
