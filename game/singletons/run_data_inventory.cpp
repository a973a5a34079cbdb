// RunData: questions about what a player owns (weapon slots, counts, tiers,
// duplicates, structures), the per-weapon counters, tracked values, and the
// sources of stat links with the scaling bonus they give.

#include "game/singletons/run_data.h"

#include "game/effects/effect.h"
#include "game/items/item_data.h"
#include "game/items/item_enums.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace game {

namespace {
// Answers questions about what a player owns by scanning the item and weapon lists on each call,
// so the counts follow the inventory directly. Slot limits, duplicate bans and tier caps come from
// the player's effect dictionary, which the giving and taking of items and weapons changes. The
// tracked values live apart from that dictionary, in one store per player, and are only added to
// under keys that exist there. The counts also feed get_link_source, which turns a source name
// into an amount, and get_scaling_bonus scales a value by that amount.
bool is_character_id(std::string_view id) { return id.rfind("character_", 0) == 0; }

// The weapon's type: 0 melee, 1 ranged, -1 none (an entry that is no weapon).
int weapon_type_of(const RunEntry& weapon) {
	const auto* data = dynamic_cast<const WeaponData*>(&weapon);
	return data ? static_cast<int>(data->type) : -1;
}
} // namespace

// Goes negative when the slot effect drops below the number of weapons held: 4 slots with 6
// weapons give -2. That negative amount also passes through get_link_source.
int RunData::get_free_weapon_slots(int player_index) const {
	const auto slots = static_cast<int>(get_player_effect("weapon_slot", player_index).as_int());
	return slots - static_cast<int>(get_player_weapons(player_index).size());
}

// Asks about capacity, not free room: a player whose slots are all taken still gets true.
bool RunData::player_has_weapon_slots(int player_index) const {
	return get_player_effect("weapon_slot", player_index).as_real() > 0.0;
}

bool RunData::some_player_has_weapon_slots() const {
	for (int i = 0; i < get_player_count(); ++i) {
		if (player_has_weapon_slots(i)) {
			return true;
		}
	}
	return false;
}

// Three tests must pass: no banned duplicate, a free slot overall, and room within the limit for
// the weapon's type. With 6 slots, a melee limit of 3 and three melee plus one ranged weapon
// owned, another melee weapon is refused although two slots are free.
bool RunData::has_weapon_slot_available(const RunEntry& shop_weapon, int player_index) const {
	const PlayerRunData::EntryList weapons = get_player_weapons(player_index);
	if (get_player_effect("no_duplicate_weapons", player_index).as_real() > 0.0 &&
			std::any_of(weapons.begin(), weapons.end(),
					[&](const auto& weapon) { return weapon->weapon_id == shop_weapon.weapon_id; })) {
		return false;
	}
	const auto slots = static_cast<long long>(get_player_effect("weapon_slot", player_index).as_int());
	const auto owned = static_cast<long long>(weapons.size());
	const int type = weapon_type_of(shop_weapon);
	// An entry that is no weapon has no type limit, so just the total counts.
	if (type == -1) {
		return owned < slots;
	}
	const auto same_type = std::count_if(
			weapons.begin(), weapons.end(), [&](const auto& weapon) { return weapon_type_of(*weapon) == type; });
	const char* limit_key = type == static_cast<int>(WeaponType::MELEE) ? "max_melee_weapons" : "max_ranged_weapons";
	// The type limit can narrow the slots but never widen them: 4 slots and a limit of 6 leave 4.
	const long long limit = std::min(slots, static_cast<long long>(get_player_effect(limit_key, player_index).as_int()));
	return owned < slots && same_type < limit;
}

// Needs two owned copies with the same my_id, a weapon to upgrade into, and a tier strictly below
// the cap. With max_weapon_tier at 3, tier 2 combines and tier 3 does not. The weapon passed in is
// not counted unless it is itself in the list.
bool RunData::can_combine(const RunEntry& weapon_data, int player_index) const {
	const PlayerRunData::EntryList weapons = get_player_weapons(player_index);
	const auto copies = std::count_if(
			weapons.begin(), weapons.end(), [&](const auto& weapon) { return weapon->my_id == weapon_data.my_id; });
	const auto* data = dynamic_cast<const WeaponData*>(&weapon_data);
	return copies >= 2 && data && data->upgrades_into &&
			weapon_data.tier < get_player_effect("max_weapon_tier", player_index).as_real();
}

std::map<std::string, std::shared_ptr<RunEntry>> RunData::get_unique_weapon_ids(int player_index) const {
	std::map<std::string, std::shared_ptr<RunEntry>> unique;
	for (const auto& weapon : get_player_weapons(player_index)) {
		// With several weapons of one id the last in the list wins, and the map orders the result
		// by id, not by slot.
		unique[weapon->weapon_id] = weapon;
	}
	return unique;
}

