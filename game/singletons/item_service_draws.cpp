// The random side of the catalogue: the tier roll, shop offers, crate items,
// level-up upgrades and enemy drops.

#include "game/singletons/item_service.h"

#include "game/dlcs/dlc_data.h"
#include "game/effects/effect.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/endless_rules.h"
#include "game/singletons/entity_service.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/zone_data.h"

#include "engine/core/log.h"
#include "engine/core/random_number_generator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace game {

namespace {

// Bounds the repeat check in get_upgrades. When a tier holds fewer distinct upgrades than were
// asked for, every draw can be a repeat, and without this bound the loop would not end. After the
// last redraw the repeat is accepted.
constexpr int MAX_UPGRADE_REDRAWS = 50;

bool contains(const std::vector<std::string>& list, std::string_view value) {
	return std::find(list.begin(), list.end(), value) != list.end();
}

bool has_any_tag(const ItemData& item, const std::vector<std::string>& tags) {
	return std::any_of(item.tags.begin(), item.tags.end(), [&](const std::string& tag) { return contains(tags, tag); });
}

// The strings of a list effect ("remove_shop_items"); other elements are skipped.
std::vector<std::string> string_list(const engine::Variant& value) {
	std::vector<std::string> strings;
	if (!value.is_list()) {
		return strings;
	}
	for (const engine::Variant& element : value.as_list()) {
		if (element.is_string()) {
			strings.push_back(element.as_string());
		}
	}
	return strings;
}

// Entries that are not ItemData fail the cast and are left out, because the result feeds
// get_limited_items, which reads max_nb.
std::vector<std::shared_ptr<ItemData>> owned_items_of(int player_index) {
	std::vector<std::shared_ptr<ItemData>> owned;
	for (const auto& entry : RunData::get().get_player_items(player_index)) {
		if (auto item = std::dynamic_pointer_cast<ItemData>(entry)) {
			owned.push_back(item);
		}
	}
	return owned;
}

// An offer with a null entry fails the cast too, so empty offers need no check of their own.
void append_items_of(std::vector<std::shared_ptr<ItemData>>& into, const std::vector<Offer>& offers) {
	for (const Offer& offer : offers) {
		if (auto item = std::dynamic_pointer_cast<ItemData>(offer.entry)) {
			into.push_back(item);
		}
	}
}

bool is_weapon_offer(const Offer& offer) { return std::dynamic_pointer_cast<WeaponData>(offer.entry) != nullptr; }

} // namespace

// Delegates with an empty shop list, so only the player's owned items end up in the list used for
// limits.
ItemServiceGetShopItemsArgs::ItemServiceGetShopItemsArgs(int player_index_)
	: ItemServiceGetShopItemsArgs(std::vector<std::vector<Offer>>{}, player_index_) {}

ItemServiceGetShopItemsArgs::ItemServiceGetShopItemsArgs(
		const std::vector<std::vector<Offer>>& shop_items, int player_index_)
	: count(ItemService::NB_SHOP_ITEMS), player_index(player_index_) {
	_owned_and_shop_items = owned_items_of(player_index);
	// A player with no row in shop_items still gets a valid list, holding the owned items alone.
	// The negative test must come before the cast to an unsigned type.
	if (player_index >= 0 && static_cast<std::size_t>(player_index) < shop_items.size()) {
		append_items_of(_owned_and_shop_items, shop_items[static_cast<std::size_t>(player_index)]);
	}
}

// Ignores its argument and leaves the list built by the constructor in place.
void ItemServiceGetShopItemsArgs::set_owned_and_shop_items(const std::vector<std::shared_ptr<ItemData>>&) {
	engine::log_error("ItemServiceGetShopItemsArgs: owned_and_shop_items is readonly");
}

