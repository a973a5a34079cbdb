/*
 * Holds the loaded game content and answers lookups on it, and sorts what the profile has unlocked
 * into pools per tier. Data flows one way: the public lists are filled from outside,
 * `unlock_defaults` derives the unlocked ids from them, and `init_unlocked_pool` builds the pools
 * from both, so the calls must come in that order. Pools and the run state's plain lists are
 * snapshots: after a change to the catalogue lists they stay as they were until
 * `init_unlocked_pool` or `sync_run_catalogue` runs again. Item lookups go through a lazily filled
 * id table, while the other lookups scan their list and return the first match.
 */
#include "game/singletons/item_service.h"

#include "game/effects/effect.h"
#include "game/effects/effect_registry.h"
#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/difficulty_data.h"
#include "game/items/enemy_data.h"
#include "game/items/icon_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/stat_data.h"
#include "game/items/title_screen_background_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/weapons/weapon_stats.h"
#include "game/zones/backgrounds/background_data.h"
#include "game/zones/zone_data.h"

#include "engine/core/json.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cassert>

namespace game {

namespace {

// Chance numbers of the tier rows: min wave, base chance, bonus per wave, cap.
constexpr double TIER_CHANCES[ItemService::TIER_COUNT][4] = {
		{0.0, 1.0, 0.0, 1.0},
		{0.0, 0.0, 0.06, 0.6},
		{2.0, 0.0, 0.02, 0.25},
		{6.0, 0.0, 0.0023, 0.08},
};

// Compares shared pointers, not ids, so only the very object that was added is taken out. Removes
// one occurrence per call and does nothing when the element is absent.
template <class T>
void remove_first(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& element) {
	auto it = std::find(list.begin(), list.end(), element);
	if (it != list.end()) {
		list.erase(it);
	}
}

} // namespace

// The cast gives null when the services hold a plain RunCatalogue, which lets callers test for the
// full catalogue.
ItemService* ItemService::find() { return dynamic_cast<ItemService*>(&services().catalogue()); }

ItemService& ItemService::get() {
	ItemService* installed = find();
	// Services builds one; only a test that puts a plain RunCatalogue in the
	// services and then asks for the item catalogue gets here without one.
	assert(installed && "ItemService::get: the services hold a plain RunCatalogue; use find()");
	return *installed;
}

// Creates the tier rows with their chance numbers and empty pools, because `get_pool` indexes the
// rows without checking that they exist.
ItemService::ItemService() { init_unlocked_pool(); }

ItemService::~ItemService() = default;

EffectRegistry& ItemService::effects() const { return effect_registry(); }

void ItemService::clear() {
	elites.clear();
	bosses.clear();
	stats.clear();
	difficulties.clear();
	backgrounds.clear();
	characters.clear();
	items.clear();
	weapons.clear();
	consumables.clear();
	upgrades.clear();
	sets.clear();
	icons.clear();
	title_screen_backgrounds.clear();
	background_colors.clear();
	weapon_slot_upgrade_data = nullptr;
	challenges.clear();
	init_tracked_items.clear();
	// Must be emptied before the pools are rebuilt below, as they are filtered by these ids.
	unlocked = Unlocked{};
	_items_by_id.clear();
	// Runs after the lists are emptied, so the run state's copies become empty too.
	// `backgrounds_updated` is not emitted here.
	sync_run_catalogue();
	init_unlocked_pool();
}

const std::map<std::string, std::vector<std::string>, std::less<>>& ItemService::item_groups() {
	// Built on the first call and shared afterwards, so the returned reference stays valid. The
	// transparent comparator allows a lookup by string_view without making a string.
	static const std::map<std::string, std::vector<std::string>, std::less<>> groups = {
			{"harvesting",
					{"item_blood_donation", "item_crown", "item_fertilizer", "item_tractor", "item_wheelbarrow"}},
			{"melee_damage", {"item_mastery", "item_goat_skull"}},
			{"ranged_damage", {"item_lens"}},
			{"melee_and_ranged_damage", {"item_big_arms", "item_hedgehog"}},
			{"lifesteal",
					{"item_butterfly", "item_bat", "item_whetstone", "item_decomposing_flesh", "item_bloody_hand"}},
			{"lifesteal_and_hp_regeneration", {"item_blood_leech"}},
			{"hp_regeneration",
					{"item_mushroom", "item_plant", "item_sad_tomato", "item_medikit", "item_fairy", "item_potion",
							"item_fried_rice", "item_baby_squid", "item_coral", "item_penguin"}},
			{"consumable_heal", {"item_jerky", "item_weird_food", "item_lemonade"}},
			{"speed", {"item_terrified_onion", "item_beanie"}},
			{"engineering", {"item_lighthouse", "item_cog", "item_nail", "item_toolbox", "item_book", "item_pencil"}},
			{"elemental_damage",
					{"item_strange_book", "item_frozen_heart", "item_boiling_water", "item_snowball",
							"item_toxic_sludge", "item_fuel_tank"}},
			{"armor", {"item_stone_skin", "item_helmet", "item_metal_plate"}},
			{"dodge", {"item_adrenaline", "item_chameleon", "item_gambling_token"}},
	};
	return groups;
}

// Only adds ids: what is already unlocked stays, and a repeated call changes nothing. The pools do
// not see the new ids until they are built again.
void ItemService::unlock_defaults() {
	for (const auto& item : items) {
		if (item->unlocked_by_default) {
			unlocked.items.insert(item->my_id);
		}
	}
	for (const auto& weapon : weapons) {
		if (weapon->unlocked_by_default) {
			// Stores the family id, not `my_id`, so one weapon unlocked by default brings every
			// weapon sharing its `weapon_id` into the pools.
			unlocked.weapons.insert(weapon->weapon_id);
		}
	}
	for (const auto& upgrade : upgrades) {
		if (upgrade->unlocked_by_default) {
			unlocked.upgrades.insert(upgrade->upgrade_id);
		}
	}
	for (const auto& consumable : consumables) {
		if (consumable->unlocked_by_default) {
			unlocked.consumables.insert(consumable->my_id);
		}
	}
}

void ItemService::init_unlocked_pool() {
	// Starting from fresh rows makes the method repeatable: a second call replaces the pools
	// instead of adding each entry twice.
	_tiers_data.assign(TIER_COUNT, TierRow{});
	for (int tier = 0; tier < TIER_COUNT; ++tier) {
		TierRow& row = _tiers_data[static_cast<std::size_t>(tier)];
		row.min_wave = TIER_CHANCES[tier][0];
		row.base_chance = TIER_CHANCES[tier][1];
		row.wave_bonus_chance = TIER_CHANCES[tier][2];
		row.max_chance = TIER_CHANCES[tier][3];
	}
	// Returns a pointer into `_tiers_data`, which holds because the vector is not resized while
	// the pools are filled. An entry with a tier outside 0 to 3 is logged and left out of the
	// pools, but stays in its catalogue list.
	auto row_of = [this](const ItemParentData& entry) -> TierRow* {
		if (entry.tier < 0 || entry.tier >= TIER_COUNT) {
			engine::log_warning("ItemService: \"" + entry.my_id + "\" has tier " + std::to_string(entry.tier) +
								", which has no pool");
			return nullptr;
		}
		return &_tiers_data[static_cast<std::size_t>(entry.tier)];
	};
	for (const auto& item : items) {
		// A `max_nb` of 0 keeps an item out of the pools even when unlocked, though `find_item`
		// still finds it. An unlimited item (-1) passes.
		if (item->max_nb != 0 && unlocked.items.contains(item->my_id)) {
			if (TierRow* row = row_of(*item)) {
				// ALL_ITEMS gets the items first and the weapons after them; upgrades and
				// consumables go only into pools of their own.
				row->pools[ALL_ITEMS].push_back(item);
				row->pools[ITEMS].push_back(item);
			}
		}
	}
	for (const auto& weapon : weapons) {
		if (unlocked.weapons.contains(weapon->weapon_id)) {
			if (TierRow* row = row_of(*weapon)) {
				row->pools[ALL_ITEMS].push_back(weapon);
				row->pools[WEAPONS].push_back(weapon);
			}
		}
	}
	for (const auto& upgrade : upgrades) {
		if (unlocked.upgrades.contains(upgrade->upgrade_id)) {
			if (TierRow* row = row_of(*upgrade)) {
				row->pools[UPGRADES].push_back(upgrade);
			}
		}
	}
	for (const auto& consumable : consumables) {
		if (unlocked.consumables.contains(consumable->my_id)) {
			if (TierRow* row = row_of(*consumable)) {
				row->pools[CONSUMABLES].push_back(consumable);
			}
		}
	}
}

ItemService::EntryList ItemService::get_pool(int item_tier, int type) const {
	// The chance columns of TierData (5 to 8) are not pools, so asking for MIN_WAVE, for example,
	// gives an empty list.
	if (item_tier < 0 || item_tier >= TIER_COUNT || type < 0 || type >= POOL_COUNT) {
		return {};
	}
	return _tiers_data[static_cast<std::size_t>(item_tier)].pools[static_cast<std::size_t>(type)];
}

void ItemService::add_mod_item(const std::shared_ptr<ItemData>& item) {
	items.push_back(item);
	// Drops the id table so that a new item with an id already in it is not hidden behind the
	// older entry.
	_items_by_id.clear();
	if (item->unlocked_by_default) {
		unlocked.items.insert(item->my_id);
	}
}

void ItemService::remove_mod_item(const ItemData& item) {
	// Matches by id, so a copy of the added item serves as well as the item itself. Only the first
	// match leaves the list.
	auto it = std::find_if(items.begin(), items.end(), [&](const auto& held) { return held->my_id == item.my_id; });
	if (it != items.end()) {
		items.erase(it);
	}
	_items_by_id.clear();
	unlocked.items.erase(item.my_id);
}

std::shared_ptr<SetData> ItemService::find_set(std::string_view set_id) const {
	for (const auto& set : sets) {
		if (set->my_id == set_id) {
			return set;
		}
	}
	return nullptr;
}

std::shared_ptr<SetData> ItemService::get_set(std::string_view set_id) const {
	if (auto set = find_set(set_id)) {
		return set;
	}
	return std::make_shared<SetData>();
}

std::shared_ptr<StatData> ItemService::get_stat(std::string_view stat_name) const {
	for (const auto& stat : stats) {
		if (stat->stat_name == stat_name) {
			return stat;
		}
	}
	return nullptr;
}

// An unknown stat gives an empty texture reference, so callers need no null check.
engine::TextureRef ItemService::get_stat_icon(std::string_view stat_name) const {
	auto stat = get_stat(stat_name);
	return stat ? stat->icon : engine::TextureRef();
}

engine::TextureRef ItemService::get_stat_small_icon_ref(std::string_view stat_name) const {
	auto stat = get_stat(stat_name);
	return stat ? stat->small_icon : engine::TextureRef();
}

std::string ItemService::get_stat_small_icon(std::string_view stat) const {
	return get_stat_small_icon_ref(stat).path();
}

// Looks in the id table first and refills it from `items` on a miss, which keeps lookups right
// even when the public list was changed directly. An unknown id therefore costs a full refill each
// time.
std::shared_ptr<ItemData> ItemService::find_item(std::string_view item_id) const {
	auto found = _items_by_id.find(std::string(item_id));
	if (found == _items_by_id.end()) {
		// Refilled on a miss, so items added since the last fill are found.
		_items_by_id.clear();
		for (const auto& item : items) {
			// When two items share an id, the later one in the list wins here, unlike the scanning
			// lookups, which return the first.
			_items_by_id[item->my_id] = item;
		}
		found = _items_by_id.find(std::string(item_id));
	}
	if (found == _items_by_id.end()) {
		return nullptr;
	}
	// A removed item may still sit in the table until the next miss.
	if (std::find(items.begin(), items.end(), found->second) == items.end()) {
		// The emptied table forces the repeated call to refill from `items`, so whatever it finds
		// is in the list and the recursion goes one level deep at most. If item X was removed, the
		// second call misses, refills without X and returns null.
		_items_by_id.clear();
		return find_item(item_id);
	}
	return found->second;
}

std::shared_ptr<ItemData> ItemService::get_item_from_id(std::string_view item_id) const {
	auto item = find_item(item_id);
	if (!item) {
		engine::log_error("ItemService: item_id not found in items: \"" + std::string(item_id) + "\"");
	}
	return item;
}

std::shared_ptr<WeaponData> ItemService::find_weapon(std::string_view weapon_my_id) const {
	return get_element(weapons, weapon_my_id);
}

std::shared_ptr<ChallengeData> ItemService::find_challenge(std::string_view challenge_id) const {
	return get_element(challenges, challenge_id);
}

std::shared_ptr<CharacterData> ItemService::find_character(std::string_view character_id) const {
	return get_element(characters, character_id);
}

engine::TextureRef ItemService::get_icon(std::string_view icon_id) const {
	for (const auto& icon : icons) {
		if (icon->my_id == icon_id) {
			return icon->icon;
		}
	}
	return {};
}

std::vector<std::shared_ptr<EnemyData>> ItemService::get_elites_from_zone(int zone_id) const {
	std::vector<std::shared_ptr<EnemyData>> found;
	for (const auto& elite : elites) {
		if (elite->zone_id == zone_id) {
			found.push_back(elite);
		}
	}
	return found;
}

std::vector<std::shared_ptr<EnemyData>> ItemService::get_bosses_from_zone(int zone_id) const {
	std::vector<std::shared_ptr<EnemyData>> found;
	for (const auto& boss : bosses) {
		if (boss->zone_id == zone_id) {
			found.push_back(boss);
		}
	}
	return found;
}

std::string ItemService::get_random_elite_id_from_zone(int zone_id) const {
	auto drawn = Utils::get().get_rand_element(get_elites_from_zone(zone_id));
	// The draw may hold no value, for an empty list, and the pointer inside it is checked as well
	// before the id is read.
	return drawn && *drawn ? (*drawn)->my_id : "";
}

void ItemService::add_backgrounds(const std::vector<std::shared_ptr<BackgroundData>>& list) {
	backgrounds.insert(backgrounds.end(), list.begin(), list.end());
	// Synced before the signal, so listeners that read the run state's list already see the new
	// backgrounds.
	sync_run_catalogue();
	backgrounds_updated.emit();
}

void ItemService::remove_backgrounds(const std::vector<std::shared_ptr<BackgroundData>>& list) {
	for (const auto& background : list) {
		// Needs the same pointers that were added: another object with an equal id is not removed.
		remove_first(backgrounds, background);
	}
	sync_run_catalogue();
	backgrounds_updated.emit();
}

engine::Color ItemService::get_background_gradient_color() const {
	return Utils::get().get_rand_element(background_colors).value_or(engine::Color(1.0, 1.0, 1.0, 1.0));
}

std::vector<std::shared_ptr<WeaponData>> ItemService::get_ordered_starting_weapons(
		const std::vector<std::shared_ptr<WeaponData>>& starting_weapons) {
	std::vector<std::shared_ptr<WeaponData>> ordered;
	// One pass per type keeps the given order within each: ranged A, melee B, ranged C come out as
	// B, A, C.
	for (WeaponType kind : {WeaponType::MELEE, WeaponType::RANGED}) {
		for (const auto& weapon : starting_weapons) {
			if (weapon->type == kind) {
				ordered.push_back(weapon);
			}
		}
	}
	return ordered;
}

// Compares id, curse, damage, scaling stats and effects; other differences between the two weapons
// do not count.
bool ItemService::is_same_weapon(const WeaponData& a, const WeaponData& b) {
	if (a.my_id != b.my_id || a.is_cursed != b.is_cursed) {
		return false;
	}
	// The comparisons below read through both pointers, so a missing stats object is settled here:
	// only two weapons that both lack one are the same.
	if (!a.stats || !b.stats) {
		return a.stats == b.stats;
	}
	if (a.stats->damage != b.stats->damage || a.stats->scaling_stats != b.stats->scaling_stats) {
		return false;
	}
	if (a.effects.size() != b.effects.size()) {
		return false;
	}
	for (std::size_t i = 0; i < a.effects.size(); ++i) {
		// Effects are compared by position, so the same effects in another order make a different
		// weapon.
		if (a.effects[i]->key != b.effects[i]->key || a.effects[i]->value != b.effects[i]->value) {
			return false;
		}
	}
	return true;
}

bool ItemService::is_same_item(const ItemParentData& a, const ItemParentData& b) {
	// Printed after one pass through the JSON reader, which hands every number
	// back as a real: an entry read back from the save file (3.0) then matches
	// the one it was saved from (3).
	auto printed = [](const ItemParentData& item) {
		return engine::to_json(engine::parse_json(engine::to_json(item.serialize(), -1, false)).value, -1, false);
	};
	// The whole saved text is compared, so a difference in any serialized field makes the items
	// different.
	return printed(a) == printed(b);
}

std::shared_ptr<ItemData> ItemService::take_next_guaranteed_item(std::vector<std::string>& ids) const {
	while (!ids.empty()) {
		// Copied before the erase, which would destroy a string held by reference. Each pass
		// shortens the list, so the loop ends; with one stale id followed by "item_crown", the
		// stale one is logged, the crown is returned and both are gone from `ids`.
		const std::string id = ids.front();
		ids.erase(ids.begin());
		if (auto item = find_item(id)) {
			return item;
		}
		engine::log_warning("ItemService: guaranteed shop item \"" + id + "\" is not in the catalogue, skipped");
	}
	return nullptr;
}

std::vector<std::shared_ptr<RunEntry>> ItemService::get_zone_default_backgrounds(int zone_id) const {
	const auto& zones = ZoneService::get().zones;
	std::shared_ptr<ZoneData> zone;
	for (const auto& candidate : zones) {
		if (candidate->my_id == zone_id) {
			zone = candidate;
			break;
		}
	}
	// An unknown zone id falls back to the first zone; the result is empty only when there are no
	// zones or the chosen one has no default backgrounds.
	if (!zone && !zones.empty()) {
		zone = zones.front();
	}
	std::vector<std::shared_ptr<RunEntry>> found;
	if (zone) {
		found.assign(zone->default_backgrounds.begin(), zone->default_backgrounds.end());
	}
	return found;
}

std::shared_ptr<RunEntry> ItemService::find_difficulty(int value) const { return get_element(difficulties, "", value); }

void ItemService::rebuild_unlocked_pools() {
	// Counts only rebuilds asked for through this method; direct calls of `init_unlocked_pool`
	// leave the counter alone.
	++pool_rebuilds;
	init_unlocked_pool();
}

void ItemService::sync_run_catalogue() {
	// The base lists have the same names as this class's own, so they must be qualified; a bare
	// `stats` here means the full entries. Each list is replaced as a whole, so repeated calls
	// leave no duplicates.
	RunCatalogue::stats.clear();
	for (const auto& stat : stats) {
		RunCatalogue::stats.push_back(
				{stat->stat_name, stat->is_primary_stat, stat->is_dlc_stat, stat->small_icon.path()});
	}
	// Difficulties and backgrounds share their entries with the catalogue, while stats are copied
	// as plain records and show later changes only after another sync.
	RunCatalogue::difficulties.assign(difficulties.begin(), difficulties.end());
	RunCatalogue::backgrounds.assign(backgrounds.begin(), backgrounds.end());
	elite_zone_ids.clear();
	for (const auto& elite : elites) {
		if (elite) {
			elite_zone_ids.emplace_back(elite->my_id, elite->zone_id);
		}
	}
	boss_zone_ids.clear();
	for (const auto& boss : bosses) {
		if (boss) {
			boss_zone_ids.emplace_back(boss->my_id, boss->zone_id);
		}
	}
}

} // namespace game
