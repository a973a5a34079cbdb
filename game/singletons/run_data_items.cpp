// RunData: what a player owns. Giving and taking characters, items and
// weapons with their effects, set bonuses, the per-weapon bonus lists, the
// appearances the body shows, the starting entries of a run and the
// challenges that depend on what is owned.

#include "game/singletons/run_data.h"

#include "game/effects/effect.h"
#include "game/global/sorter.h"
#include "game/items/challenge_data.h"
#include "game/items/item_appearance_data.h"
#include "game/items/item_data.h"
#include "game/items/item_enums.h"
#include "game/items/set_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/app_hooks.h"
#include "game/singletons/item_service.h"
#include "game/singletons/linked_stats.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"

#include <algorithm>
#include <set>

namespace game {

namespace {

// Changes what a player owns and keeps the effect dictionary in step with it. Adding files the
// entry and applies its effects; removing takes it out of the list first and then undoes the
// effects of the entry that was held. Weapon changes next rebuild the set bonuses, and every
// change ends in _after_inventory_change, which recomputes the four per-weapon bonus lists and
// resets the linked stats. Set bonuses and bonus lists record what they applied, so that a later
// rebuild takes back exactly that amount. Challenge checks follow, once the new state stands.
bool same_item(const RunEntry& a, const RunEntry& b) {
	if (&a == &b) {
		return true;
	}
	const auto* item_a = dynamic_cast<const ItemParentData*>(&a);
	const auto* item_b = dynamic_cast<const ItemParentData*>(&b);
	if (item_a && item_b) {
		return ItemService::is_same_item(*item_a, *item_b);
	}
	return a.my_id == b.my_id;
}

// The address test comes first so that an owned entry always matches itself. Entries that are not
// both weapons must agree in id and in effects.
bool same_weapon(const RunEntry& a, const RunEntry& b) {
	if (&a == &b) {
		return true;
	}
	const auto* weapon_a = dynamic_cast<const WeaponData*>(&a);
	const auto* weapon_b = dynamic_cast<const WeaponData*>(&b);
	if (weapon_a && weapon_b) {
		return ItemService::is_same_weapon(*weapon_a, *weapon_b);
	}
	return a.my_id == b.my_id && a.effects == b.effects;
}

int tracked_value_of(const RunEntry& weapon) {
	const auto* data = dynamic_cast<const WeaponData*>(&weapon);
	return data ? data->tracked_value : 0;
}

// Items, characters and consumables: entries whose stat gains trigger the equip gain.
bool gives_equip_gain(const RunEntry& entry) {
	return dynamic_cast<const ItemData*>(&entry) && !dynamic_cast<const UpgradeData*>(&entry);
}

// Keeps the slot's number kind: an integer 5 plus 3 stays the integer 8, a real 0.5 plus 3 becomes
// 3.5. Callers pass a negative amount to take a bonus back.
void add_number(engine::Variant& slot, std::int64_t amount) {
	slot = slot.is_real() ? engine::Variant(slot.as_real() + static_cast<double>(amount))
						  : engine::Variant(slot.as_int() + amount);
}

// Hands out a bare pointer that owns nothing, so use it at once and do not store it.
const ChallengeData* find_challenge(std::string_view chal_id) {
	return services().catalogue().find_challenge(chal_id).get();
}

// Distinct ids of the entries of that tier, characters included.
int distinct_ids_of_tier(const PlayerRunData::EntryList& items, int tier) {
	std::set<std::string> ids;
	for (const auto& item : items) {
		if (item->tier == tier) {
			ids.insert(item->my_id);
		}
	}
	return static_cast<int>(ids.size());
}

// Takes the recorded bonus pairs back out of the dictionary, then adds the
// pairs of the source list once per qualifying weapon and records them.
void refresh_bonus_list(engine::VariantMap& effects, PlayerRunData::KeyAmountList& recorded,
		std::string_view source_key, std::size_t times) {
	// Undo from the record, not from the source list: that list or the weapon count may have
	// changed since the last refresh, and subtracting today's pairs would leave a remainder in the
	// stats. Having given +2 twice, the record holds two entries of 2 and takes back 4.
	for (const auto& [key, amount] : recorded) {
		if (engine::Variant* slot = effects.find(key)) {
			add_number(*slot, -amount);
		}
	}
	// Cleared before the early return below, so that a missing source list leaves no record that
	// the next refresh would subtract again.
	recorded.clear();
	const engine::Variant* source = effects.find(source_key);
	if (!source || !source->is_list()) {
		return;
	}
	// A copy, because the loop writes into the same dictionary that holds the list.
	const engine::VariantList pairs = source->as_list();
	for (std::size_t i = 0; i < times; ++i) {
		for (const engine::Variant& pair : pairs) {
			if (!pair.is_list() || pair.as_list().size() < 2 || !pair.as_list()[0].is_string()) {
				continue;
			}
			const std::string& key = pair.as_list()[0].as_string();
			const std::int64_t amount = pair.as_list()[1].as_int();
			engine::Variant* slot = effects.find(key);
			if (!slot) {
				engine::log_warning("RunData: \"" + std::string(source_key) + "\" names the unknown key '" + key + "'");
				continue;
			}
			add_number(*slot, amount);
			// Recorded only after the slot was found and changed, so unknown keys are never
			// subtracted later.
			recorded.emplace_back(key, amount);
		}
	}
}

} // namespace

// An id missing from the catalogue does nothing. The hook is called again on each later call that
// still meets the threshold.
void RunData::_try_complete_challenge(std::string_view chal_id, long long reached) const {
	const ChallengeData* challenge = find_challenge(chal_id);
	if (challenge && reached >= challenge->value) {
		services().app_hooks().complete_challenge(chal_id);
	}
}

void RunData::add_character(std::shared_ptr<RunEntry> character, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record || !character) {
		return;
	}
	// Set before add_item, so the current character is already known while its effects are
	// applied. The character is also kept in the item list, which is why counts of different items
	// filter it out.
	record->current_character = character;
	add_item(std::move(character), player_index);
}