int ItemService::get_tier_from_wave(int wave, int player_index, int increase_tier) const {
	// One roll is shared by all tiers, so the chances are thresholds and do not add up. If the top
	// tier has a chance of 0.02 and the next 0.10, a roll of 0.05 misses the first and hits the
	// second, which therefore wins 0.08 of the time.
	const double roll = engine::global_rng().randf();
	const double luck = Utils::get().get_stat("stat_luck", player_index) / 100.0;
	int tier = Tier::COMMON;
	// Runs from the highest tier down, so the first hit is the best tier the roll can reach. Going
	// upwards would let a low tier with a large chance hide the others. With no hit the tier stays
	// COMMON.
	for (int i = TIER_COUNT - 1; i >= 0; --i) {
		const TierRow& row = _tiers_data[static_cast<std::size_t>(i)];
		// Without the floor at zero, waves before min_wave would eat into base_chance. For
		// example, min_wave 2 and a bonus of 0.01 give (11 - 2) * 0.01 = 0.09 at wave 12.
		const double base = std::max(0.0, ((wave - 1) - row.min_wave) * row.wave_bonus_chance);
		// Luck scales the wave part only, never base_chance. Good luck multiplies and bad luck
		// divides, which keeps the part from going negative: 0.09 becomes 0.135 at 50 luck, 0.06
		// at -50 and 0.03 at -200.
		const double wave_part = luck >= 0.0 ? base * (1.0 + luck) : base / (1.0 + std::abs(luck));
		const double chance = row.base_chance + wave_part;
		if (roll <= std::min(chance, row.max_chance)) {
			tier = i;
			break;
		}
	}
	// The increase is added after the roll, so it can lift the result above what max_chance
	// allowed, but not past the last tier.
	return std::clamp(tier + increase_tier, 0, TIER_COUNT - 1);
}

// Maps each id to its data and the number of copies seen. Items with max_nb of -1 have no limit
// and are skipped, so an id that is absent from the result needs no check.
ItemService::LimitedItems ItemService::get_limited_items(const std::vector<std::shared_ptr<ItemData>>& from_items) const {
	LimitedItems limited;
	for (const auto& item : from_items) {
		if (!item || item->max_nb == -1) {
			continue;
		}
		auto found = limited.find(item->my_id);
		if (found != limited.end()) {
			++found->second.second;
			continue;
		}
		std::shared_ptr<ItemData> counted = item;
		if (item->is_cursed) {
			// A cursed copy may carry changed numbers; the limit is the catalogue's.
			if (auto original = find_item(item->my_id)) {
				counted = original;
			}
		}
		limited.emplace(item->my_id, std::make_pair(counted, 1));
	}
	return limited;
}

// Each enabled pack receives what the previous one returned, so the order of enabled_dlcs can
// affect the result.
std::shared_ptr<ItemParentData> ItemService::apply_item_effect_modifications(
		std::shared_ptr<ItemParentData> item, int player_index) const {
	for (const auto& pack : _enabled_packs()) {
		item = pack->update_item_effects(item, player_index);
	}
	return item;
}

std::vector<std::shared_ptr<DLCData>> ItemService::_enabled_packs() const {
	std::vector<std::shared_ptr<DLCData>> packs;
	// Without a source to turn ids into packs, the catalogue works as if no pack were enabled.
	if (!dlc_data_source) {
		return packs;
	}
	for (const std::string& id : RunData::get().enabled_dlcs) {
		if (auto pack = dlc_data_source(id)) {
			packs.push_back(pack);
		}
	}
	return packs;
}