// Looks through the weapons of all player records, so one player's weapon answers for the whole
// run. A match on either key or custom_key is enough.
bool RunData::existing_weapon_has_effect(std::string_view effect_key) const {
	for (const PlayerRunData& record : players_data) {
		for (const auto& weapon : record.weapons) {
			for (const auto& effect : weapon->effects) {
				if (effect && (effect->key == effect_key || effect->custom_key == effect_key)) {
					return true;
				}
			}
		}
	}
	return false;
}

int RunData::get_nb_item(std::string_view item_id, int player_index, bool) const {
	const PlayerRunData::EntryList items = get_player_items(player_index);
	return static_cast<int>(
			std::count_if(items.begin(), items.end(), [&](const auto& item) { return item->my_id == item_id; }));
}

// Items without a maximum, marked by -1, and entries that are no items report a large number
// instead of a special value, so callers can compare it directly. The result stops at 0: a maximum
// of 1 with 2 owned leaves 0, not -1.
long long RunData::get_remaining_max_nb_item(const RunEntry& item_data, int player_index, bool use_cache) const {
	const auto* data = dynamic_cast<const ItemData*>(&item_data);
	if (!data || data->max_nb == -1) {
		return Utils::LARGE_NUMBER;
	}
	return std::max(0, data->max_nb - get_nb_item(item_data.my_id, player_index, use_cache));
}

int RunData::get_nb_different_items_of_tier(int tier, int player_index) const {
	std::set<std::string> ids;
	for (const auto& item : get_player_items(player_index)) {
		// Tier -1 accepts every tier. Characters are skipped because add_character files them
		// among the items.
		if ((tier == -1 || item->tier == tier) && !is_character_id(item->my_id)) {
			ids.insert(item->my_id);
		}
	}
	return static_cast<int>(ids.size());
}

// Counts each copy after the first: three of one item and one of another give 2. Items go by my_id
// and weapons by weapon_id, and both share the one set of met ids.
int RunData::get_duplicate_items_count(int player_index) const {
	std::set<std::string> met;
	int duplicates = 0;
	auto tally = [&](const std::string& id) {
		if (!met.insert(id).second) {
			++duplicates;
		}
	};
	for (const auto& item : get_player_items(player_index)) {
		tally(item->my_id);
	}
	for (const auto& weapon : get_player_weapons(player_index)) {
		tally(weapon->weapon_id);
	}
	return duplicates;
}

int RunData::get_nb_structures(int player_index) const {
	const engine::Variant& structures = get_player_effect("structures", player_index);
	// Each owned item_pocket_factory counts as one structure on top of the listed ones; an effect
	// that holds no list counts as none.
	const auto filed = structures.is_list() ? static_cast<int>(structures.as_list().size()) : 0;
	return filed + get_nb_item("item_pocket_factory", player_index);
}

// The position is an index into the current weapon list, so it must be taken after the last
// removal, which shifts later weapons down. A position out of range is ignored.
void RunData::add_weapon_dmg_dealt(int pos, int dmg_dealt, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record || pos < 0 || pos >= static_cast<int>(record->weapons.size())) {
		return;
	}
	if (auto* weapon = dynamic_cast<WeaponData*>(record->weapons[static_cast<std::size_t>(pos)].get())) {
		weapon->dmg_dealt_last_wave += dmg_dealt;
	}
}

void RunData::update_recycling_tracking_value(const RunEntry& item_data, int player_index) {
	if (get_nb_item("item_recycling_machine", player_index) <= 0) {
		return;
	}
	// Without a price source the item's plain value stands in for the price. A price of 40 with
	// gains of 25 books 40 * 25 / 100 = 10.
	const int price = _price_source ? _price_source(item_data, current_wave, player_index) : item_data.value;
	const double gains = get_player_effect("recycling_gains", player_index).as_real();
	add_tracked_value(player_index, "item_recycling_machine",
			static_cast<double>(Utils::whole_part(price * gains / 100.0)));
}