// The list shares the entry with the caller and makes no copy, unlike add_weapon. An item given
// several times is therefore one object listed several times, with its effects applied once per
// listing.
void RunData::add_item(std::shared_ptr<RunEntry> item, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record || !item) {
		return;
	}
	record->items.push_back(item);
	apply_item_effects(*item, player_index);
	_add_item_displayed(*item, player_index);
	_after_inventory_change(player_index);
	if (item->my_id == "item_bait") {
		_check_bait_chal(player_index);
	}
	// Runs for every item, whatever its tier, since the check recounts the common items of all
	// players itself.
	check_scavenger_chal();
}

// Removes one entry at most, the first that matches either by my_id alone or by the fuller
// comparison of same_item.
void RunData::remove_item(const std::shared_ptr<RunEntry>& item, int player_index, bool by_id) {
	PlayerRunData* record = _player(player_index);
	if (!record || !item) {
		return;
	}
	auto owned = std::find_if(record->items.begin(), record->items.end(), [&](const std::shared_ptr<RunEntry>& entry) {
		return by_id ? entry->my_id == item->my_id : same_item(*entry, *item);
	});
	if (owned == record->items.end()) {
		return; // not owned: no effects to take back
	}
	// The owned entry holds the effect objects that were applied.
	const std::shared_ptr<RunEntry> removed = *owned;
	record->items.erase(owned);
	unapply_item_effects(*removed, player_index);
	_remove_item_displayed(*removed, player_index);
	_after_inventory_change(player_index);
	// The replacement comes last, after the old item is fully undone, and takes the whole path of
	// add_item with its own effects and checks.
	if (const auto* data = dynamic_cast<const ItemData*>(removed.get()); data && data->replaced_by) {
		add_item(data->replaced_by, player_index);
	}
}