// Picks a tier, then narrows that tier's entries in two lists. pool obeys every filter, while
// backup obeys only the strict ones. The draw takes from pool, then backup, then the unfiltered
// tier, and returns null only when the tier itself is empty or the type is not a shop pool.
std::shared_ptr<ItemParentData> ItemService::get_rand_item_from_wave(
		int wave, int type, const GetRandItemForWaveArgs& args, int player_index) const {
	RunData& run = RunData::get();
	Utils& utils = Utils::get();
	const bool weapons_wanted = type == WEAPONS;
	if (!weapons_wanted && type != ITEMS) {
		engine::log_error("ItemService: a shop draw takes the items or the weapons pool, not " + std::to_string(type));
		return nullptr;
	}

	// Drawn once, outside the weapon loop, so all weapons are judged by the same wish: a weapon
	// already held, a shared set, or no preference. A roll for each weapon would mix the three.
	const double wish = engine::global_rng().randf();
	int tier = get_tier_from_wave(wave, player_index, args.increase_tier);
	// A fixed tier replaces the rolled one, increase_tier included. The weapon floor and ceiling
	// below still apply to it.
	if (args.fixed_tier != -1) {
		tier = args.fixed_tier;
	}
	if (weapons_wanted) {
		const auto min_tier = run.get_player_effect("min_weapon_tier", player_index).as_int();
		const auto max_tier = run.get_player_effect("max_weapon_tier", player_index).as_int();
		// The ceiling wins over the floor when effects contradict each other.
		tier = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(tier, min_tier), max_tier));
	}
	tier = std::clamp(tier, 0, TIER_COUNT - 1);

	const EntryList whole_pool = get_pool(tier, type);
	EntryList pool;
	for (const auto& entry : whole_pool) {
		// Matched by id, not pointer, since an offer may hold a modified copy of the catalogue
		// entry. Excluded entries miss both pool and backup, and can return only through the last
		// fallback.
		const bool excluded = std::any_of(args.excluded_items.begin(), args.excluded_items.end(),
				[&](const Offer& offer) { return offer.entry && offer.entry->my_id == entry->my_id; });
		if (!excluded) {
			pool.push_back(entry);
		}
	}
	EntryList backup = pool;
	std::unordered_set<const ItemParentData*> marked;
	// Strict filters call this; softer ones insert into marked alone, which leaves the entry in
	// backup. Marks are collected first and applied to pool later, because the loops below are
	// still iterating over pool.
	auto drop_from_backup = [&](const ItemParentData& entry) {
		backup.erase(std::remove_if(backup.begin(), backup.end(), [&](const auto& held) { return held.get() == &entry; }),
				backup.end());
		marked.insert(&entry);
	};

	const std::vector<std::string> removed_tags = string_list(run.get_player_effect("remove_shop_items", player_index));

	if (weapons_wanted) {
		const int current_wave = run.current_wave;
		// The bonus shrinks by one step each wave. At wave 1 the full bonus applies, at wave
		// MAX_WAVE_ONE_WEAPON_GUARANTEED one share of it remains, and after that it is zero.
		const double early = std::max(0, MAX_WAVE_ONE_WEAPON_GUARANTEED + 1 - current_wave);
		const double same_weapon_chance =
				CHANCE_SAME_WEAPON + early * BONUS_CHANCE_SAME_WEAPON / MAX_WAVE_ONE_WEAPON_GUARANTEED;
		// This is the upper bound of a range that starts at same_weapon_chance, not a separate
		// probability. With bounds of 0.2 and 0.35, a wish of 0.3 asks for a shared set, which
		// happens 0.15 of the time.
		const double same_set_chance =
				CHANCE_SAME_WEAPON_SET + early * BONUS_CHANCE_SAME_WEAPON_SET / MAX_WAVE_ONE_WEAPON_GUARANTEED;
		const std::vector<std::string> player_sets = run.get_player_sets(player_index);
		const auto unique_weapons = run.get_unique_weapon_ids(player_index);
		const PlayerRunData::EntryList held = run.get_player_weapons(player_index);
		const bool no_melee = run.get_player_effect_bool("no_melee_weapons", player_index);
		const bool no_ranged = run.get_player_effect_bool("no_ranged_weapons", player_index);
		const bool no_duplicates = run.get_player_effect_bool("no_duplicate_weapons", player_index);
		const bool no_structures = contains(removed_tags, "structure");

		for (const auto& entry : pool) {
			const auto* weapon = dynamic_cast<const WeaponData*>(entry.get());
			if (!weapon) {
				continue;
			}
			if ((no_melee && weapon->type == WeaponType::MELEE) || (no_ranged && weapon->type == WeaponType::RANGED)) {
				drop_from_backup(*weapon);
				continue;
			}
			if (no_duplicates) {
				for (const auto& owned : held) {
					const auto* owned_weapon = dynamic_cast<const WeaponData*>(owned.get());
					// A held weapon rules out lower tiers of the same weapon_id. The identical
					// entry is ruled out only when it has nothing to upgrade into, so a copy that
					// can still be merged upwards stays on offer.
					const bool higher_tier = owned->weapon_id == weapon->weapon_id && owned->tier > weapon->tier;
					const bool last_tier =
							owned->my_id == weapon->my_id && !(owned_weapon && owned_weapon->upgrades_into);
					if (higher_tier || last_tier) {
						drop_from_backup(*weapon);
						break;
					}
				}
			}
			if (no_structures && EntityService::is_weapon_spawning_structure(*weapon)) {
				drop_from_backup(*weapon);
			}
			// The wish only marks. If no weapon in this tier fits it, pool ends up empty and the
			// draw falls back to backup, which still respects the strict filters.
			if (wish < same_weapon_chance) {
				if (!unique_weapons.contains(weapon->weapon_id)) {
					marked.insert(weapon);
				}
			} else if (wish < same_set_chance) {
				const bool shares_set = std::any_of(weapon->sets.begin(), weapon->sets.end(),
						[&](const auto& set) { return set && contains(player_sets, set->my_id); });
				if (!shares_set) {
					marked.insert(weapon);
				}
			}
		}
	} else {
		auto character = std::dynamic_pointer_cast<CharacterData>(run.get_player_character(player_index));
		// Rolled once for the whole pool, so either every item without a wanted tag is marked or
		// none is. A character with no wanted tags is unaffected.
		const bool wanted_roll = Utils::get_chance_success(CHANCE_WANTED_ITEM_TAG);
		for (const auto& entry : pool) {
			const auto* item = dynamic_cast<const ItemData*>(entry.get());
			if (!item) {
				continue;
			}
			if (wanted_roll && character && !character->wanted_tags.empty() && !has_any_tag(*item, character->wanted_tags)) {
				marked.insert(item);
			}
			if (has_any_tag(*item, removed_tags)) {
				marked.insert(item);
			}
		}
		if (character) {
			const auto& groups = item_groups();
			for (const std::string& group_name : character->banned_item_groups) {
				auto group = groups.find(group_name);
				if (group == groups.end()) {
					engine::log_warning(group_name + " does not exist in ItemService.item_groups");
					continue;
				}
				for (const auto& entry : pool) {
					if (contains(group->second, entry->my_id)) {
						marked.insert(entry.get());
					}
				}
			}
			for (const auto& entry : pool) {
				if (contains(character->banned_items, entry->my_id)) {
					marked.insert(entry.get());
				}
			}
		}
	}

	for (const auto& [id, counted] : get_limited_items(args.owned_and_shop_items)) {
		// The limit is reached when the count equals max_nb: with max_nb 1 and one copy owned, 1 <
		// 1 fails and the item leaves both lists.
		if (counted.second < counted.first->max_nb) {
			continue;
		}
		for (const auto& entry : pool) {
			if (entry->my_id == id) {
				drop_from_backup(*entry);
			}
		}
	}

	pool.erase(std::remove_if(pool.begin(), pool.end(), [&](const auto& entry) { return marked.contains(entry.get()); }),
			pool.end());

	std::shared_ptr<ItemParentData> result;
	if (!pool.empty()) {
		result = *utils.get_rand_element(pool);
		// Makes this item rarer without banning it, as the second draw may return it again. Among
		// ten equally likely entries its chance falls from 0.1 to 0.05 + 0.005 = 0.055.
		if (result->my_id == "item_axolotl" && Utils::get_chance_success(0.5)) {
			result = *utils.get_rand_element(pool);
		}
	} else if (!backup.empty()) {
		result = *utils.get_rand_element(backup);
	} else if (!whole_pool.empty()) {
		// Every filter emptied both pools: a ban or a limit gives way before the shop runs dry.
		result = *utils.get_rand_element(whole_pool);
	} else {
		return nullptr;
	}

	const std::string& forced = services().debug_flags().force_item_in_shop;
	// The forced item replaces the result about half the time, whatever the type, tier or filters.
	// An unknown id leaves the drawn result in place.
	if (!forced.empty() && Utils::get_chance_success(0.5)) {
		if (auto item = find_item(forced)) {
			result = item;
		}
	}
	return apply_item_effect_modifications(result, player_index);
}

