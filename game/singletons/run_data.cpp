/*
 * Holds the state of a run: the player records, the elites and bosses to come, the per-wave
 * counters and the caches derived from player effects. Nearly every accessor goes through
 * _player(), and a missing player is answered from dummy data instead of a crash. reset() sets up
 * a new or restarted run in a fixed order, because spawns depend on difficulty and player effects.
 * on_wave_start() and on_wave_end() then bracket each wave. Stat changes mark a player dirty, and
 * emit_stats_updated() later announces them together.
 */
#include "game/singletons/run_data.h"

#include "game/effects/effect.h"
#include "game/items/item_enums.h"
#include "game/singletons/app_hooks.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/item_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/run_catalogue.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
using engine::strings::to_lower;

// A static value, so that get_player_effect() can return a reference even when the key is missing.
const engine::Variant& null_value() {
	static const engine::Variant nothing;
	return nothing;
}

// The base game's tracked values; the two pair keys hold [0, 0].
engine::VariantMap base_tracked_items() {
	static constexpr const char* SINGLE_KEYS[] = {"item_vigilante_ring", "item_alien_eyes", "item_baby_elephant",
			"item_cyberball", "item_baby_with_a_beard", "item_bag", "item_crown", "item_cute_monkey",
			"item_dangerous_bunny", "item_hunting_trophy", "item_metal_detector", "item_piggy_bank", "item_rip_and_tear",
			"item_tree", "item_anvil", "item_brenvos_magical_leaf", "item_scared_sausage", "item_recycling_machine",
			"item_coupon", "character_lich", "item_riposte", "item_adrenaline", "item_spicy_sauce", "item_tentacle",
			"item_giant_belt", "item_extra_stomach", "character_glutton", "item_greek_fire", "item_snowball",
			"item_goblet", "item_black_flag", "item_decomposing_flesh", "item_celery_tea", "item_robot_arm",
			"item_sunken_bell", "item_krakens_eye", "character_lucky", "item_turret", "item_turret_flame",
			"item_turret_healing", "item_dorvel", "item_turret_laser", "item_turret_rocket", "item_landmines",
			"character_bull", "character_ogre", "character_builder", "item_builder_turret_0", "item_builder_turret_1",
			"item_builder_turret_2", "item_builder_turret_3", "character_druid", "item_barnacle", "item_baby_squid",
			"item_ashes", "character_chef", "item_treasure_map"};
	engine::VariantMap table;
	for (const char* key : SINGLE_KEYS) {
		table.set(key, 0);
	}
	for (const char* key : {"item_bone_dice", "character_hiker"}) {
		table.set(key, engine::VariantList{0, 0});
	}
	return table;
}

// Checks the bounds of the per-slot arrays, not whether a player exists: with one player, slot 1
// still passes.
bool is_slot(int player_index) { return player_index >= 0 && player_index < RunData::MAX_PLAYERS; }
} // namespace

RunData& RunData::get() { return Services::get().run_data(); }

RunData::RunData() {
	Services& all = Services::get();
	if (all.debug_flags().unlock_all_challenges) {
		all.app_hooks().complete_all_challenges();
	}
	if (all.debug_flags().reinitialize_store_data) {
		all.app_hooks().reinitialize_store_data();
	}
	// The dummy effects must exist before the next line, since init_remove_speed_data() reads them
	// through get_player_effect() for the dummy index.
	_dummy_player_effects = PlayerRunData::init_effects();
	dummy_player_remove_speed_data = init_remove_speed_data(DUMMY_PLAYER_INDEX);
	init_tracked_items = base_tracked_items();
}

// The dummy index gives null silently, as it is a legal way to ask for "no player"; any other
// index out of range is logged too. The pointer goes into players_data, so it must not be kept
// across set_player_count().
const PlayerRunData* RunData::_player(int player_index) const {
	if (player_index == DUMMY_PLAYER_INDEX) {
		return nullptr;
	}
	if (player_index < 0 || player_index >= get_player_count()) {
		engine::log_error("RunData: no player " + std::to_string(player_index) + " among " +
				std::to_string(get_player_count()) + ", answering as for no player");
		return nullptr;
	}
	return &players_data[static_cast<std::size_t>(player_index)];
}