std::shared_ptr<RunEntry> RunData::add_weapon(const std::shared_ptr<RunEntry>& weapon, int player_index, bool is_selection) {
	PlayerRunData* record = _player(player_index);
	if (!record || !weapon) {
		return nullptr;
	}
	// Each slot gets its own copy because weapons carry counters, such as the damage dealt last
	// wave, that two slots must not share. The caller must use the returned copy to refer to the
	// owned weapon.
	std::shared_ptr<RunEntry> copy = weapon->duplicate();
	if (is_selection) {
		record->selected_weapon = copy;
	}
	record->weapons.push_back(copy);
	apply_item_effects(*copy, player_index);
	// The weapon must already be in the list and its effects applied, as update_sets reads both
	// the list and the dictionary. The bonus lists follow in the next call and so see what the set
	// effects changed.
	update_sets(player_index);
	_after_inventory_change(player_index);
	check_bourgeoisie_chal();
	check_experimentation_chal();
	return copy;
}

// Of several equal weapons the first in the list goes; call remove_weapon_by_index where the exact
// slot matters. The result is the removed weapon's tracked value, or 0 when none matched.
int RunData::remove_weapon(const RunEntry& weapon, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return 0;
	}
	auto owned = std::find_if(record->weapons.begin(), record->weapons.end(),
			[&](const std::shared_ptr<RunEntry>& entry) { return same_weapon(*entry, weapon); });
	if (owned == record->weapons.end()) {
		return 0;
	}
	return remove_weapon_by_index(static_cast<int>(owned - record->weapons.begin()), player_index);
}

int RunData::remove_weapon_by_index(int index, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record || index < 0 || index >= static_cast<int>(record->weapons.size())) {
		return 0;
	}
	// Held beyond the erase so that the effects can be undone and the tracked value read
	// afterwards.
	const std::shared_ptr<RunEntry> removed = record->weapons[static_cast<std::size_t>(index)];
	record->weapons.erase(record->weapons.begin() + index);
	after_weapon_removed(*removed, player_index);
	return tracked_value_of(*removed);
}

// Expects the weapon to be out of the list already; otherwise the sets and the per-weapon bonuses
// would still count it.
void RunData::after_weapon_removed(const RunEntry& weapon, int player_index) {
	unapply_item_effects(weapon, player_index);
	update_sets(player_index);
	_after_inventory_change(player_index);
	// unapply_item_effects has made this check too, but before the sets and bonus lists were
	// rebuilt; this one sees the final stats.
	services().app_hooks().check_stat_challenges(player_index);
}

void RunData::remove_all_weapons(int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return;
	}
	// Works on a copy of the list, so an effect that touches the player's weapons while being
	// undone cannot disturb the loop.
	const PlayerRunData::EntryList weapons = record->weapons;
	for (const auto& weapon : weapons) {
		for (const auto& effect : weapon->effects) {
			effect->unapply(player_index);
		}
	}
	record->weapons.clear();
	// Sets and bonuses are rebuilt once for the emptied list, not once per weapon: no set counts
	// remain, and each per-weapon bonus is added zero times.
	update_sets(player_index);
	_after_inventory_change(player_index);
	services().app_hooks().check_stat_challenges(player_index);
}

// Has to follow every change of items or weapons. The bonus lists come first because they alter
// stats, and the linked stats are reset after that.
void RunData::_after_inventory_change(int player_index) {
	update_item_related_effects(player_index);
	services().linked_stats().reset_player(player_index);
}

void RunData::apply_item_effects(const RunEntry& item_data, int player_index) {
	const bool equip_gain = gives_equip_gain(item_data);
	const Utils& utils = services().utils();
	const auto effects = item_data.effects; // an effect may change the holder's list
	for (const auto& effect : effects) {
		if (!effect) {
			continue;
		}
		// The stat is compared before and after the effect, and only a real rise triggers the
		// equip gain; an effect that lowers the stat or leaves it alone does not. The dummy player
		// is left out.
		if (equip_gain && player_index != DUMMY_PLAYER_INDEX && utils.is_stat_key(effect->key)) {
			const engine::VariantMap& dictionary = get_player_effects(player_index);
			const engine::Variant* before_slot = dictionary.find(effect->key);
			const double before = before_slot ? before_slot->as_real() : 0.0;
			effect->apply(player_index);
			// Looked up afresh, since the effect may have changed the dictionary and the earlier
			// pointer could be stale.
			const engine::Variant* after_slot = get_player_effects(player_index).find(effect->key);
			if (after_slot && after_slot->as_real() > before) {
				_apply_gain_stat_for_equipped_item_with_stat_effects(effect->key, player_index);
			}
		} else {
			effect->apply(player_index);
		}
	}
	services().app_hooks().check_stat_challenges(player_index);
}