// Fills up to args.count slots, choosing weapon or item for each. A slot whose draw returns null
// is dropped, so the result can be shorter than count.
std::vector<Offer> ItemService::get_player_shop_items(
		int wave, int player_index, const ItemServiceGetShopItemsArgs& args) const {
	RunData& run = RunData::get();
	std::vector<std::string> guaranteed;
	const engine::Variant& guaranteed_effect = run.get_player_effect("guaranteed_shop_items", player_index);
	if (guaranteed_effect.is_list()) {
		for (const engine::Variant& element : guaranteed_effect.as_list()) {
			// Each element is itself a list with the item id first; elements of another shape are
			// skipped.
			if (element.is_list() && !element.as_list().empty() && element.as_list().front().is_string()) {
				guaranteed.push_back(element.as_list().front().as_string());
			}
		}
	}
	const auto locked_weapons =
			static_cast<int>(std::count_if(args.locked_items.begin(), args.locked_items.end(), is_weapon_offer));

	const int current_wave = run.current_wave;
	int nb_guaranteed_weapons = 0;
	if (current_wave <= MAX_WAVE_TWO_WEAPONS_GUARANTEED) {
		nb_guaranteed_weapons = 2;
	} else if (current_wave <= MAX_WAVE_ONE_WEAPON_GUARANTEED) {
		nb_guaranteed_weapons = 1;
	}
	// The effect can raise the wave's guarantee but not lower it.
	nb_guaranteed_weapons = static_cast<int>(std::max<std::int64_t>(
			nb_guaranteed_weapons, run.get_player_effect("minimum_weapons_in_shop", player_index).as_int()));
	const bool has_weapon_slots = run.get_player_effect("weapon_slot", player_index).as_real() > 0.0;

	std::vector<Offer> offers;
	int weapons_added = 0;
	for (int slot = 0; slot < args.count; ++slot) {
		bool weapon = false;
		// In the first waves no chance is involved: weapons come first until the guarantee is met.
		// With two guaranteed and one locked, only the first slot asks for a weapon.
		if (current_wave <= MAX_WAVE_TWO_WEAPONS_GUARANTEED) {
			weapon = weapons_added + locked_weapons < nb_guaranteed_weapons;
		} else if (guaranteed.empty()) {
			const bool rolled = Utils::get_chance_success(CHANCE_WEAPON);
			weapon = rolled || weapons_added + locked_weapons < nb_guaranteed_weapons;
		}
		if (weapon) {
			++weapons_added;
		}
		// A player without weapon slots gets items only, which overrides both the roll and the
		// guarantee.
		if (!has_weapon_slots) {
			weapon = false;
		}

		std::shared_ptr<ItemParentData> entry;
		if (!weapon && !guaranteed.empty()) {
			if (auto item = take_next_guaranteed_item(guaranteed)) {
				entry = apply_item_effect_modifications(item, player_index);
			}
		}
		// Also reached when a guaranteed id yielded no item, so the slot falls back to a normal
		// draw.
		if (!entry) {
			GetRandItemForWaveArgs draw;
			draw.excluded_items = args.prev_items;
			// Offers already made in this call are excluded too, which keeps the draw from
			// repeating an id while other entries remain.
			draw.excluded_items.insert(draw.excluded_items.end(), offers.begin(), offers.end());
			draw.owned_and_shop_items = args.owned_and_shop_items();
			draw.increase_tier = args.increase_tier;
			entry = get_rand_item_from_wave(wave, weapon ? WEAPONS : ITEMS, draw, player_index);
		}
		if (entry) {
			offers.push_back({entry, wave});
		}
	}
	return offers;
}