PlayerRunData* RunData::_player(int player_index) {
	// The const_cast is sound because this overload is called on a non-const object; it keeps the
	// index checks in one place.
	return const_cast<PlayerRunData*>(static_cast<const RunData*>(this)->_player(player_index));
}

PlayerRunData RunData::_fresh_player() const {
	PlayerRunData record;
	const DebugFlags& debug = services().debug_flags();
	record.gold = debug.starting_gold;
	if (debug.randomize_equipment) {
		// Replaces the starting gold set above, so that flag has no effect on gold when equipment
		// is randomized.
		record.gold = static_cast<int>(Utils::get().randi_range(10, 500));
		record.current_level = static_cast<int>(Utils::get().randi_range(10, 26));
	}
	return record;
}

// Without `reset` the players already there are kept: going from 1 to 3 appends two fresh records,
// going from 3 to 1 drops the last two. With `reset` every record is made anew. The count is
// clamped first, so the per-slot arrays are never outgrown.
void RunData::set_player_count(int count, bool reset) {
	if (reset) {
		players_data.clear();
	}
	count = std::clamp(count, 0, MAX_PLAYERS);
	while (get_player_count() < count) {
		players_data.push_back(_fresh_player());
	}
	players_data.resize(static_cast<std::size_t>(count));
}

// The count is read as an argument before the list is cleared, so the same number of players comes
// back, with fresh records.
void RunData::revert_all_selections() { set_player_count(get_player_count(), true); }

// Effects and ledger are reset together, so the ledger does not describe effects that are gone.
// Gold, level, weapons, items and character stay.
void RunData::reset_players_data_stats_and_effects() {
	for (PlayerRunData& record : players_data) {
		record.effects = PlayerRunData::init_effects();
		record.effect_ledger.clear();
	}
}

std::shared_ptr<RunEntry> RunData::get_player_character(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	return record ? record->current_character : nullptr;
}

std::shared_ptr<RunEntry> RunData::get_player_selected_weapon(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	return record ? record->selected_weapon : nullptr;
}

int RunData::get_player_current_health(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	// The stored health counts only during a wave. Between waves, or when there is no such player,
	// the answer is the maximum, so missing health is then 0.
	if (wave_in_progress && record) {
		return record->current_health;
	}
	return get_player_max_health(player_index);
}

int RunData::get_player_max_health(int player_index) const {
	const double max_hp = Utils::get().get_stat("stat_max_hp", player_index);
	// The cap is raised to at least 1 because std::clamp needs its lower bound not to exceed the
	// upper one. With max HP 12.9 and cap 50 the result is 12; with cap 10 it is 10; a negative
	// max HP gives 1.
	const double cap = std::max(1.0, get_player_effect("hp_cap", player_index).as_real());
	return static_cast<int>(std::trunc(std::clamp(max_hp, 1.0, cap)));
}

int RunData::get_player_missing_health(int player_index) const {
	return get_player_max_health(player_index) - get_player_current_health(player_index);
}

int RunData::get_player_level(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	return record ? record->current_level : 0;
}

double RunData::get_player_xp(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	return record ? record->current_xp : 0.0;
}

int RunData::get_player_gold(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	return record ? record->gold : 0;
}

// The list is a copy, so adding to it or erasing from it does not change the player; the entries
// in it are shared with the record.
PlayerRunData::EntryList RunData::get_player_weapons(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	return record ? record->weapons : PlayerRunData::EntryList();
}

PlayerRunData::EntryList RunData::get_player_items(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	return record ? record->items : PlayerRunData::EntryList();
}

std::shared_ptr<RunEntry> RunData::get_player_item(std::string_view item_id, int player_index) const {
	const PlayerRunData* record = _player(player_index);
	if (!record) {
		return nullptr;
	}
	for (const auto& item : record->items) {
		// The first match wins when the player owns several copies of the item.
		if (item->my_id == item_id) {
			return item;
		}
	}
	return nullptr;
}

PlayerRunData::AppearanceList RunData::get_player_appearances(int player_index) const {
	const PlayerRunData* record = _player(player_index);
	return record ? record->appearances : PlayerRunData::AppearanceList();
}

