// The money side of the catalogue: prices, rerolls, recycling, the chance of
// being caught stealing, and the faces a shop offer shows.

#include "game/singletons/item_service.h"

#include "game/items/character_data.h"
#include "game/items/item_parent_data.h"
#include "game/singletons/endless_rules.h"
#include "game/singletons/utils.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Prices are whole materials; the reals they come from are rounded to 1e-9
// first, so 20 × 0.2 (3.9999999999999996 in doubles) costs 4, not 3.
double rounded(double number) { return std::round(number * 1e9) / 1e9; }

// The percent of the first [id fragment, percent] pair whose fragment occurs in the id.
double specific_percent(const engine::Variant& pairs, std::string_view item_id) {
	// A player effect that is not a list counts as no discount or surcharge, and malformed pairs
	// inside a list are passed over one by one.
	if (!pairs.is_list()) {
		return 0.0;
	}
	for (const engine::Variant& pair : pairs.as_list()) {
		if (!pair.is_list() || pair.as_list().size() < 2 || !pair.as_list()[0].is_string()) {
			continue;
		}
		// The fragment may sit anywhere in the id, and the first match ends the search: percents
		// of several matching pairs are not summed, so a broad fragment placed early hides a
		// narrower one after it.
		if (item_id.find(pair.as_list()[0].as_string()) != std::string_view::npos) {
			return pair.as_list()[1].as_real();
		}
	}
	return 0.0;
}

// Compares the full my_id and tolerates null entries in the list.
bool holds_id(const PlayerRunData::EntryList& entries, std::string_view id) {
	return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry && entry->my_id == id; });
}

} // namespace

// The wave counts twice, once flat and once as 10% of the base per wave: base 20 at wave 5 gives
// 20 + 5 + 10 = 35, and an items_price of -20 brings that to 28. However deep the discounts go,
// the result is at least 1.
int ItemService::get_value(int wave, int base_value, int player_index, bool affected_by_items_price_stat,
		bool is_weapon, std::string_view item_id) const {
	const RunData& run = RunData::get();
	double base = base_value;
	double price_factor = 1.0;
	double endless_part = 0.0;
	if (affected_by_items_price_stat) {
		if (is_weapon) {
			// This percent changes the base itself, so it also scales the wave's share of the
			// price and multiplies with items_price. The item-specific percent below is instead
			// added to items_price before either is applied.
			base *= 1.0 + run.get_player_effect("weapons_price", player_index).as_real() / 100.0;
		}
		const double specific = specific_percent(run.get_player_effect("specific_items_price", player_index), item_id);
		price_factor = 1.0 + (run.get_player_effect("items_price", player_index).as_real() + specific) / 100.0;
		endless_part = EndlessRules::get_endless_factor(wave) / 5.0;
	}
	const double price = (base + wave + base * wave * 0.1) * price_factor * (1.0 + endless_part);
	return static_cast<int>(std::max<std::int64_t>(1, Utils::whole_part(price)));
}

// Returns the price to pay and the materials saved against the undiscounted price. At wave 10 with
// an endless factor of 0 the step is 3, so after two rerolls the normal price is 5 + 3 + 6 = 14; a
// reroll_price of -50 gives {7, 7}. With a surcharge the second number is negative.
std::pair<int, int> ItemService::get_reroll_price(int wave, int reroll_count, int player_index) const {
	const double step_real = 0.33 * wave * std::sqrt(1.0 + EndlessRules::get_endless_factor(wave));
	// A step of at least 1 makes the normal price rise with each reroll, even in the first waves
	// where 0.33 per wave is still below 1.
	const auto step = Utils::whole_part(std::max(1.0, step_real));
	const std::int64_t normal_price = wave / 2 + step + step * reroll_count;
	const double factor =
			std::max(0.1, 1.0 + RunData::get().get_player_effect("reroll_price", player_index).as_real() / 100.0);
	// Rounding up would turn floating-point noise into a whole material: 100 × 1.1 is
	// 110.00000000000001 in doubles and would cost 111 without rounded().
	const auto price = static_cast<std::int64_t>(std::ceil(rounded(static_cast<double>(normal_price) * factor)));
	return {static_cast<int>(price), static_cast<int>(normal_price - price)};
}