std::shared_ptr<ItemParentData> ItemService::process_item_box(
		const ConsumableData& consumable_data, int wave, int player_index) const {
	GetRandItemForWaveArgs draw;
	draw.owned_and_shop_items = owned_items_of(player_index);
	// Items locked in the shop count towards the limits as if owned, so a crate does not use up
	// the last copy allowed.
	append_items_of(draw.owned_and_shop_items, RunData::get().get_player_locked_shop_items(player_index));
	if (consumable_data.my_id == "consumable_legendary_item_box") {
		draw.fixed_tier = Tier::LEGENDARY;
	}
	return get_rand_item_from_wave(wave, ITEMS, draw, player_index);
}

std::shared_ptr<ItemParentData> ItemService::get_rand_item_for_wave(int wave, int player_index) const {
	GetRandItemForWaveArgs draw;
	draw.owned_and_shop_items = owned_items_of(player_index);
	append_items_of(draw.owned_and_shop_items, RunData::get().get_player_locked_shop_items(player_index));
	return get_rand_item_from_wave(wave, ITEMS, draw, player_index);
}

// Compares upgrade_id because get_upgrade_data may return a fresh copy on each draw, which a
// pointer comparison would take for a new upgrade.
bool ItemService::is_upgrade_already_added(
		const std::vector<std::shared_ptr<UpgradeData>>& upgrades, const UpgradeData& upgrade) {
	return std::any_of(upgrades.begin(), upgrades.end(),
			[&](const auto& held) { return held && held->upgrade_id == upgrade.upgrade_id; });
}