std::vector<std::string> RunData::get_player_sets(int player_index) const {
	std::vector<std::string> sets;
	if (const PlayerRunData* record = _player(player_index)) {
		for (const auto& [set_id, count] : record->active_sets) {
			sets.push_back(set_id);
		}
	}
	return sets;
}

// Gives write access to the live table. Without such a player it is the dummy table, which also
// answers reads for missing players, so a write there shows up in those reads.
engine::VariantMap& RunData::get_player_effects(int player_index) {
	PlayerRunData* record = _player(player_index);
	return record ? record->effects : _dummy_player_effects;
}

const engine::Variant& RunData::get_player_effect(std::string_view key, int player_index) const {
	const PlayerRunData* record = _player(player_index);
	const engine::VariantMap& effects = record ? record->effects : _dummy_player_effects;
	// The key is matched as given, not lower-cased as in get_stat(), and a missing key is logged.
	// The reference points into the live table and follows later changes to that effect.
	if (const engine::Variant* value = effects.find(key)) {
		return *value;
	}
	engine::log_error("RunData: no effect key '" + std::string(key) + "'");
	return null_value();
}

bool RunData::get_player_effect_bool(std::string_view key, int player_index) const {
	// Zero and negative values both count as off.
	return get_player_effect(key, player_index).as_real() > 0.0;
}

std::vector<RunData::LockedOffer> RunData::get_player_locked_shop_items(int player_index) const {
	if (player_index < 0 || player_index >= MAX_PLAYERS) {
		return {};
	}
	return locked_shop_items[static_cast<std::size_t>(player_index)];
}

EffectLedger& RunData::get_player_effect_ledger(int player_index) {
	PlayerRunData* record = _player(player_index);
	if (record) {
		return record->effect_ledger;
	}
	// Cleared at each request, so records made for a missing player never pile up. A reference
	// from an earlier request is the same ledger and is emptied as well.
	_dummy_ledger.clear();
	return _dummy_ledger;
}

long long RunData::sum_all_player_effects(std::string_view key) const {
	long long sum = 0;
	for (int i = 0; i < get_player_count(); ++i) {
		// Each player's value is taken as a whole number before it is added, and a missing key is
		// logged once per player.
		sum += get_player_effect(key, i).as_int();
	}
	return sum;
}

engine::VariantList RunData::concat_all_player_effects(std::string_view key) const {
	engine::VariantList all;
	for (const PlayerRunData& record : players_data) {
		// Looks in the table directly, so a player without the key, or with something other than a
		// list there, is passed over without a message. The lists follow in player order and
		// duplicates are kept.
		if (const engine::Variant* list = record.effects.find(key); list && list->is_list()) {
			all.insert(all.end(), list->as_list().begin(), list->as_list().end());
		}
	}
	return all;
}

void RunData::lock_player_shop_item(std::shared_ptr<RunEntry> item_data, int wave_value, int player_index) {
	// Bounded by the slot count, not the player count, since the locked offers live outside the
	// player records and survive changes to them.
	if (player_index < 0 || player_index >= MAX_PLAYERS) {
		return;
	}
	locked_shop_items[static_cast<std::size_t>(player_index)].push_back({std::move(item_data), wave_value});
}

void RunData::unlock_player_shop_item(const RunEntry& item_data, int player_index) {
	if (player_index < 0 || player_index >= MAX_PLAYERS) {
		return;
	}
	auto& locked = locked_shop_items[static_cast<std::size_t>(player_index)];
	// Matches by id and removes one offer at most: if the same item was locked twice, the later
	// one stays locked.
	auto it = std::find_if(locked.begin(), locked.end(),
			[&](const LockedOffer& offer) { return offer.entry && offer.entry->my_id == item_data.my_id; });
	if (it != locked.end()) {
		locked.erase(it);
	}
}