int ItemService::get_recycling_value(
		int wave, int from_value, int player_index, bool is_weapon, bool affected_by_items_price_stat) const {
	const RunData& run = RunData::get();
	// Once the run is past its last regular wave, the value is worked out from the price without
	// the player's price effects and the endless surcharge. The test looks at the run's current
	// wave, not at the wave passed in.
	const bool base_affected = affected_by_items_price_stat && run.current_wave <= run.nb_of_waves;
	// The cap keeps the price effects the caller asked for, so recycling never pays more than the
	// price those effects give: with a plain price of 35, gains of 0.25 would pay 8, but a cap of
	// 7 wins.
	const int cap = get_value(wave, from_value, player_index, affected_by_items_price_stat, is_weapon);
	const double base = get_value(wave, from_value, player_index, base_affected, is_weapon);
	const double gains =
			std::clamp(0.25 + run.get_player_effect("recycling_gains", player_index).as_real() / 100.0, 0.01, 1.0);
	const auto value = std::max<std::int64_t>(1, Utils::whole_part(base * gains));
	if (from_value == 1) {
		return 1;
	}
	return static_cast<int>(std::min<std::int64_t>(value, cap));
}

double ItemService::get_chance_getting_caught(const ItemParentData& item_data, int price, int wave, double base_chance) const {
	// The three factors multiply, so at wave 0 or price 0 only the base chance remains. Base 0.1,
	// wave 10, price 60 and tier 1 give 0.1 + 1 × 0.2 × 0.5 = 0.2.
	const double chance = base_chance + (wave * 0.1) * (price / 300.0) * ((item_data.tier + 1) * 0.25);
	return std::min(0.95, chance);
}

// Gathers what the player holds first, then returns the face of the first rule that matches, so
// the order of the rules is their priority: the character's own reaction to an offer comes before
// the fairy's. An empty reference means no face.
engine::TextureRef ItemService::get_icon_for_duplicate_shop_item(const CharacterData* character,
		const PlayerRunData::EntryList& player_items, const PlayerRunData::EntryList& player_weapons,
		const ItemParentData* shop_item, int player_index) const {
	if (!character || !shop_item) {
		return {};
	}
	const bool is_item = shop_item->get_category() == Category::ITEM;
	const bool is_weapon = shop_item->get_category() == Category::WEAPON;
	bool already_held = false;
	bool has_fairy = false;
	bool would_combine = false;
	if (is_item) {
		already_held = holds_id(player_items, shop_item->my_id);
		has_fairy = holds_id(player_items, "item_fairy");
	} else if (is_weapon) {
		// Any weapon with the same weapon_id counts as held, whereas combining below asks for the
		// same my_id. A weapon can therefore be already held and still not combine.
		already_held = std::any_of(player_weapons.begin(), player_weapons.end(),
				[&](const auto& weapon) { return weapon && weapon->weapon_id == shop_item->weapon_id; });
		would_combine = shop_item->tier != Tier::LEGENDARY &&
				!RunData::get().has_weapon_slot_available(*shop_item, player_index) &&
				holds_id(player_weapons, shop_item->my_id);
	}
	const std::string& who = character->my_id;
	// An item interests the king only while it is new to the player; a weapon does even when one
	// like it is held.
	const bool king_cares = (is_item && !already_held) || is_weapon;

	if (who == "character_curious" && is_item && !already_held) {
		return get_icon("icon_curious_happy");
	}
	if (who == "character_curious" && already_held && (is_item || (is_weapon && !would_combine))) {
		return get_icon("icon_curious_sad");
	}
	if (who == "character_king" && king_cares && shop_item->tier == Tier::LEGENDARY) {
		return get_icon("icon_king_happy");
	}
	if (who == "character_king" && king_cares && shop_item->tier == Tier::COMMON && !would_combine) {
		return get_icon("icon_king_sad");
	}
	// has_fairy is set only for items, so the two fairy rules never apply to weapons.
	if (has_fairy && shop_item->tier == Tier::COMMON && !already_held) {
		return get_icon("icon_fairy_happy");
	}
	if (has_fairy && shop_item->tier == Tier::LEGENDARY && !already_held) {
		return get_icon("icon_fairy_sad");
	}
	if (who == "character_renegade" && is_item && shop_item->tier == Tier::COMMON && !already_held) {
		return character->icon;
	}
	return {};
}

} // namespace game
