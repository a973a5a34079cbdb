/*
 * Scales an enemy's base damage, health and speed by multiplying separate factors and rounding the
 * product once at the end, so small percentages are not lost on the way. The factors are read
 * afresh from the run, the summed player stats and the endless rules on each call; only the co-op
 * tuning lives in the service. The second half ranks turret effects by their place in one fixed
 * table. The spawn list is built on that ranking: it keeps all other structures and cuts the
 * weakest turrets when the player's limit is exceeded.
 */
#include "game/singletons/entity_service.h"

#include "game/effects/items/turret_effect.h"
#include "game/singletons/endless_rules.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace game {

namespace {

// The index is the rank, so moving an entry changes which turrets survive the limit in
// get_structures_to_spawn.
constexpr std::array<std::string_view, 7> TURRET_ORDER = {"effect_builder_turret_alt", "effect_turret_rocket",
		"effect_turret_laser", "effect_dorvel", "effect_turret_flame", "effect_turret", "effect_turret_healing"};

double bounded(double factor) { return std::max(EntityService::MIN_FACTOR, factor); }

// Rounds to the nearest whole number, halves away from zero (2.5 becomes 3).
int to_whole(double number) {
	// NaN would pass through the clamp unchanged, so it is caught first, and infinities give 0 as
	// well.
	if (!std::isfinite(number)) {
		return 0;
	}
	// The clamp comes before the cast because converting a number outside the range of int has no
	// defined result.
	const double limit = static_cast<double>(std::numeric_limits<int>::max());
	return static_cast<int>(std::llround(std::clamp(number, -limit, limit)));
}

// Danger effects are read from the first player alone, not summed over the players. With no
// players there is nothing to read and the term is 0, which leaves its factor at 1.
double player_zero_effect(const RunData& run, std::string_view key) {
	return run.get_player_count() > 0 ? run.get_player_effect(key, 0).as_real() : 0.0;
}

} // namespace

EntityService& EntityService::get() { return services().entity_service(); }

double EntityService::get_curse_term(double divisor) const {
	RunData& run = RunData::get();
	// Only the first player's effects are asked whether the stat exists, but the average below
	// covers all players.
	if (run.get_player_count() == 0 || !run.get_player_effects(0).has("stat_curse")) {
		return 0.0;
	}
	const double average = std::max(0.0, Utils::get().average_all_player_stats("stat_curse"));
	// With an average of 100 and a divisor of 25 this is 10 / 25 = 0.4. The divisor must not be 0.
	return std::sqrt(average) / divisor;
}

int EntityService::get_final_enemy_damage(double from_value, int percent_modifier) const {
	const RunData& run = RunData::get();
	const int players = std::max(1, run.get_player_count());
	const double endless = EndlessRules::get_endless_factor(run);
	const double danger = bounded(1.0 + player_zero_effect(run, "danger_enemy_damage") / 100.0);
	const double accessibility = run.current_run_accessibility_settings.damage;
	// Each player beyond the first adds a fixed share: three players at 0.25 give 1 + 2 * 0.25 =
	// 1.5.
	const double coop = bounded(1.0 + (players - 1) * coop_scaling.additional_enemy_damage_per_coop_player);
	const double effects = bounded(1.0 + Utils::get().sum_all_player_stats("enemy_damage") / 100.0);
	// Curse only strengthens the endless part: endless 0.5 with a curse term of 0.4 gives 1 + 0.5
	// * 1.4 = 1.7, while endless 0 gives 1 whatever the curse.
	const double endless_factor = bounded(1.0 + endless * (1.0 + get_curse_term(25.0)));
	const double boost = bounded(1.0 + percent_modifier / 100.0);
	// A base of 10 with +20% from effects, a boost of 50 and all else at 1 gives 10 * 1.2 * 1.5 =
	// 18.
	return to_whole(from_value * danger * accessibility * coop * effects * endless_factor * boost);
}