void RunData::add_stat(std::string_view stat_name, int value, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return;
	}
	// The stat keeps its number type: a whole 5 plus 2 stays whole, a real 5.5 becomes 7.5. The
	// key is looked up in lower case, and an unknown one is not created.
	if (engine::Variant* stat = record->effects.find(to_lower(stat_name))) {
		*stat = stat->is_real() ? engine::Variant(stat->as_real() + value) : engine::Variant(stat->as_int() + value);
	}
	// The signal carries the name as the caller wrote it, not in lower case, and is sent even when
	// the table has no such stat.
	stat_added.emit(std::string(stat_name), value, 0.0, player_index);
	_are_player_stats_dirty[static_cast<std::size_t>(player_index)] = true;
}

void RunData::remove_stat(std::string_view stat_name, int value, int player_index) {
	PlayerRunData* record = _player(player_index);
	if (!record) {
		return;
	}
	// Mirrors add_stat(), number type included; there is no floor, so 3 minus 5 leaves -2.
	if (engine::Variant* stat = record->effects.find(to_lower(stat_name))) {
		*stat = stat->is_real() ? engine::Variant(stat->as_real() - value) : engine::Variant(stat->as_int() - value);
	}
	stat_removed.emit(std::string(stat_name), value, 0.0, player_index);
	_are_player_stats_dirty[static_cast<std::size_t>(player_index)] = true;
}

double RunData::get_stat(std::string_view stat_name, int player_index) const {
	const PlayerRunData* record = _player(player_index);
	const engine::VariantMap& effects = record ? record->effects : _dummy_player_effects;
	const engine::Variant* stat = effects.find(to_lower(stat_name));
	// The stored value times its gain: a stat of 20 with a gain entry of 50 gives 20 * 1.5 = 30.
	// An unknown stat counts as 0 without a message, unlike in get_player_effect().
	return (stat ? stat->as_real() : 0.0) * get_stat_gain(stat_name, player_index);
}

double RunData::get_stat_gain(std::string_view stat_name, int player_index) const {
	const PlayerRunData* record = _player(player_index);
	const engine::VariantMap& effects = record ? record->effects : _dummy_player_effects;
	if (const engine::Variant* gain = effects.find("gain_" + to_lower(stat_name))) {
		// The gain is stored in percent: 25 gives 1.25 and -100 gives 0, which cancels the stat. A
		// stat with no gain entry is left unchanged.
		return 1.0 + gain->as_real() / 100.0;
	}
	return 1.0;
}

void RunData::emit_stats_updated() {
	TempStats& temp = services().temp_stats();
	LinkedStats& linked = services().linked_stats();
	for (int i = 0; i < get_player_count(); ++i) {
		const auto slot = static_cast<std::size_t>(i);
		// A change in any of the three sources is enough, and several changes since the last call
		// are announced once per player.
		if (_are_player_stats_dirty[slot] || temp.are_player_stats_dirty[slot] || linked.are_player_stats_dirty[slot]) {
			stats_updated.emit(i);
			_are_player_stats_dirty[slot] = false;
			temp.are_player_stats_dirty[slot] = false;
			services().app_hooks().check_stat_challenges(i);
		}
	}
}

