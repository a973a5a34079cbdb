// How tiers look (colours, numerals, texts) and the stats popup's explanations.

#include "game/singletons/item_service.h"

#include "game/items/set_data.h"
#include "game/singletons/combat_rules.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"

#include "engine/ui/style_box.h"

#include <cmath>
#include <cstdlib>

namespace game {

namespace {

// Doubles as the mark for "this tier has no colour of its own": the two stylebox methods compare
// against it and put in a dark colour instead. A tier colour equal to it would be taken for none.
constexpr engine::Color WHITE(1.0, 1.0, 1.0, 1.0);
constexpr engine::Color BLACK(0.0, 0.0, 0.0, 1.0);
constexpr engine::Color POPUP_BORDER(0.3, 0.3, 0.3, 1.0);
constexpr double EMPTY_SLOT_ALPHA = 0.39;

// To the nearest multiple of `step`, written without trailing zeros.
std::string to_nearest(double number, double step) { return Utils::real_to_text(std::round(number / step) * step); }

std::string whole(std::int64_t number) { return Utils::whole_to_text(number); }

} // namespace

// COMMON has no case here, so it gets WHITE in both the normal and the dark version.
engine::Color ItemService::get_color_from_tier(int tier, bool dark_version) {
	switch (tier) {
	case Tier::UNCOMMON:
		return dark_version ? TIER_UNCOMMON_COLOR_DARK : TIER_UNCOMMON_COLOR;
	case Tier::RARE:
		return dark_version ? TIER_RARE_COLOR_DARK : TIER_RARE_COLOR;
	case Tier::LEGENDARY:
		return dark_version ? TIER_LEGENDARY_COLOR_DARK : TIER_LEGENDARY_COLOR;
	case Tier::DANGER_0:
		return dark_version ? TIER_DANGER_0_COLOR_DARK : TIER_DANGER_0_COLOR;
	case Tier::DANGER_4:
		return dark_version ? TIER_DANGER_4_COLOR_DARK : TIER_DANGER_4_COLOR;
	case Tier::DANGER_5:
		return dark_version ? TIER_DANGER_5_COLOR_DARK : TIER_DANGER_5_COLOR;
	default:
		return WHITE;
	}
}

// Gives a translation key, not text to show. Any tier without a case, the danger tiers included,
// ends up as legendary, and get_tier_number likewise answers "IV" for it.
std::string ItemService::get_tier_text(int tier) {
	switch (tier) {
	case Tier::COMMON:
		return "TIER_COMMON";
	case Tier::UNCOMMON:
		return "TIER_UNCOMMON";
	case Tier::RARE:
		return "TIER_RARE";
	default:
		return "TIER_LEGENDARY";
	}
}

std::string ItemService::get_tier_number(int tier) {
	switch (tier) {
	case Tier::COMMON:
		return "";
	case Tier::UNCOMMON:
		return "II";
	case Tier::RARE:
		return "III";
	default:
		return "IV";
	}
}

std::string ItemService::get_category_text(Category category) {
	return category == Category::ITEM ? "CATEGORY_ITEM" : "CATEGORY_WEAPON";
}

std::string ItemService::get_weapon_sets_text(const std::vector<std::shared_ptr<SetData>>& weapon_sets) {
	std::string text;
	for (const auto& set : weapon_sets) {
		// Null sets are skipped before the separator is added, so they leave no stray comma.
		if (!set) {
			continue;
		}
		if (!text.empty()) {
			text += ", ";
		}
		text += tr(set->name);
	}
	return text;
}

// A tier without a colour gets a black background, with a grey border on a popup and a black one
// elsewhere.
void ItemService::change_panel_stylebox_from_tier(engine::StyleBoxFlat& stylebox, int tier, bool is_popup) {
	const engine::Color color = get_color_from_tier(tier);
	stylebox.border_color = color == WHITE ? (is_popup ? POPUP_BORDER : BLACK) : color;
	const engine::Color dark = get_color_from_tier(tier, true);
	// Only the colour is replaced: the box keeps the opacity it had, so the method can be applied
	// again and again to the same box.
	stylebox.bg_color = (dark == WHITE ? BLACK : dark).with_alpha(stylebox.bg_color.a);
}

void ItemService::change_inventory_element_stylebox_from_tier(engine::StyleBoxFlat& stylebox, int tier, double alpha) {
	const engine::Color color = get_color_from_tier(tier);
	// The caller's alpha applies only to tiers with a colour; the others take the fixed 0.39.
	stylebox.bg_color = color == WHITE ? BLACK.with_alpha(EMPTY_SLOT_ALPHA) : color.with_alpha(alpha);
}

// Builds a translation key from the sign and the stat, then fills it with arguments whose order
// must match the placeholders of the translated text. A "stat_dodge" of -5 gives
// INFO_NEG_STAT_DODGE with "5" and the dodge cap; 0 counts as positive.
std::string ItemService::get_stat_description_text(std::string_view stat_name, int value, int player_index) const {
	const std::string stat = Text::to_upper(stat_name);
	std::string key = std::string("INFO_") + (value >= 0 ? "POS_" : "NEG_") + stat;
	const RunData& run = RunData::get();
	// The key already carries the sign, so the text gets the number without it.
	const std::int64_t magnitude = std::llabs(static_cast<long long>(value));
	std::vector<std::string> args;

	if (stat == "STAT_ARMOR") {
		// The distance of the coefficient from 1 serves both directions: 0.8 shows as 20 and 1.25
		// as 25, and the key says whether that is good or bad.
		const double reduction = std::abs(1.0 - CombatRules::get_armor_coef(value)) * 100.0;
		args = {whole(std::llround(reduction))};
	} else if (stat == "STAT_HARVESTING") {
		if (value >= 0) {
			// Only a value of 0 or more uses the limited text, though both variants receive the
			// same four arguments.
			key += "_LIMITED";
		}
		args = {whole(magnitude), Utils::real_to_text(run.get_player_effect("harvesting_growth", player_index).as_real()),
				whole(run.nb_of_waves), whole(RunData::ENDLESS_HARVESTING_DECREASE)};
	} else if (stat == "STAT_LIFESTEAL") {
		args = {whole(magnitude), "10"};
	} else if (stat == "STAT_HP_REGENERATION") {
		const double interval = CombatRules::get_hp_regeneration_timer(value);
		// The same rate told two ways: an interval of 4 gives "1", "4" and "0.25", the last being
		// the inverse of the interval.
		args = {"1", to_nearest(interval, 0.01), to_nearest(1.0 / interval, 0.01)};
	} else if (stat == "STAT_DODGE") {
		args = {whole(magnitude), Utils::real_to_text(run.get_player_effect("dodge_cap", player_index).as_real()) + "%"};
	} else if (stat == "STAT_CRIT_CHANCE") {
		args = {whole(magnitude),
				Utils::real_to_text(run.get_player_effect("crit_chance_cap", player_index).as_real()) + "%"};
	} else if (stat == "STAT_CURSE") {
		const Utils& utils = Utils::get();
		// The source is an optional callback; while it is unset, the curse factor is asked for
		// with a maximum of 0.
		const double max_item_chance = max_curse_item_chance_source ? max_curse_item_chance_source() : 0.0;
		args = {to_nearest(std::abs(utils.get_curse_factor(value) / 2.0), 0.1),
				to_nearest(std::abs(utils.get_curse_factor(value, max_item_chance) * 100.0), 0.1)};
	} else {
		args = {whole(magnitude)};
	}
	return Text::get().text(key, args);
}

} // namespace game