// Undoes the effects alone and leaves the lists to the caller. The effect objects must be those
// that were applied, which is why the callers pass the owned entry.
void RunData::unapply_item_effects(const RunEntry& item_data, int player_index) {
	const auto effects = item_data.effects;
	for (const auto& effect : effects) {
		if (effect) {
			effect->unapply(player_index);
		}
	}
	services().app_hooks().check_stat_challenges(player_index);
}

void RunData::_apply_gain_stat_for_equipped_item_with_stat_effects(const std::string& stat_key, int player_index) {
	engine::VariantMap& effects = get_player_effects(player_index);
	const engine::Variant* gains = effects.find("gain_stat_for_equipped_item_with_stat");
	if (!gains || !gains->is_list()) {
		return;
	}
	// The stat of the snowball's first effect tells which gains are booked as its tracked value.
	// Without that item in the catalogue the name stays empty and nothing is booked.
	std::string snowball_stat;
	if (auto snowball = services().catalogue().find_item("item_snowball"); snowball && !snowball->effects.empty()) {
		snowball_stat = snowball->effects.front()->key;
	}
	// Copied because the gains are written into the dictionary this list comes from.
	const engine::VariantList triples = gains->as_list();
	for (const engine::Variant& triple : triples) {
		if (!triple.is_list() || triple.as_list().size() < 3) {
			continue;
		}
		const engine::VariantList& parts = triple.as_list();
		// A triple holds the stat to raise, the amount, and the stat that triggers it. With {"a",
		// 2, "b"}, an item that raises b adds 2 to a, and one that raises a matches nothing here.
		if (parts[2].as_string() != stat_key) {
			continue;
		}
		const std::string gained = parts[0].as_string();
		const auto amount = static_cast<int>(parts[1].as_int());
		engine::Variant* slot = get_player_effects(player_index).find(gained);
		if (!slot) {
			engine::log_warning("RunData: equip gain of the unknown stat '" + gained + "'");
			continue;
		}
		// Written straight to the slot and not through apply_item_effects, so this write does not
		// set off a further equip gain.
		add_number(*slot, amount);
		if (!snowball_stat.empty() && gained == snowball_stat) {
			add_tracked_value(player_index, "item_snowball", amount);
		}
		stat_added.emit(gained, amount, 0.0, player_index);
	}
}

void RunData::_add_item_displayed(const RunEntry& item, int player_index) {
	const auto* data = dynamic_cast<const ItemData*>(&item);
	PlayerRunData* record = _player(player_index);
	if (!data || !record) {
		return;
	}
	auto& shown = record->appearances;
	for (const auto& appearance : data->item_appearances) {
		if (!appearance) {
			continue;
		}
		bool show = true;
		// Each position shows one appearance, except OTHER, where any number may be shown
		// together.
		if (appearance->position != ItemAppearanceData::OTHER) {
			auto same_place = std::find_if(shown.begin(), shown.end(),
					[&](const auto& other) { return other->position == appearance->position; });
			if (same_place != shown.end()) {
				// On a tie the newer one wins: against a shown priority of 2, a new 2 replaces it
				// and a new 1 stays hidden.
				if (appearance->display_priority >= (*same_place)->display_priority) {
					shown.erase(same_place);
				} else {
					show = false;
				}
			}
		}
		if (show) {
			shown.push_back(appearance);
		}
		// The stable sort keeps appearances of equal depth in the order they were added.
		std::stable_sort(shown.begin(), shown.end(),
				[](const auto& a, const auto& b) { return Sorter::sort_depth_ascending(*a, *b); });
	}
}

void RunData::_remove_item_displayed(const RunEntry& item, int player_index) {
	const auto* data = dynamic_cast<const ItemData*>(&item);
	PlayerRunData* record = _player(player_index);
	if (!data || !record) {
		return;
	}
	for (const auto& appearance : data->item_appearances) {
		// Matches the very object that was added and erases one occurrence, so a second copy of
		// the item keeps its own. An appearance that was never shown is simply not found.
		auto found = std::find(record->appearances.begin(), record->appearances.end(), appearance);
		if (found != record->appearances.end()) {
			record->appearances.erase(found);
		}
	}
}