// A fresh run goes back to one player without a character and difficulty 0. A restart keeps
// difficulty, content packs and player count, and rebuilds the players from their earlier choices.
// The zone is kept in both cases.
void RunData::reset(bool restart) {
	Services& all = services();
	DebugFlags& debug = all.debug_flags();

	current_run_accessibility_settings = all.progress_store().settings().enemy_scaling;
	reset_background();

	reset_weapons_dmg_dealt();
	reset_weapons_tracked_value_this_wave();
	reset_cache();
	for (engine::VariantMap& tracked : tracked_item_effects) {
		tracked = init_tracked_effects();
	}
	// Item descriptions read their tracking lines from here.
	services().catalogue().tracked_values = [this](std::string_view entry_id, int player_index) {
		// The callback holds a bare pointer to this object, so the catalogue may call it only
		// while this RunData lives.
		return get_tracked_value(entry_id, player_index);
	};

	if (!restart) {
		set_player_count(1, true);
		is_coop_run = false;
		is_endless_run = false;
		enabled_dlcs.clear();
		current_difficulty = 0;
		all.progress_store().reset_dlc_resources_to_active_dlcs();
	} else {
		_restart_players();
	}

	_reset_per_wave_properties();
	debug.reset_for_new_run();

	// Both draws come after the players are rebuilt, because they read the characters and the
	// "double_boss" effect. A fresh run has difficulty 0 here, so its elite list stays empty until
	// init_elites_spawn() is called again.
	init_elites_spawn();
	init_bosses_spawn();

	resumed_from_state_in_shop = false;
	shop_effects_checked = false;
	bonus_gold = 0;
	total_bonus_gold = 0;
	retries = 0;
	loot_aliens_killed_this_run = 0;
	elites_killed_this_run.clear();
	bosses_killed_this_run.clear();
	challenges_completed_this_run.clear();
	run_won = false;
	for (auto& locked : locked_shop_items) {
		locked.clear();
	}
	difficulty_unlocked = -1;
	max_endless_wave_record_beaten = -1;

	// Read after reset_for_new_run(), so the debug values used are the ones that call leaves
	// behind.
	current_wave = debug.randomize_waves ? static_cast<int>(Utils::get().randi_range(9, 20)) : debug.starting_wave;
	instant_waves = debug.instant_waves;
	invulnerable = debug.invulnerable;

	all.temp_stats().reset();
	all.linked_stats().reset();
	all.catalogue().rebuild_unlocked_pools();
	all.app_hooks().hide_mouse();
}

void RunData::_restart_players() {
	// Characters and weapons are copied out first because set_player_count() below destroys the
	// records that hold them. The shared pointers keep the entries alive meanwhile.
	std::vector<std::shared_ptr<RunEntry>> characters;
	std::vector<std::shared_ptr<RunEntry>> selected_weapons;
	for (const PlayerRunData& record : players_data) {
		characters.push_back(record.current_character);
		selected_weapons.push_back(record.selected_weapon);
	}
	set_player_count(get_player_count(), true);
	for (int i = 0; i < get_player_count(); ++i) {
		add_character(characters[static_cast<std::size_t>(i)], i);
		// A player who had selected no weapon gets none back here.
		if (const auto& weapon = selected_weapons[static_cast<std::size_t>(i)]) {
			add_weapon(weapon, i, true);
		}
	}
	add_starting_items_and_weapons();
	// The difficulty's effects go in once, through player 0, so at least one player must exist. An
	// unknown difficulty adds nothing.
	if (get_player_count() > 0) {
		if (auto difficulty = services().catalogue().find_difficulty(current_difficulty)) {
			for (const auto& effect : difficulty->effects) {
				effect->apply(0);
			}
		}
	}
}

void RunData::reset_weapons_dmg_dealt() {
	for (PlayerRunData& record : players_data) {
		for (const auto& weapon : record.weapons) {
			weapon->reset_dmg_dealt_last_wave();
		}
	}
}

void RunData::reset_weapons_tracked_value_this_wave() {
	for (PlayerRunData& record : players_data) {
		for (const auto& weapon : record.weapons) {
			weapon->reset_tracked_value_added_this_wave();
		}
	}
}

engine::VariantMap RunData::init_tracked_effects() const {
	// Copying a map copies its lists too: no two tables share a pair.
	engine::VariantMap table = init_tracked_items;
	// The content packs' keys, kept by the catalogue while their resources
	// are in, without replacing a key already there.
	for (const auto& [key, initial] : services().catalogue().init_tracked_items) {
		if (!table.has(key)) {
			table.set(key, initial);
		}
	}
	return table;
}

RunData::RemoveSpeedData RunData::init_remove_speed_data(int player_index) const {
	// Several entries merge into one: the first numbers add up and the largest second number
	// becomes the limit. The pairs [5, 30] and [10, 20] contribute a value of 15 and a maximum of
	// 30.
	RemoveSpeedData data;
	const engine::Variant& pairs = get_player_effect("remove_speed", player_index);
	if (!pairs.is_list()) {
		return data;
	}
	for (const engine::Variant& pair : pairs.as_list()) {
		if (!pair.is_list() || pair.as_list().size() < 2) {
			engine::log_warning("RunData: a \"remove_speed\" entry is not a pair, skipped");
			continue;
		}
		data.value += pair.as_list()[0].as_real();
		data.max_value = std::max(data.max_value, pair.as_list()[1].as_real());
	}
	return data;
}

