/*
 * Turns a text key and its arguments into one shown string. The key is translated, its argument
 * positions are looked up to see which take a plus or a percent sign, each argument is coloured by
 * its sign, and the placeholders are filled last. The two position tables start from the fixed
 * lists below and can be extended and cut back while the program runs. They are keyed in lower
 * case while translations are looked up in upper case, so a caller may write a key in either.
 * Number grouping stands apart from this path.
 */
#include "game/singletons/text.h"

#include "game/singletons/services.h"

#include "engine/core/strings.h"
#include "engine/core/translation.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>

namespace game {

namespace {

// Every key of a group gets all of the group's positions, counted from 0 as in the placeholders.
// The lists do not own their elements: they stay valid because the static arrays below are
// initialised from braces in place.
struct KeyGroup {
	std::initializer_list<int> positions;
	std::initializer_list<const char*> keys;
};

// Arguments that get a plus sign when they are not negative. With {0, 4}, the first and the fifth
// argument are signed and those between are shown as given.
const KeyGroup BASE_KEYS_NEEDING_OPERATOR[] = {
		{{0},
				{"stat_max_hp", "stat_damage", "stat_armor", "stat_crit_chance", "stat_luck", "stat_attack_speed",
						"stat_elemental_damage", "stat_hp_regeneration", "stat_lifesteal", "stat_melee_damage",
						"stat_percent_damage", "stat_dodge", "stat_engineering", "stat_range", "stat_ranged_damage",
						"stat_speed", "stat_harvesting", "xp_gain", "weapon_slot", "items_price", "weapons_price",
						"number_of_enemies", "map_size", "enemy_speed", "enemy_health", "enemy_damage",
						"effect_temp_stats_per_interval", "effect_temp_stats_per_interval_singular",
						"effect_piercing_damage", "effect_weapon_specific_bonus", "effect_weapon_class_bonus",
						"effect_weapon_bonus", "effect_consumable_heal", "effect_pickup_range", "effect_on_hit",
						"effect_chance_double_gold", "effect_heal_when_pickup_gold", "effect_item_box_gold",
						"effect_stat_while_not_moving", "effect_knockback", "effect_gain_stat_end_of_wave",
						"effect_gain_stat_every_killed_enemies", "effect_gold_drops", "effect_neutral_gold_drops",
						"effect_enemy_gold_drops", "effect_gain_pct_gold_start_wave",
						"effect_gain_pct_gold_start_wave_limited", "effect_free_shop_reroll",
						"effect_free_shop_reroll_plural", "effect_instant_gold_attracting", "explosion_size",
						"explosion_damage", "structure_attack_speed", "chal_stat_desc", "effect_upgrade_random_weapon",
						"effect_gold_while_moving", "effect_stat_while_moving", "effect_stat_next_wave",
						"effect_damage_against_bosses", "effect_consumable_stat_while_max", "effect_heal_on_crit_kill",
						"effect_pct_start_wave_stat", "effect_pct_stack_stat", "effect_piercing_damage_short",
						"effect_stat_on_level_up", "effect_stat_below_half_health", "effect_temp_stat_on_dodge",
						"effect_projectile", "effect_projectiles", "effect_temp_stat_on_structure_crit",
						"effect_structure_attack_speed_while_moving", "next_level_xp_needed", "effect_bouncing",
						"effect_bouncing_plural"}},
		{{0, 2},
				{"effect_unique_weapon_bonus", "effect_tier_iv_weapon_bonus", "effect_tier_i_weapon_bonus",
						"effect_additional_weapon_bonus", "effect_gold_while_not_moving",
						"effect_consumable_stat_while_max_limited", "effect_gain_stat_for_equipped_item_with_stat"}},
		{{0, 3},
				{"effect_weapon_stack", "effect_player_missing_health_damage_bonus"}},
		{{0, 4},
				{"effect_gain_stat_for_every_stat", "effect_gain_stat_for_every_perm_stat",
						"effect_gain_stat_for_every_different_stat", "effect_gain_stat_for_every_enemy",
						"effect_gain_stat_for_every_burning_enemy", "effect_gain_stat_for_every_tree",
						"effect_gain_stat_for_every_percent_player_missing_health"}},
};

// Independent of the operator list: a key may stand in both, with different positions.
// "effect_gold_while_not_moving" has 0 and 2 there but only 0 here, so its third argument gets a
// plus and no percent sign.
const KeyGroup BASE_KEYS_NEEDING_PERCENT[] = {
		{{0},
				{"next_level_xp_needed", "weapons_price", "number_of_enemies", "effect_burn_chance",
						"effect_start_wave_less_hp", "effect_deal_dmg_when_pickup_gold", "effect_deal_dmg_when_death",
						"effect_deal_dmg_when_heal", "effect_piercing_damage", "effect_piercing_damage_short",
						"info_pos_stat_crit_chance", "info_neg_stat_crit_chance", "info_pos_stat_lifesteal",
						"info_neg_stat_lifesteal", "info_pos_stat_percent_damage", "info_neg_stat_percent_damage",
						"info_pos_stat_dodge", "info_neg_stat_dodge", "info_pos_stat_speed", "info_neg_stat_speed",
						"info_pos_stat_attack_speed", "info_neg_stat_attack_speed", "info_pos_stat_luck",
						"info_neg_stat_luck", "info_pos_stat_armor", "info_neg_stat_armor", "damage_scaling",
						"effect_pickup_range", "effect_chance_double_gold", "effect_gain_pct_gold_start_wave",
						"effect_gain_pct_gold_start_wave_limited", "effect_heal_when_pickup_gold", "effect_enemy_speed",
						"effect_recycling_gains", "map_size", "effect_dodge_cap", "effect_crit_chance_cap",
						"effect_gold_on_crit_kill", "effect_heal_on_crit_kill", "effect_explode_custom",
						"effect_convert_stat_end_of_wave", "effect_convert_stat_temp_half_wave", "effect_gold_drops",
						"effect_neutral_gold_drops", "effect_enemy_gold_drops", "effect_harvesting_growth",
						"effect_instant_gold_attracting", "effect_explode_on_death", "effect_explode_on_consumable",
						"effect_burning_cooldown_reduction", "effect_burning_cooldown_increase", "effect_explode_melee",
						"effect_gold_while_moving", "effect_gold_while_not_moving", "effect_deal_dmg_when_dodge",
						"effect_heal_when_dodge", "effect_damage_against_bosses", "effect_structures_cooldown_reduction",
						"effect_pct_start_wave_stat", "effect_pct_stack_stat", "effect_specific_item_price",
						"effect_accuracy", "effect_burning_enemy_speed_neg", "effect_weapon_scaling_stats",
						"effect_item_slow_on_hit", "effect_enemy_percent_damage_taken",
						"effect_enemy_percent_damage_taken_once", "effect_spawn_landmine_on_death",
						"effect_structure_attack_speed_while_moving"}},
		{{1},
				{"effect_increase_stat_gains", "effect_reduce_stat_gains", "info_pos_stat_harvesting"}},
		{{2},
				{"effect_player_missing_health_damage_bonus",
						"effect_gain_stat_for_every_percent_player_missing_health", "effect_hp_regen_bonus_double",
						"effect_hp_regen_bonus_triple"}},
		{{0, 2},
				{"effect_remove_speed", "effect_giant_crit_damage", "effect_burning_enemy_hp_percent_damage"}},
		{{0, 3},
				{"effect_weapon_slow_on_hit"}},
		{{1, 3},
				{"info_pos_stat_harvesting_limited"}},
};

// Flattens the groups into one entry per key. Keys go in as written while lookups lower-case
// theirs, so a key listed with a capital would never be found.
template <std::size_t N>
Text::KeyTable build_table(const KeyGroup (&groups)[N]) {
	Text::KeyTable table;
	for (const KeyGroup& group : groups) {
		for (const char* key : group.keys) {
			// emplace keeps the first entry: a key repeated in a later group would not gain that
			// group's positions, so all positions of a key belong in one group.
			table.emplace(key, std::vector<int>(group.positions));
		}
	}
	return table;
}

bool contains(const std::vector<int>& positions, int position) {
	return std::find(positions.begin(), positions.end(), position) != positions.end();
}

} // namespace

// Returns the installed text builder when it is a Text, and otherwise puts a new one in its place.
// The cast is needed because the services may hold another kind of builder.
Text& Text::get() {
	Services& all = services();
	if (auto* installed = dynamic_cast<Text*>(&all.text_builder())) {
		return *installed;
	}
	auto fresh = std::make_unique<Text>();
	// Taken before the move, which empties `fresh` but leaves the object itself where it is.
	Text& text = *fresh;
	all.set_text_builder(std::move(fresh));
	return text;
}

// Each Text builds its own tables, so merging or erasing keys never alters the fixed lists.
Text::Text()
	: keys_needing_operator(build_table(BASE_KEYS_NEEDING_OPERATOR)),
	  keys_needing_percent(build_table(BASE_KEYS_NEEDING_PERCENT)) {}

std::string Text::to_lower(std::string_view text) { return engine::strings::to_lower(text); }

std::string Text::to_upper(std::string_view text) { return engine::strings::to_upper(text); }

// A key without an entry gives an empty list, which means that no argument is signed.
std::vector<int> Text::get_args_needing_operator(std::string_view key) const {
	auto it = keys_needing_operator.find(to_lower(key));
	return it == keys_needing_operator.end() ? std::vector<int>() : it->second;
}

std::vector<int> Text::get_args_needing_percent(std::string_view key) const {
	auto it = keys_needing_percent.find(to_lower(key));
	return it == keys_needing_percent.end() ? std::vector<int>() : it->second;
}

// A negative value already carries its minus, so it gets nothing. Zero and an empty value count as
// positive: "0" is shown as "+0". Spaces before the minus are ignored.
std::string Text::get_operator(const std::string& value) {
	const std::string_view shown = engine::strings::trim(value);
	if (!shown.empty() && shown.front() == '-') {
		return "";
	}
	return "+";
}

// With both flags "5" becomes "+5%" and "-5" becomes "-5%".
std::string Text::get_value(const std::string& value, bool add_operators, bool add_percent) {
	std::string shown = value;
	if (add_operators) {
		shown = get_operator(value) + shown;
	}
	if (add_percent) {
		shown += "%";
	}
	return shown;
}

std::string Text::text(const std::string& key, const std::vector<std::string>& args,
		const std::vector<Sign>& arg_signs) const {
	if (key == EMPTY_KEY) {
		return "";
	}
	// Translation keys are upper case; a key written in another case is the
	// same key, and an untranslated one still shows as it was written.
	engine::TranslationServer& translations = services().translations();
	const std::string upper = to_upper(key);
	std::string working = translations.translate(upper);
	// Getting the upper-case key back is taken to mean that there is no translation.
	if (working == upper) {
		working = key;
	}

	// Looked up by the key, not by the translated text, so the same arguments are signed in every
	// language.
	const std::vector<int> operators = get_args_needing_operator(key);
	const std::vector<int> percents = get_args_needing_percent(key);

	// A plain name such as a stat's has no place for its amount, so one is put in front: for
	// "stat_max_hp" and the argument "5", the text starts with "+5 ". A translation that places
	// {0} itself is left alone.
	if (contains(operators, 0) && working.find("{0}") == std::string::npos) {
		working = "{0} " + working;
	}

	std::vector<std::string> replacements;
	replacements.reserve(args.size());
	for (std::size_t i = 0; i < args.size(); ++i) {
		Sign sign = Sign::NEUTRAL;
		// With at least as many signs as arguments, each argument takes its own. With fewer, the
		// first sign serves for all: three arguments and two signs use only the first. With none,
		// all stay neutral.
		if (arg_signs.size() >= args.size()) {
			sign = arg_signs[i];
		} else if (!arg_signs.empty()) {
			sign = arg_signs.front();
		}
		const int position = static_cast<int>(i);
		// Plus and percent signs are added before colouring, so they share the colour of their
		// number.
		replacements.push_back(
				colored(get_value(args[i], contains(operators, position), contains(percents, position)), sign));
	}
	return engine::TranslationServer::format(working, replacements);
}

// Groups the digits in threes with commas. `neg` forces a minus on a positive number, and a number
// already negative still shows just one: 5 and -5 both give "-5" with it.
std::string Text::get_formatted_number(std::int64_t number, bool neg) {
	const bool negative = number < 0;
	// Through unsigned so the lowest int64 has a magnitude too.
	const std::uint64_t magnitude =
			negative ? static_cast<std::uint64_t>(-(number + 1)) + 1 : static_cast<std::uint64_t>(number);
	const std::string digits = std::to_string(magnitude);
	std::string grouped;
	// The digits left over in front of the full groups. For 1234567 this is 1, so commas go before
	// indexes 1 and 4: "1,234,567". For 123456 it is 0, and the test for index 0 below prevents a
	// leading comma.
	const std::size_t lead = digits.size() % 3;
	for (std::size_t i = 0; i < digits.size(); ++i) {
		if (i != 0 && i % 3 == lead) {
			grouped += ',';
		}
		grouped += digits[i];
	}
	return (neg || negative ? "-" : "") + grouped;
}

// Adds the keys that `into` lacks and returns just those, in lower case. Entries already there
// keep their positions and are not reported, so passing the result to erase_keys undoes the merge
// without removing them.
std::vector<std::string> Text::merge_keys(KeyTable& into, const KeyTable& from) {
	std::vector<std::string> added;
	for (const auto& [key, positions] : from) {
		std::string lowered = to_lower(key);
		// The key is passed as a copy, since it is still needed for the returned list.
		if (into.emplace(lowered, positions).second) {
			added.push_back(std::move(lowered));
		}
	}
	return added;
}

// Keys that are not in the table are passed over, so erasing the same list twice does no harm.
void Text::erase_keys(KeyTable& from, const std::vector<std::string>& keys) {
	for (const std::string& key : keys) {
		from.erase(to_lower(key));
	}
}

} // namespace game