void RunData::sort_appearances() {
	for (PlayerRunData& record : players_data) {
		std::stable_sort(record.appearances.begin(), record.appearances.end(),
				[](const auto& a, const auto& b) { return Sorter::sort_depth_ascending(*a, *b); });
	}
}

// Rebuilds everything from the weapon list instead of adjusting counts, so it can be called after
// any change of weapons, even several at once.
void RunData::update_sets(int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return;
	}
	// The old bonuses come out before anything is read, so the flag below is not influenced by the
	// set effects being replaced. The copy guards the loop against changes to the record.
	const auto previous = record->active_set_effects;
	for (const auto& [set_id, effect] : previous) {
		effect->unapply(player_index);
	}
	record->active_set_effects.clear();
	record->active_sets.clear();

	const bool all_count = get_player_effect("all_weapons_count_for_sets", player_index).as_real() > 0.0;
	const auto owned = static_cast<int>(record->weapons.size());
	for (const auto& weapon : record->weapons) {
		const auto* data = dynamic_cast<const WeaponData*>(weapon.get());
		if (!data) {
			continue;
		}
		for (const auto& set : data->sets) {
			if (!set) {
				continue;
			}
			int& count = record->active_sets[set->my_id];
			// With the flag on, a set held by just one weapon counts all of them: one member among
			// 6 weapons gives 6 instead of 1. Sets that no weapon belongs to still get no entry.
			count = all_count ? owned : count + 1;
		}
	}

	const RunCatalogue& catalogue = services().catalogue();
	const std::map<std::string, int> counts = record->active_sets;
	for (const auto& [set_id, count] : counts) {
		// One weapon makes no set, but its count stays in active_sets.
		if (count < 2) {
			continue;
		}
		const std::shared_ptr<SetData> set = catalogue.find_set(set_id);
		if (!set || set->set_bonuses.empty()) {
			continue;
		}
		// Two weapons select the first bonus tier, and counts beyond the last tier keep the last
		// one. With 3 tiers, a count of 3 gives index 1 and a count of 6 gives min(4, 2) = 2.
		const std::size_t tier = std::min<std::size_t>(static_cast<std::size_t>(count - 2), set->set_bonuses.size() - 1);
		for (const auto& effect : set->set_bonuses[tier]) {
			if (!effect) {
				continue;
			}
			effect->apply(player_index);
			if (PlayerRunData* now = _player(player_index)) {
				// Only effects recorded here are undone by the next update_sets, so each applied
				// one must be listed. The record is fetched again because applying the effect may
				// have changed the player's state.
				now->active_set_effects.emplace_back(set_id, effect);
			}
		}
	}
}

// Each of the four keeps its own record of what it added, so refreshing one never takes back the
// bonuses of another.
void RunData::update_item_related_effects(int player_index) {
	update_unique_bonuses(player_index);
	update_additional_weapon_bonuses(player_index);
	update_tier_iv_weapon_bonuses(player_index);
	update_tier_i_weapon_bonuses(player_index);
}

// Grants the list once per distinct weapon_id: weapons with ids a, a and b give it twice.
void RunData::update_unique_bonuses(int player_index) {
	if (PlayerRunData* record = _player(player_index)) {
		std::set<std::string> ids;
		for (const auto& weapon : record->weapons) {
			ids.insert(weapon->weapon_id);
		}
		refresh_bonus_list(record->effects, record->unique_effects, "unique_weapon_effects", ids.size());
	}
}

void RunData::update_additional_weapon_bonuses(int player_index) {
	if (PlayerRunData* record = _player(player_index)) {
		refresh_bonus_list(
				record->effects, record->additional_weapon_effects, "additional_weapon_effects", record->weapons.size());
	}
}

void RunData::update_tier_iv_weapon_bonuses(int player_index) {
	if (PlayerRunData* record = _player(player_index)) {
		const auto count = std::count_if(record->weapons.begin(), record->weapons.end(),
				[](const auto& weapon) { return weapon->tier >= Tier::LEGENDARY; });
		refresh_bonus_list(record->effects, record->tier_iv_weapon_effects, "tier_iv_weapon_effects",
				static_cast<std::size_t>(count));
	}
}