// Answers from the cache, so a change to the "remove_speed" effect shows only after the next
// reset_cache(). A slot without a player holds the default data that reset_cache() left there.
const RunData::RemoveSpeedData& RunData::get_remove_speed_data(int player_index) const {
	if (!is_slot(player_index)) {
		if (player_index != DUMMY_PLAYER_INDEX) {
			engine::log_error("RunData: no speed removal for player " + std::to_string(player_index));
		}
		return dummy_player_remove_speed_data;
	}
	return remove_speed_effect_cache[static_cast<std::size_t>(player_index)];
}

void RunData::reset_cache() {
	for (int slot = 0; slot < MAX_PLAYERS; ++slot) {
		const auto i = static_cast<std::size_t>(slot);
		remove_speed_effect_cache[i] = RemoveSpeedData();
		max_consumable_stats_gained_this_wave[i].clear();
		// Slots past the last player are still cleared above, so nothing of an earlier, larger
		// group remains, but they have no effects to read.
		if (slot >= get_player_count()) {
			continue;
		}
		remove_speed_effect_cache[i] = init_remove_speed_data(slot);
		const engine::Variant& entries = get_player_effect("consumable_stats_while_max", slot);
		if (!entries.is_list()) {
			continue;
		}
		for (const engine::Variant& entry : entries.as_list()) {
			engine::Variant counter = entry; // a copy: the player's own entry is left alone
			// The third element is the running count and starts again at 0: [a, b, 7] is stored as
			// [a, b, 0]. Shorter entries are copied as they are.
			if (counter.is_list() && counter.as_list().size() >= 3) {
				counter.as_list()[2] = 0;
			}
			max_consumable_stats_gained_this_wave[i].push_back(std::move(counter));
		}
	}
}

void RunData::init_elites_spawn(int base_wave, double horde_chance) {
	elites_spawn.clear();
	Services& all = services();
	const DebugFlags& debug = all.debug_flags();
	Utils& utils = Utils::get();
	std::vector<std::string> elites = all.catalogue().get_elite_ids_from_zone(current_zone);

	// Characters can override the caller's chance, and in a group the last player with such a
	// character decides. The ogre rule holds in solo runs only.
	for (const PlayerRunData& record : players_data) {
		if (!record.current_character) {
			continue;
		}
		const std::string& id = record.current_character->my_id;
		if (id == "character_jack" || id == "character_gangster") {
			horde_chance = 0.0;
		} else if (get_player_count() == 1 && id == "character_ogre") {
			horde_chance = 1.0;
		}
	}

	// Difficulties 0 and 1 have no event, 2 and 3 have one, 4 and above have three.
	const int events = current_difficulty < 2 ? 0 : (current_difficulty < 4 ? 1 : 3);
	if (events == 0) {
		return;
	}
	// Each event has its own two-wave window, so events stay in order and never share a wave: with
	// base_wave 10 they fall on 11 or 12, 14 or 15, and 17 or 18.
	auto wave = static_cast<int>(utils.randi_range(base_wave + 1, base_wave + 2));
	for (int i = 0; i < events; ++i) {
		EliteType type = Utils::get_chance_success(horde_chance) ? EliteType::HORDE : EliteType::ELITE;
		// The debug wave lasts for the first event only, since the second and third draw their
		// wave again below; the third is also forced to be an elite.
		if (!debug.spawn_specific_elite.empty()) {
			type = EliteType::ELITE;
			wave = debug.starting_wave;
		} else if (debug.spawn_horde) {
			type = EliteType::HORDE;
			wave = debug.starting_wave;
		}
		if (i == 1) {
			wave = static_cast<int>(utils.randi_range(base_wave + 4, base_wave + 5));
		} else if (i == 2) {
			wave = static_cast<int>(utils.randi_range(base_wave + 7, base_wave + 8));
			type = EliteType::ELITE;
		}
		std::string elite_id;
		if (type == EliteType::ELITE) {
			if (elites.empty()) {
				engine::log_warning("RunData: zone " + std::to_string(current_zone) +
						" has no elite left for wave " + std::to_string(wave) + ", no elite there");
				continue;
			}
			const auto pick = static_cast<std::size_t>(utils.randi_range(0, static_cast<std::int64_t>(elites.size()) - 1));
			elite_id = elites[pick];
			// A drawn elite leaves the pool, so none comes twice in a run. When the pool is empty
			// the event is skipped above, before this index is drawn.
			elites.erase(elites.begin() + static_cast<std::ptrdiff_t>(pick));
		}
		// Each entry is [wave, type, elite id]; for a horde the id is an empty string.
		elites_spawn.emplace_back(engine::VariantList{wave, static_cast<int>(type), elite_id});
	}
}