std::vector<std::shared_ptr<UpgradeData>> ItemService::get_upgrades(
		int level, int number, const std::vector<std::shared_ptr<UpgradeData>>& old_upgrades, int player_index) const {
	RunData& run = RunData::get();
	const double slot_upgrades = run.get_player_effect("weapon_slot_upgrades", player_index).as_real();
	// An owed weapon slot takes over the whole choice: one upgrade is returned, whatever number
	// and level say.
	if (slot_upgrades > 0.0 && run.get_player_effect("weapon_slot", player_index).as_real() < slot_upgrades) {
		if (weapon_slot_upgrade_data) {
			return {weapon_slot_upgrade_data};
		}
		engine::log_error("ItemService: a player is owed a weapon slot but there is no weapon-slot upgrade");
		return {};
	}
	std::vector<std::shared_ptr<UpgradeData>> chosen;
	for (int i = 0; i < number; ++i) {
		auto upgrade = get_upgrade_data(level, player_index);
		auto repeats = [&](const UpgradeData& candidate) {
			return is_upgrade_already_added(chosen, candidate) || is_upgrade_already_added(old_upgrades, candidate);
		};
		// A null draw ends the redraws at once and is not added, so fewer than number upgrades may
		// come back.
		for (int redraw = 0; upgrade && repeats(*upgrade) && redraw < MAX_UPGRADE_REDRAWS; ++redraw) {
			upgrade = get_upgrade_data(level, player_index);
		}
		if (upgrade) {
			chosen.push_back(upgrade);
		}
	}
	return chosen;
}

std::shared_ptr<UpgradeData> ItemService::get_upgrade_data(int level, int player_index) const {
	int tier = get_tier_from_wave(level, player_index);
	// Every fifth level has a set tier in place of the roll: 5 gives UNCOMMON, 10, 15 and 20 give
	// RARE, and 25, 30 and so on give LEGENDARY. The test for level > 0 keeps level 0 out, since 0
	// % 5 is also 0.
	if (level > 0 && level % 5 == 0) {
		if (level == 5) {
			tier = Tier::UNCOMMON;
		} else if (level <= 20) {
			tier = Tier::RARE;
		} else {
			tier = Tier::LEGENDARY;
		}
	}
	const auto drawn = Utils::get().get_rand_element(get_pool(tier, UPGRADES));
	if (!drawn) {
		engine::log_error("ItemService: no upgrade unlocked in tier " + std::to_string(tier));
		return nullptr;
	}
	auto upgrade = std::dynamic_pointer_cast<UpgradeData>(*drawn);
	const auto modification = RunData::get().get_player_effect("level_upgrades_modifications", player_index).as_int();
	// With no modification the drawn entry itself is returned, not a copy, so callers must not
	// change it.
	if (!upgrade || modification == 0) {
		return upgrade;
	}
	return _with_modified_values(*upgrade, modification);
}

