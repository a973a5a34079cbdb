/*
 * Computes the numbers, icon texts and projectile nodes that effects ask for, straight from stats
 * records and the player's current stats. The class holds no data of its own: stats come from
 * Utils, player effects from RunData and the scene loader from Services, looked up on every call,
 * so these services must be up first. For a structure, init_stats passes burns on to
 * init_burning_data, which finishes through apply_damage_bonus or the structure percentage. These
 * calls are virtual, so a subclass that overrides one changes the results of the others too.
 */
#include "game/singletons/weapon_rules.h"

#include "game/effects/burning_data.h"
#include "game/effects/record_values.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"

#include <algorithm>
#include <cmath>

namespace game {

double WeaponRules::get_scaling_stats_value(const ScalingStats& scaling_stats, int player_index) const {
	double total = 0.0;
	for (const auto& [stat, factor] : scaling_stats) {
		total += Utils::get().get_stat(stat, player_index) * factor;
	}
	return total;
}

// A key missing from the record keeps the default of InitializedStats, such as a cooldown of 60.
// Apart from the structure burn, `use` makes no difference here.
WeaponRules::InitializedStats WeaponRules::init_stats(const engine::VariantMap& stats, int player_index,
		StatsUse use, const std::vector<std::shared_ptr<Effect>>& effects) const {
	InitializedStats live;
	live.damage = static_cast<int>(read_whole(stats, "damage", live.damage));
	live.cooldown = static_cast<int>(read_whole(stats, "cooldown", live.cooldown));
	live.nb_projectiles = static_cast<int>(read_whole(stats, "nb_projectiles", live.nb_projectiles));
	live.bounce = static_cast<int>(read_whole(stats, "bounce", live.bounce));
	if (use == StatsUse::STRUCTURE) {
		for (const auto& effect : effects) {
			// Null entries fail the cast and are skipped. With several burning effects the last
			// one wins, as each overwrites the one before.
			if (const auto* burning = dynamic_cast<const BurningEffect*>(effect.get()); burning && burning->burning_data) {
				live.burning_data = init_burning_data(burning->burning_data.get(), player_index, false, true);
			}
		}
	}
	return live;
}

std::shared_ptr<BurningData> WeaponRules::init_burning_data(
		const BurningData* base, int player_index, bool is_global, bool is_structure) const {
	// Works on a fresh copy, so the record behind `base` keeps its own numbers.
	auto burn = base ? std::make_shared<BurningData>(base->chance, base->damage, base->duration, base->spread, base->type)
					 : std::make_shared<BurningData>();
	// Must be read before the global burn is merged, since that can raise the chance above 0 and
	// the choice of damage bonus below depends on the burn's own chance.
	const bool had_burning = burn->chance > 0.0;
	RunData& run = RunData::get();
	if (!is_global) {
		if (const auto* global = run.get_player_effect("burn_chance", player_index).as<BurningData>()) {
			if (!had_burning) {
				burn->chance = global->chance;
				burn->damage = global->damage;
				burn->duration = global->duration;
			} else {
				// A burn of its own keeps its chance and duration and gains damage alone. With 3
				// damage, a global 2, elemental damage 4 and a 50 percent damage bonus, a
				// non-structure burn gets 3 + 2 + 4 = 9, then 13.5, rounded to 14.
				burn->damage += global->damage;
			}
		}
	}
	burn->spread += static_cast<int>(run.get_player_effect("burning_spread", player_index).as_int());
	if (!is_structure || !had_burning) {
		burn->damage += static_cast<int>(Utils::whole_part(Utils::get().get_stat("stat_elemental_damage", player_index)));
		burn->damage = apply_damage_bonus(burn->damage, player_index);
	} else {
		const double factor = 1.0 + Utils::get().get_stat("structure_percent_damage", player_index) / 100.0;
		burn->damage = std::max(1, static_cast<int>(std::llround(burn->damage * factor)));
	}
	return burn;
}

int WeaponRules::apply_damage_bonus(int value, int player_index) const {
	const double factor = 1.0 + Utils::get().get_stat("stat_percent_damage", player_index) / 100.0;
	// The inner limit lets a value of 0 still profit from the bonus: at 50 percent it counts as 1
	// and gives 1.5, rounded to 2. The outer one keeps 1 damage even at -100 percent.
	return std::max(1, static_cast<int>(std::llround(std::max(1, value) * factor)));
}

int WeaponRules::apply_structure_attack_speed_effects(int base_cooldown, int) const { return base_cooldown; }

int WeaponRules::apply_inverted_health_bonus(
		int value, int per_health_percent_amount, int current_health, int max_health) {
	if (max_health == 0 || per_health_percent_amount == 0) {
		return 0;
	}
	// Health above the maximum counts as nothing missing. At 25 of 100 health, 75 percent is
	// missing, so a value of 2 per 10 percent gives 15; partial steps count too.
	const double missing_percent =
			std::max(0.0, 1.0 - static_cast<double>(current_health) / static_cast<double>(max_health)) * 100.0;
	return static_cast<int>(std::llround(value * missing_percent / per_health_percent_amount));
}

std::string WeaponRules::get_scaling_stats_icon_text(const ScalingStats& scaling_stats) const {
	std::string text;
	for (const auto& [stat, factor] : scaling_stats) {
		text += Utils::get().get_scaling_stat_icon_text(stat, factor);
	}
	return text;
}

WeaponRules::ScalingStats WeaponRules::read_scaling_stats(const engine::VariantMap& stats) {
	ScalingStats pairs;
	if (stats.empty()) {
		return pairs; // no stats at all
	}
	const engine::Variant* list = stats.find("scaling_stats");
	if (!list) {
		// A record without the key scales fully with melee damage, whereas a list that is present
		// but empty means no scaling.
		return {{"stat_melee_damage", 1.0}};
	}
	for (const engine::Variant& pair : list->as_list()) {
		if (pair.is_list() && pair.as_list().size() >= 2 && pair.as_list()[0].is_string()) {
			pairs.emplace_back(pair.as_list()[0].as_string(), pair.as_list()[1].as_real());
		}
	}
	return pairs;
}

std::string WeaponRules::get_best_ranged_weapon_name(int) const { return ""; }

std::string WeaponRules::get_builder_turret_stats_text(int) const { return ""; }

void WeaponRules::explode(const ExplodingEffect&, const WeaponServiceExplodeArgs&) {}

std::unique_ptr<engine::Node> WeaponRules::instance_projectile(const engine::VariantMap& weapon_stats) const {
	const engine::Variant* path = weapon_stats.find("projectile_scene");
	if (path == nullptr || !path->is_string() || path->as_string().empty()) {
		engine::log_warning("WeaponRules: the stats name no projectile scene");
		return nullptr;
	}
	engine::ResourceLoader* loader = Services::get().resource_loader();
	if (loader == nullptr) {
		engine::log_warning("WeaponRules: no content loader for " + path->as_string());
		return nullptr;
	}
	std::string error;
	auto scene = loader->load_as<engine::PackedScene>(path->as_string(), &error);
	if (!scene) {
		engine::log_warning("WeaponRules: projectile scene " + path->as_string() + " cannot be loaded: " + error);
		return nullptr;
	}
	return scene->instantiate();
}

engine::Node* WeaponRules::manage_special_spawn_projectile(Unit&, const engine::VariantMap&, double, bool,
		engine::Node*, engine::Node*, WeaponServiceSpawnProjectileArgs) {
	return nullptr;
}

} // namespace game