void RunData::init_bosses_spawn() {
	bosses_spawn.clear();
	for (std::string& id : get_bosses_to_spawn(sum_all_player_effects("double_boss") > 0)) {
		bosses_spawn.emplace_back(std::move(id));
	}
}

std::vector<std::string> RunData::get_bosses_to_spawn(bool double_boss) {
	std::vector<std::string> bosses = services().catalogue().get_boss_ids_from_zone(current_zone);
	std::vector<std::string> drawn;
	const std::size_t wanted = double_boss ? 2 : 1;
	Utils& utils = Utils::get();
	// Draws without putting back, so a double boss is two different list entries. The loop also
	// ends when the zone runs out: one boss with two wanted gives one, and a zone with none gives
	// an empty list.
	while (drawn.size() < wanted && !bosses.empty()) {
		const auto pick = static_cast<std::size_t>(utils.randi_range(0, static_cast<std::int64_t>(bosses.size()) - 1));
		drawn.push_back(bosses[pick]);
		bosses.erase(bosses.begin() + static_cast<std::ptrdiff_t>(pick));
	}
	if (drawn.size() < wanted && !drawn.empty()) {
		engine::log_warning("RunData: zone " + std::to_string(current_zone) + " has " + std::to_string(drawn.size()) +
				" boss(es), " + std::to_string(wanted) + " wanted");
	}
	return drawn;
}

void RunData::_reset_per_wave_properties() {
	start_wave_state.clear();
	current_living_enemies = 0;
	current_living_trees = 0;
	current_burning_enemies = 0;
	current_charmed_enemies.fill(0);
	steps_taken_this_wave.fill(0.0);
	wave_in_progress = false;
}

void RunData::on_wave_start() {
	_reset_per_wave_properties();
	// Taken after the counters are zeroed and before wave_in_progress is set, so during
	// get_state() the old snapshot is already gone and current health reads as the maximum.
	start_wave_state = get_state();
	wave_in_progress = true;
	shop_effects_checked = false;
}

void RunData::on_wave_end() {
	// Must be read before the reset below zeroes the steps. Only the highest count goes to the
	// lifetime total, not the sum: 120.7 and 80 steps add 120.
	const double most_steps = *std::max_element(steps_taken_this_wave.begin(), steps_taken_this_wave.end());
	services().progress_store().add_lifetime_stat("steps_taken", static_cast<long long>(std::trunc(most_steps)));
	_reset_per_wave_properties();
}

// get_state() lives with the rest of the saved run state in run_data_state.cpp.

void RunData::reset_background() {
	Services& all = services();
	const RunCatalogue& catalogue = all.catalogue();
	const int setting = all.progress_store().settings().background;
	const auto count = static_cast<int>(catalogue.backgrounds.size());
	// The setting counts from 1, so 2 picks index 1. Zero, a negative number or one past the end
	// falls through to the zone's choice.
	if (setting >= 1 && setting <= count) {
		current_background = catalogue.backgrounds[static_cast<std::size_t>(setting - 1)];
		return;
	}
	auto choices = catalogue.get_zone_default_backgrounds(current_zone);
	// The catalogue already falls back on its first zone, so this is reached when no zone is
	// listed or the chosen list is empty. With no backgrounds at all the result is null.
	if (choices.empty()) {
		choices = catalogue.backgrounds;
	}
	current_background = choices.empty() ? nullptr : Utils::get().get_rand_element(choices).value_or(nullptr);
}

} // namespace game