std::shared_ptr<UpgradeData> ItemService::_with_modified_values(const UpgradeData& upgrade, long long modification) const {
	auto copy = std::dynamic_pointer_cast<UpgradeData>(upgrade.duplicate_entry());
	if (!copy) {
		return nullptr;
	}
	// The modification is a percentage: 50 gives a factor of 1.5 and turns a value of 10 into 15,
	// while -50 turns it into 5.
	const double factor = 1.0 + static_cast<double>(modification) / 100.0;
	for (auto& effect : copy->effects) {
		if (!effect) {
			continue;
		}
		// The effect is duplicated before its value is written, so the change lands on this copy's
		// own effect and not on one shared with the catalogue.
		effect = effect->duplicate();
		effect->value = Utils::whole_part(static_cast<double>(effect->value) * factor);
	}
	return copy;
}

// Rolls in sequence: whether anything drops, then whether item_chance replaces its tier, and, only
// if nothing dropped, the players' extra fruit chance.
std::shared_ptr<ConsumableData> ItemService::get_consumable_to_drop(
		const ConsumableDropSource& unit, double item_chance) const {
	RunData& run = RunData::get();
	const double luck = Utils::get().sum_all_player_stats("stat_luck") / 100.0;
	// Luck is summed over all players: a base of 0.02 with 50 luck gives 0.03. The cap comes
	// before the endless division, so even extreme luck is still reduced there: 1.0 with a factor
	// of 1 becomes 0.5.
	double consumable_chance = std::min(1.0, unit.base_drop_chance * (1.0 + luck));
	const bool endless = run.current_wave > run.nb_of_waves;
	if (endless) {
		consumable_chance /= 1.0 + EndlessRules::get_endless_factor(run.current_wave);
	}
	// Set after the endless division, which would otherwise reduce the forced chance again.
	if (services().debug_flags().always_drop_crates) {
		consumable_chance = 1.0;
		item_chance = 1.0;
	}
	if (Utils::get_chance_success(consumable_chance) || unit.always_drop_consumables) {
		int tier = static_cast<int>(Utils::get().randi_range(unit.min_consumable_tier, unit.max_consumable_tier));
		if (Utils::get_chance_success(item_chance)) {
			// Replaces the tier drawn above. Bosses give LEGENDARY only during the normal waves;
			// in endless they give UNCOMMON like other units.
			tier = unit.is_boss && !endless ? Tier::LEGENDARY : Tier::UNCOMMON;
		}
		return get_consumable_for_tier(tier);
	}
	if (Utils::get_chance_success(static_cast<double>(run.sum_all_player_effects("enemy_fruit_drops")) / 100.0)) {
		return get_consumable_for_tier(Tier::COMMON);
	}
	return nullptr;
}

std::shared_ptr<ConsumableData> ItemService::get_consumable_for_tier(int tier) const {
	const auto drawn = Utils::get().get_rand_element(get_pool(tier, CONSUMABLES));
	std::shared_ptr<ConsumableData> consumable = drawn ? std::dynamic_pointer_cast<ConsumableData>(*drawn) : nullptr;
	// Packs run before the null check, so they may be handed null and can supply a consumable when
	// the pool gave none.
	for (const auto& pack : _enabled_packs()) {
		consumable = pack->update_consumable_to_get(consumable);
	}
	if (!consumable) {
		return nullptr;
	}
	// Copied because the icon is overwritten below, and the catalogue entry must keep its own. If
	// no zone matches current_zone, the copy keeps that icon as well.
	auto copy = std::dynamic_pointer_cast<ConsumableData>(consumable->duplicate_entry());
	if (!copy) {
		return nullptr;
	}
	const int zone_id = RunData::get().current_zone;
	for (const auto& zone : ZoneService::get().zones) {
		if (zone && zone->my_id == zone_id) {
			copy->icon = zone->get_zone_consumable_sprite(*copy);
			break;
		}
	}
	return copy;
}

} // namespace game