int EntityService::get_final_enemy_health(int from_value, int percent_modifier) const {
	const RunData& run = RunData::get();
	const int players = std::max(1, run.get_player_count());
	const double endless = EndlessRules::get_endless_factor(run);
	const double danger = bounded(1.0 + player_zero_effect(run, "danger_enemy_health") / 100.0);
	const double accessibility = run.current_run_accessibility_settings.health;
	const double coop = bounded(1.0 + (players - 1) * coop_scaling.additional_enemy_health_per_coop_player);
	const double effects = bounded(1.0 + Utils::get().sum_all_player_stats("enemy_health") / 100.0);
	// Health grows 2.25 times as fast with the endless factor as damage does: endless 0.4 and a
	// curse term of 0.5 give 1 + 0.9 * 1.5 = 2.35.
	const double endless_factor = bounded(1.0 + (endless * 2.25) * (1.0 + get_curse_term(10.0)));
	const double boost = bounded(1.0 + percent_modifier / 100.0);
	return to_whole(from_value * danger * accessibility * coop * effects * endless_factor * boost);
}

int EntityService::get_final_enemy_speed(int from_value, double effects_factor, int percent_modifier) const {
	const RunData& run = RunData::get();
	const double endless = EndlessRules::get_endless_factor(run);
	// A boost below -100% would turn the enemy round: it stops instead.
	const double boost = std::max(0.0, 1.0 + percent_modifier / 100.0);
	const double accessibility = run.current_run_accessibility_settings.speed;
	// The cap is reached at an endless factor of about 23.3 (1.75 * 13.33); beyond that the speed
	// no longer grows.
	const double endless_factor = 1.0 + std::min(MAX_ENDLESS_SPEED_INCREASE, endless / ENDLESS_SPEED_DIVISOR);
	return std::max(0, to_whole(from_value * effects_factor * boost * accessibility * endless_factor));
}

// Two effects are ruled out by text key even when their class matches, so they are neither ranked
// nor counted against the turret limit.
bool EntityService::is_considered_turret(const Effect& structure_effect) {
	return structure_effect.is_class(TurretEffect::class_static_name()) &&
			structure_effect.text_key != "effect_garden" && structure_effect.text_key != "effect_wandering_bot";
}

int EntityService::get_turret_strength_rank(std::string_view text_key) {
	for (std::size_t i = 0; i < TURRET_ORDER.size(); ++i) {
		if (TURRET_ORDER[i] == text_key) {
			return static_cast<int>(i);
		}
	}
	engine::log_warning("EntityService: turret ordering is missing key " + std::string(text_key));
	// One past the last index, so unknown kinds sort behind the known ones and tie with each
	// other.
	return static_cast<int>(TURRET_ORDER.size());
}

bool EntityService::sort_turrets_by_strength(const Effect& a, const Effect& b) {
	return get_turret_strength_rank(a.text_key) < get_turret_strength_rank(b.text_key);
}

engine::VariantList EntityService::get_structures_to_spawn(int player_index) const {
	const RunData& run = RunData::get();
	engine::VariantList others;
	std::vector<std::pair<int, engine::Variant>> turrets;
	for (const engine::Variant& entry : run.get_player_effect("structures", player_index).as_list()) {
		const auto* effect = entry.as<Effect>();
		if (!effect) {
			continue; // a handle to an effect that is gone
		}
		if (is_considered_turret(*effect)) {
			// The rank is stored beside the entry, so an unknown key is logged once per entry and
			// not at each comparison of the sort.
			turrets.emplace_back(get_turret_strength_rank(effect->text_key), entry);
		} else {
			others.push_back(entry);
		}
	}
	// Stable, so turrets of equal rank keep the order of the player's list and the earlier ones
	// win the last places.
	std::stable_sort(turrets.begin(), turrets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
	const std::int64_t limit = run.get_player_effect("max_turret_count", player_index).as_int();
	// A negative limit keeps no turret and a limit above the number of turrets keeps them all:
	// five turrets with a limit of 3 keep the first three.
	const auto kept = static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(turrets.size())));
	for (std::size_t i = 0; i < kept; ++i) {
		others.push_back(turrets[i].second);
	}
	return others;
}

bool EntityService::is_offensive(const engine::Object& structure, bool stats_are_healing) {
	return structure.is_class("Turret") && !structure.is_class("Garden") && !structure.is_class("WanderingBot") &&
			!stats_are_healing;
}

bool EntityService::is_weapon_spawning_structure(std::string_view weapon_id) {
	return weapon_id == "weapon_screwdriver" || weapon_id == "weapon_wrench" || weapon_id == "weapon_pruner";
}

bool EntityService::is_weapon_spawning_structure(const RunEntry& weapon) {
	return is_weapon_spawning_structure(weapon.weapon_id);
}

} // namespace game
