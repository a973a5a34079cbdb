/*
 * Builds the default contents of a player's effects dictionary and copies a player record without
 * sharing its burning record. The key tables below are the source for both the dictionary and the
 * list of non-stat names, so the two agree as long as both walk the same tables. Stats are built
 * separately and merged in last, together with the content-pack stats that the catalogue holds at
 * that moment.
 */
#include "game/singletons/player_run_data.h"

#include "game/effects/burning_data.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/services.h"

namespace game {

namespace {

// Stats that start at 0 whatever `all_null_values` says. Those with another default are set by
// hand in `init_stats`.
constexpr const char* ZERO_STATS[] = {"stat_armor", "stat_crit_chance", "stat_luck", "stat_attack_speed",
		"stat_elemental_damage", "stat_hp_regeneration", "stat_lifesteal", "stat_melee_damage", "stat_percent_damage",
		"stat_dodge", "stat_engineering", "stat_range", "stat_ranged_damage", "stat_speed", "stat_harvesting", "xp_gain",
		"number_of_enemies", "consumable_heal", "burning_cooldown_reduction", "burning_cooldown_increase",
		"burning_spread", "piercing", "piercing_damage", "pickup_range", "chance_double_gold", "bounce",
		"bounce_damage", "heal_when_pickup_gold", "item_box_gold", "knockback", "lose_hp_per_second", "map_size",
		"gold_drops", "enemy_health", "enemy_damage", "enemy_speed", "boss_strength", "explosion_size",
		"explosion_damage", "damage_against_bosses", "items_price", "reroll_price", "hit_protection", "weapons_price",
		"structure_attack_speed", "structure_percent_damage", "structure_range"};

constexpr const char* GAIN_KEYS[] = {"gain_stat_max_hp", "gain_stat_armor", "gain_stat_crit_chance",
		"gain_stat_luck", "gain_stat_attack_speed", "gain_stat_elemental_damage", "gain_stat_hp_regeneration",
		"gain_stat_lifesteal", "gain_stat_melee_damage", "gain_stat_percent_damage", "gain_stat_dodge",
		"gain_stat_engineering", "gain_stat_range", "gain_stat_ranged_damage", "gain_stat_speed",
		"gain_stat_harvesting", "gain_stat_curse", "gain_explosion_damage", "gain_piercing_damage",
		"gain_bounce_damage", "gain_damage_against_bosses"};

// Pairs a key with its starting number, for effects where 0 would be the wrong default.
struct Default {
	const char* key;
	long long value;
};

// These bypass `init_stats`, so its `all_null_values` flag has no bearing on them.
constexpr Default NONZERO_EFFECTS[] = {{"hp_start_wave", 100}, {"hp_start_next_wave", 100},
		{"max_ranged_weapons", 999}, {"max_melee_weapons", 999}, {"can_attack_while_moving", 1},
		{"max_weapon_tier", 99}, {"can_burn_enemies", 1}, {"max_turret_count", PlayerRunData::LARGE_NUMBER}};

constexpr const char* ZERO_EFFECTS[] = {"no_melee_weapons", "no_ranged_weapons", "no_duplicate_weapons", "pacifist",
		"cryptid", "gain_pct_gold_start_wave", "torture", "recycling_gains", "one_shot_trees", "group_structures",
		"trees", "trees_start_wave", "min_weapon_tier", "hp_shop", "free_rerolls", "instant_gold_attracting",
		"double_boss", "neutral_gold_drops", "enemy_gold_drops", "wandering_bots", "danger_enemy_health",
		"danger_enemy_damage", "heal_on_crit_kill", "minimum_weapons_in_shop", "destroy_weapons",
		"extra_loot_aliens_next_wave", "extra_loot_aliens", "no_heal", "tree_turrets", "special_enemies_last_wave",
		"accuracy", "projectiles", "upgraded_baits", "burning_enemy_speed", "weapon_slot_upgrades",
		"next_level_xp_needed", "all_weapons_count_for_sets", "structures_can_crit", "pierce_on_crit",
		"bounce_on_crit", "consumable_heal_over_time", "lock_current_weapons", "knockback_aura",
		"level_upgrades_modifications", "enemy_fruit_drops", "poisoned_fruit", "heal_on_kill",
		"gold_on_cursed_enemy_kill", "loot_alien_speed", "bonus_non_elemental_damage_against_burning_targets",
		"item_steals", "item_steals_spawns_random_elite", "disable_item_locking", "crate_chance", "loot_alien_chance",
		"materials_per_living_enemy", "negative_knockback", "curse_locked_items", "reload_when_pickup_gold",
		"increase_material_value", "stronger_elites_on_kill", "stronger_loot_aliens_on_kill"};

// Each of these starts as an empty list, not as 0. A key moved between this table and a numeric
// one changes the type its readers find.
constexpr const char* LIST_EFFECTS[] = {"dmg_when_pickup_gold", "dmg_when_death", "dmg_when_heal", "dmg_on_dodge",
		"heal_on_dodge", "remove_speed", "starting_item", "cursed_starting_item", "starting_weapon",
		"cursed_starting_weapon", "projectiles_on_death", "burning_enemy_hp_percent_damage", "weapon_class_bonus",
		"weapon_bonus", "unique_weapon_effects", "additional_weapon_effects", "tier_iv_weapon_effects",
		"tier_i_weapon_effects", "gold_on_crit_kill", "temp_stats_while_not_moving", "temp_stats_while_moving",
		"temp_stats_on_hit", "stats_end_of_wave", "stat_links", "structures", "explode_on_hit", "explode_when_below_hp",
		"convert_stats_end_of_wave", "explode_on_death", "alien_eyes", "upgrade_random_weapon",
		"extra_enemies_next_wave", "stats_next_wave", "consumable_stats_while_max", "temp_consumable_stats_while_max",
		"explode_on_consumable", "explode_on_consumable_burning", "structures_cooldown_reduction",
		"convert_stats_half_wave", "stats_on_level_up", "temp_stats_on_dodge", "stats_below_half_health",
		"guaranteed_shop_items", "specific_items_price", "minimum_weapon_cooldowns", "maximum_weapon_cooldowns",
		"weapon_scaling_stats", "slow_on_hit", "enemy_percent_damage_taken", "gain_stat_for_equipped_item_with_stat",
		"landmines_on_death_chance", "temp_stats_on_structure_crit", "gain_stat_for_every_step_after_equip",
		"decaying_stats_on_consumable", "decaying_stats_on_hit", "temp_stats_per_interval", "stats_on_fruit",
		"duplicate_item", "gain_stat_when_attack_killed_enemies", "extra_item_in_crate",
		"bonus_damage_against_targets_above_hp", "bonus_damage_against_targets_below_hp", "modify_every_x_projectile",
		"giant_crit_damage", "bonus_weapon_class_damage_against_cursed_enemies", "item_steals_spawns_enemy",
		"explode_on_overkill", "gain_stat_for_duplicate_items", "convert_bonus_gold", "remove_shop_items",
		"charm_on_hit", "weapon_type_bonus", "scale_materials_with_distance", "increase_tier_on_reroll",
		"gain_stats_on_reroll", "hp_regen_bonus"};

// Named once because three functions use it: the dictionary builder, the name list and
// `duplicate`, which must find the same entry to separate it.
constexpr const char* BURN_KEY = "burn_chance";

} // namespace

// Building even an empty record reads the stat catalogue through `services()`, so the services
// must be reachable by then.
PlayerRunData::PlayerRunData() : effects(init_effects()) {}

PlayerRunData PlayerRunData::duplicate() const {
	PlayerRunData copy = *this; // lists are new vectors of shared entries; the dictionary is copied deeply
	// Copying the dictionary still leaves both records pointing at one burning object, so the
	// copy's entry is replaced with a duplicate. If the key is missing or holds something else,
	// the entry stays as copied.
	if (const engine::Variant* burn = effects.find(BURN_KEY)) {
		if (const auto* record = burn->as<BurningData>()) {
			copy.effects.set(BURN_KEY, engine::Variant(record->duplicate()));
		}
	}
	return copy;
}

engine::VariantMap PlayerRunData::init_stats(bool all_null_values) {
	engine::VariantMap stats;
	// Turns a default into 0 when the blank form is asked for: "stat_max_hp" is 10 normally and 0
	// with `all_null_values`.
	auto full = [all_null_values](long long value) { return all_null_values ? 0LL : value; };
	stats.set("stat_max_hp", full(DEFAULT_MAX_HP));
	stats.set("hp_cap", full(LARGE_NUMBER));
	stats.set("speed_cap", full(LARGE_NUMBER));
	stats.set("crit_chance_cap", full(LARGE_NUMBER));
	// Deliberately outside `full`, so the blank form keeps this cap at 60.
	stats.set("dodge_cap", 60);
	stats.set("weapon_slot", full(6));
	stats.set("harvesting_growth", full(5));
	for (const char* key : ZERO_STATS) {
		stats.set(key, 0);
	}
	for (const StatEntry& entry : services().catalogue().stats) {
		// The `has` test protects defaults set above: a pack entry named "weapon_slot" would leave
		// it at 6. Entries not marked as pack stats are skipped, so a new base stat has to be
		// added here or to the table.
		if (entry.is_dlc_stat && !stats.has(entry.stat_name)) {
			stats.set(entry.stat_name, 0);
		}
	}
	return stats;
}

engine::VariantMap PlayerRunData::init_effects() {
	engine::VariantMap effects;
	for (const char* key : GAIN_KEYS) {
		effects.set(key, 0);
	}
	for (const Default& entry : NONZERO_EFFECTS) {
		effects.set(entry.key, entry.value);
	}
	for (const char* key : ZERO_EFFECTS) {
		effects.set(key, 0);
	}
	// A fresh object on each call, since a shared one would let one player's burns show up in
	// another's dictionary.
	effects.set(BURN_KEY, engine::Variant(std::make_shared<BurningData>()));
	for (const char* key : LIST_EFFECTS) {
		effects.set(key, engine::VariantList());
	}
	// Uses the normal defaults, not the blank form. Should a stat share its name with an effect
	// key, the value already stored wins, which keeps a list or burning record from being
	// overwritten by a number.
	for (const auto& [key, value] : init_stats()) {
		if (!effects.has(key)) {
			effects.set(key, value);
		}
	}
	return effects;
}

const std::vector<std::string>& PlayerRunData::effect_key_names() {
	// Built on the first call and reused afterwards, so the returned reference stays valid for
	// later callers. Catalogue stats play no part, which is why caching is possible.
	static const std::vector<std::string> names = [] {
		std::vector<std::string> all;
		// The tables are walked in the same order as in `init_effects`; a new table must be added
		// to both functions at the same place. With 21 gain keys, index 0 is "gain_stat_max_hp"
		// and index 21 is "hp_start_wave".
		for (const char* key : GAIN_KEYS) {
			all.emplace_back(key);
		}
		for (const Default& entry : NONZERO_EFFECTS) {
			all.emplace_back(entry.key);
		}
		for (const char* key : ZERO_EFFECTS) {
			all.emplace_back(key);
		}
		all.emplace_back(BURN_KEY);
		for (const char* key : LIST_EFFECTS) {
			all.emplace_back(key);
		}
		return all;
	}();
	return names;
}

} // namespace game