void RunData::update_tier_i_weapon_bonuses(int player_index) {
	if (PlayerRunData* record = _player(player_index)) {
		const auto count = std::count_if(record->weapons.begin(), record->weapons.end(),
				[](const auto& weapon) { return weapon->tier == Tier::COMMON; });
		refresh_bonus_list(record->effects, record->tier_i_weapon_effects, "tier_i_weapon_effects",
				static_cast<std::size_t>(count));
	}
}

void RunData::_check_bait_chal(int player_index) {
	_try_complete_challenge("chal_baited", get_nb_item("item_bait", player_index));
}

// Takes the best single player, not the sum: players with 5 and 7 distinct common items reach 7.
void RunData::check_scavenger_chal() {
	int best = 0;
	for (const PlayerRunData& record : players_data) {
		best = std::max(best, distinct_ids_of_tier(record.items, Tier::COMMON));
	}
	_try_complete_challenge("chal_scavenger", best);
}

void RunData::check_bourgeoisie_chal() {
	long long best = 0;
	for (const PlayerRunData& record : players_data) {
		best = std::max<long long>(best, std::count_if(record.weapons.begin(), record.weapons.end(),
												 [](const auto& weapon) { return weapon->tier >= Tier::LEGENDARY; }));
	}
	_try_complete_challenge("chal_bourgeoisie", best);
}

// Again the best single player decides. Weapons with ids a, a, b and c count as 3.
void RunData::check_experimentation_chal() {
	long long best = 0;
	for (const PlayerRunData& record : players_data) {
		std::set<std::string> ids;
		for (const auto& weapon : record.weapons) {
			ids.insert(weapon->weapon_id);
		}
		// Both counts must reach the threshold: the smaller one decides.
		best = std::max<long long>(best, std::min(record.weapons.size(), ids.size()));
	}
	_try_complete_challenge("chal_experimentation", best);
}

void RunData::add_recycled(int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return;
	}
	++record->chal_recycling_current;
	_try_complete_challenge("chal_recycling", record->chal_recycling_current);
}

// A registered adder replaces the default entirely; the two never both run.
void RunData::add_starting_items_and_weapons() {
	if (_starting_items_adder) {
		_starting_items_adder();
		return;
	}
	_default_starting_items_and_weapons();
}

void RunData::_default_starting_items_and_weapons() {
	const RunCatalogue& catalogue = services().catalogue();
	auto pairs_of = [this](std::string_view key, int player_index) {
		// Returns a copy of the list, because the effects of the entries added in the loops may
		// change the dictionary it comes from.
		const engine::Variant& list = get_player_effect(key, player_index);
		return list.is_list() ? list.as_list() : engine::VariantList();
	};
	for (int i = 0; i < get_player_count(); ++i) {
		for (const engine::Variant& pair : pairs_of("starting_item", i)) {
			const engine::VariantList& parts = pair.as_list();
			if (parts.size() < 2) {
				continue;
			}
			const auto item = catalogue.find_item(parts[0].as_string());
			if (!item) {
				engine::log_warning("RunData: starting item '" + parts[0].as_string() + "' is not in the catalogue");
				continue;
			}
			// A count of zero or less adds nothing. Every round passes the same catalogue entry,
			// whose effects are applied anew each time.
			for (std::int64_t n = 0; n < parts[1].as_int(); ++n) {
				add_item(item, i);
			}
		}
		// Read only after the starting items are in, so weapons that those items add to the list
		// are handed out as well.
		for (const engine::Variant& pair : pairs_of("starting_weapon", i)) {
			const engine::VariantList& parts = pair.as_list();
			if (parts.size() < 2) {
				continue;
			}
			const auto weapon = catalogue.find_weapon(parts[0].as_string());
			if (!weapon) {
				engine::log_warning("RunData: starting weapon '" + parts[0].as_string() + "' is not in the catalogue");
				continue;
			}
			for (std::int64_t n = 0; n < parts[1].as_int(); ++n) {
				add_weapon(weapon, i);
			}
		}
	}
}

} // namespace game