// Adds to an existing value and never creates a key; an unknown one is logged and ignored. The
// index matters only where the value is a list.
void RunData::add_tracked_value(int player_index, std::string_view tracking_key, double value, int index) {
	if (player_index < 0 || player_index >= MAX_PLAYERS) {
		return;
	}
	engine::Variant* tracked = tracked_item_effects[static_cast<std::size_t>(player_index)].find(tracking_key);
	if (!tracked) {
		engine::log_warning("RunData: no tracked value '" + std::string(tracking_key) + "', addition ignored");
		return;
	}
	// Truncation is toward zero, so 2.9 adds 2 and -2.9 adds -2.
	const auto amount = static_cast<std::int64_t>(std::trunc(value));
	if (tracked->is_list()) {
		engine::VariantList& pair = tracked->as_list();
		if (index < 0 || index >= static_cast<int>(pair.size())) {
			engine::log_warning("RunData: tracked value '" + std::string(tracking_key) + "' has no element " +
					std::to_string(index));
			return;
		}
		engine::Variant& element = pair[static_cast<std::size_t>(index)];
		element = element.as_int() + amount;
		return;
	}
	*tracked = tracked->as_int() + amount;
}

// The pointer leads into the live store, not to a copy, so later additions show through it.
const engine::Variant* RunData::get_tracked_value(std::string_view tracking_key, int player_index) const {
	if (player_index < 0 || player_index >= MAX_PLAYERS) {
		return nullptr;
	}
	return tracked_item_effects[static_cast<std::size_t>(player_index)].find(tracking_key);
}

// The fixed names are tested first, then the item_ prefix, and last the effect dictionary, so a
// stat named like a fixed source would never be reached. Counts of owned things carry no refresh
// of their own; _after_inventory_change resets the player's linked stats instead.
std::optional<RunData::LinkSource> RunData::get_link_source(
		std::string_view source, bool perm_stats_only, int player_index) const {
	auto whole = [](double amount, LinkRefresh refresh = LinkRefresh::NONE) {
		return std::optional<LinkSource>(LinkSource{amount, true, refresh});
	};
	if (source == "materials") {
		return whole(get_player_gold(player_index), LinkRefresh::ON_GOLD_CHANGE);
	}
	if (source == "structure") {
		return whole(get_nb_structures(player_index));
	}
	if (source == "burning_enemy") {
		return whole(current_burning_enemies, LinkRefresh::EVERY_HALF_SEC);
	}
	if (source == "living_enemy") {
		return whole(current_living_enemies, LinkRefresh::ON_ENEMY_CHANGE);
	}
	if (source == "living_tree") {
		return whole(current_living_trees, LinkRefresh::ON_NEUTRAL_CHANGE);
	}
	if (source == "percent_player_missing_health") {
		const int max_health = get_player_max_health(player_index);
		// Health above the maximum (healed past a lowered cap) misses nothing.
		const int missing = std::max(0, get_player_missing_health(player_index));
		// The zero test prevents a division by zero. With 7 of 30 health missing, 23.33 is rounded
		// to 23.
		const double percent = max_health == 0 ? 0.0 : std::round(100.0 * missing / max_health);
		return whole(percent, LinkRefresh::EVERY_HALF_SEC);
	}
	if (source == "different_item") {
		return whole(get_nb_different_items_of_tier(-1, player_index));
	}
	if (source == "common_item") {
		return whole(get_nb_different_items_of_tier(Tier::COMMON, player_index));
	}
	if (source == "legendary_item") {
		return whole(get_nb_different_items_of_tier(Tier::LEGENDARY, player_index));
	}
	if (source == "duplicate_item") {
		return whole(get_duplicate_items_count(player_index));
	}
	if (source.rfind("item_", 0) == 0) {
		return whole(get_nb_item(source, player_index));
	}
	if (source == "free_weapon_slots") {
		return whole(get_free_weapon_slots(player_index));
	}
	const PlayerRunData* record = _player(player_index);
	const engine::VariantMap& effects = record ? record->effects : _dummy_player_effects;
	// Neither a known source nor a stat: the empty result lets get_scaling_bonus tell this from an
	// amount of 0, though it returns 0 for both.
	if (!effects.has(source)) {
		return std::nullopt;
	}
	double amount = get_stat(source, player_index);
	// Temporary stats are added on top unless the caller wants the permanent part alone.
	if (!perm_stats_only) {
		amount += services().temp_stats().get_stat(source, player_index);
	}
	return LinkSource{amount, false, LinkRefresh::NONE};
}

// Gives value for every nb_stat_scaled of the source, in proportion and not in full steps: value 2
// per 10 with an amount of 27 is 5.4, so 5, where full steps would give 4. Rounding goes down even
// below zero: value 1 per 10 with an amount of -5 gives -1.
int RunData::get_scaling_bonus(
		int value, std::string_view stat_scaled, int nb_stat_scaled, bool perm_stats_only, int player_index) const {
	const std::optional<LinkSource> source = get_link_source(stat_scaled, perm_stats_only, player_index);
	if (!source || nb_stat_scaled == 0) {
		return 0;
	}
	return static_cast<int>(std::floor(static_cast<double>(value) * source->amount / nb_stat_scaled));
}

} // namespace game
