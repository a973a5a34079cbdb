/*
 * Reads the oldest save format, a text file with one JSON value per line, and hands over the same
 * fields as the version-2 reader. Loading tries the main, latest and stable files in turn and
 * stops at the first one whose required lines are all readable. A saved run found in that file is
 * rewritten key by key into the current stored shape, passed through the version-2 run reader, and
 * then patched on the restored result. That migration asks the item catalogue, the run data and
 * the services for values, so these must be ready before a save with a run in progress is loaded.
 */
#include "game/singletons/progress_data_loader_v1.h"

#include "game/effects/record_values.h"
#include "game/items/character_data.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/player_run_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/json_object.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace game {

namespace {

using Loader = ProgressDataLoaderV1;

void info(const std::string& message) { engine::log_info(std::string(Loader::LOG_PREFIX) + message); }
void error(const std::string& message) { engine::log_error(std::string(Loader::LOG_PREFIX) + message); }

using engine::strings::split_lines;

// An empty result means the line is not valid JSON. The kind of value is not checked here, so
// callers still test for a list or a map.
std::optional<engine::Variant> parse_line(const std::string& line) {
	const engine::JsonParseResult parsed = engine::parse_json(line);
	if (!parsed.ok) {
		return std::nullopt;
	}
	return parsed.value;
}

using engine::json_object::get_list;

// Builds the per-player form of a value that an old run stored once: player 0 gets it and the
// three other slots get 0, so 3 becomes [3, 0, 0, 0].
engine::VariantList first_player_only(engine::Variant first) {
	return {std::move(first), 0, 0, 0};
}

// The top-level player values of an old run, which now live in the player record.
constexpr std::string_view OLD_PLAYER_KEYS[] = {"current_character", "current_level", "current_xp", "gold",
		"starting_weapon", "max_weapons", "difficulty_unlocked", "weapons", "items", "appearances_displayed", "effects",
		"active_sets", "active_set_effects", "unique_effects", "additional_weapon_effects", "tier_iv_weapon_effects",
		"tier_i_weapon_effects", "chal_recycling_current", "consumables_picked_up_this_run"};

// The saved form of the one player of an old run.
engine::VariantMap old_player_record(const engine::VariantMap& old) {
	// Old runs list weapons and items by id alone, so each id is looked up and replaced by the
	// saved form of its catalogue entry. An id that the catalogue no longer knows, or an entry
	// that is not text, is dropped and the rest of the run is kept.
	ItemService& catalogue = ItemService::get();
	engine::VariantList weapons;
	for (const engine::Variant& id : get_list(old, "weapons")) {
		if (!id.is_string()) {
			continue;
		}
		if (auto weapon = catalogue.find_weapon(id.as_string())) {
			weapons.emplace_back(weapon->serialize());
		}
	}
	engine::VariantList items;
	for (const engine::Variant& id : get_list(old, "items")) {
		if (!id.is_string()) {
			continue;
		}
		// The old item list can name characters too, so an id that matches no item is tried as a
		// character before it is dropped.
		if (auto item = catalogue.find_item(id.as_string())) {
			items.emplace_back(item->serialize());
		} else if (auto character = catalogue.find_character(id.as_string())) {
			items.emplace_back(character->serialize());
		}
	}
	// Two keys change their name on the way: "appearances_displayed" becomes "appearances" and
	// "starting_weapon" becomes "selected_weapon". Health is not taken from the old run; the
	// player starts from the default maximum.
	engine::VariantMap record = {
			{"current_character", engine::json_object::get(old, "current_character", engine::Variant())},
			{"current_health", PlayerRunData::DEFAULT_MAX_HP},
			{"current_level", engine::json_object::get(old, "current_level", 0)},
			{"current_xp", engine::json_object::get(old, "current_xp", 0)},
			{"gold", engine::json_object::get(old, "gold", 0)},
			{"weapons", std::move(weapons)},
			{"items", std::move(items)},
			{"appearances", engine::json_object::get(old, "appearances_displayed", engine::VariantList())},
			{"effects", engine::json_object::get(old, "effects", engine::VariantList())},
			{"selected_weapon", engine::json_object::get(old, "starting_weapon", engine::Variant())},
			{"active_sets", engine::json_object::get(old, "active_sets", engine::VariantMap())},
			{"chal_recycling_current", engine::json_object::get(old, "chal_recycling_current", 0)},
			{"consumables_picked_up_this_run", engine::json_object::get(old, "consumables_picked_up_this_run", 0)},
	};
	for (const char* key : {"active_set_effects", "unique_effects", "additional_weapon_effects",
				 "tier_iv_weapon_effects", "tier_i_weapon_effects"}) {
		record.set(key, engine::json_object::get(old, key, engine::VariantList()));
	}
	return record;
}

// A missing key, or one that holds something other than a list, is replaced by a new list with
// just this entry. Adding a key can change the map, so callers should not keep using pointers into
// `effects` after this call.
void append_to_list(engine::VariantMap& effects, std::string_view key, engine::Variant entry) {
	engine::Variant* list = effects.find(key);
	if (!list || !list->is_list()) {
		effects.set(key, engine::VariantList{std::move(entry)});
		return;
	}
	list->as_list().push_back(std::move(entry));
}

// Effect keys whose meaning or form changed since the first format.
void update_old_effects(engine::VariantMap& effects) {
	// Works in place and must run once per record: a second pass would subtract 100 from
	// "gold_drops" again and append the interval entries twice.
	const double large = static_cast<double>(Utils::LARGE_NUMBER);
	for (const char* key : {"hp_cap", "speed_cap"}) {
		if (engine::Variant* cap = effects.find(key); cap && cap->is_number() && cap->as_real() >= 999999.0) {
			*cap = large;
		}
	}
	// The old value counted from 100 and the new one counts from 0: 150 becomes 50 and 100 becomes
	// 0. A whole number stays whole.
	if (engine::Variant* drops = effects.find("gold_drops"); drops && drops->is_number()) {
		*drops = drops->is_int() ? engine::Variant(drops->as_int() - 100) : engine::Variant(drops->as_real() - 100.0);
	}
	// A plain count becomes a list of [group path, count] pairs, so 2 turns into one pair with the
	// bait group and 2.0.
	if (engine::Variant* extra = effects.find("extra_enemies_next_wave");
			extra && extra->is_number() && extra->as_real() != 0.0) {
		*extra = engine::VariantList{engine::VariantList{std::string(Loader::BAIT_GROUP_PATH), extra->as_real()}};
	}
	if (const engine::Variant* stacking = effects.find("temp_stats_stacking"); stacking && stacking->is_list()) {
		// Taken as a copy because append_to_list may add a key to the same map while the loop is
		// still running.
		const engine::VariantList entries = stacking->as_list();
		for (const engine::Variant& entry : entries) {
			if (entry.is_list() && entry.as_list().size() >= 2) {
				append_to_list(effects, "temp_stats_per_interval",
						engine::VariantList{entry.as_list()[0], entry.as_list()[1], 5.0, false});
			}
		}
	}
	// The single number becomes a list of [value, tenth of the value] pairs: 20 gives [[20, 2.0]],
	// and 0 gives an empty list.
	if (engine::Variant* giant = effects.find("giant_crit_damage"); giant && giant->is_number()) {
		const engine::Variant old = *giant;
		*giant = old.as_real() == 0.0 ? engine::VariantList()
									  : engine::VariantList{engine::VariantList{old, old.as_real() / 10.0}};
	}
	if (engine::Variant* speed = effects.find("remove_speed"); speed && speed->is_list() && !speed->as_list().empty()) {
		*speed = engine::VariantList{engine::VariantList{10, 30}};
	}
	// Two on/off flags become entries [1, threshold] of one list. With both set, "hp_regen_bonus"
	// gains [1, 50] and then [1, 100]. The old key is erased even when its flag was false, and
	// `flag` is not read after the append.
	const std::pair<const char*, int> regen_keys[] = {{"double_hp_regen_below_half_health", 50}, {"double_hp_regen", 100}};
	for (const auto& [key, threshold] : regen_keys) {
		if (const engine::Variant* flag = effects.find(key)) {
			if (flag->as_bool()) {
				append_to_list(effects, "hp_regen_bonus", engine::VariantList{1, threshold});
			}
			effects.erase(key);
		}
	}
	effects.set("danger_enemy_health", 0);
	effects.set("danger_enemy_damage", 0);
}

// Old shop lists: one flat list of (id, wave) pairs of player 0. An id that
// names both an item and a weapon gives both.
engine::VariantList old_offers(const engine::VariantMap& old, std::string_view key) {
	// Every usable pair is looked up among items first, then weapons; malformed pairs and unknown
	// ids are skipped. The result has one list per player, with all offers in the first and the
	// other three empty.
	ItemService& catalogue = ItemService::get();
	engine::VariantList pairs;
	for (const engine::Variant& pair : get_list(old, key)) {
		if (!pair.is_list() || pair.as_list().size() < 2 || !pair.as_list()[0].is_string()) {
			continue;
		}
		const std::string& id = pair.as_list()[0].as_string();
		const int wave = static_cast<int>(read_whole(pair.as_list()[1]));
		std::shared_ptr<ItemParentData> found[] = {catalogue.find_item(id), catalogue.find_weapon(id)};
		for (const auto& entry : found) {
			if (entry) {
				pairs.emplace_back(engine::VariantList{engine::Variant(entry->duplicate_entry()), wave});
			}
		}
	}
	return {std::move(pairs), engine::VariantList(), engine::VariantList(), engine::VariantList()};
}

// Null when the value is no object or holds another type. The returned pointer shares ownership,
// so changes made through it reach the object that the value refers to.
template <class T>
std::shared_ptr<T> object_of(const engine::Variant& value) {
	if (!value.is_object()) {
		return nullptr;
	}
	const engine::ObjectRef ref = value.as_object_ref();
	return std::dynamic_pointer_cast<T>(ref.owned());
}

} // namespace

// With no usable folder the three paths stay empty, and load_game_file then only logs an error.
// The run state is set first so that it reads as "no run" even on that early return.
ProgressDataLoaderV1::ProgressDataLoaderV1(const std::filesystem::path& save_dir) {
	run_state_deserialized = {{"has_run_state", false}};
	if (save_dir.empty() || !engine::files::is_dir(save_dir)) {
		return;
	}
	_save_path = (save_dir / SAVE_FILE_NAME).string();
	_latest_path = (save_dir / LATEST_FILE_NAME).string();
	_stable_path = (save_dir / STABLE_FILE_NAME).string();
	info("Save path: " + _save_path);
}

// The status returned belongs to the next file: it is what gets reported if that file can be read.
// When the main file fails and the latest one loads, the result is CORRUPTED_SAVE; when the stable
// one has to be used, it is CORRUPTED_SAVE_LATEST. Any other path ends the chain with an empty
// string.
std::pair<std::string, LoadStatus> ProgressDataLoaderV1::_next_after(const std::string& path) const {
	if (path == _save_path) {
		return {_latest_path, LoadStatus::CORRUPTED_SAVE};
	}
	if (path == _latest_path) {
		return {_stable_path, LoadStatus::CORRUPTED_SAVE_LATEST};
	}
	return {std::string(), LoadStatus::CORRUPTED_ALL_SAVES};
}

// An empty `path` starts at the main file. Starting at a later file skips the earlier ones, and
// the first file tried reports SAVE_OK if it loads.
void ProgressDataLoaderV1::load_game_file(const std::string& path) {
	std::string target = path.empty() ? _save_path : path;
	if (target.empty()) {
		error("Loading failed - missing save path");
		return;
	}
	// Each file that is missing or damaged hands over to the next one; the
	// status says how far the load went. Only when none of the files is there
	// is there no save: a damaged one must never be written over as if the
	// player had no history.
	bool any_file = false;
	LoadStatus status = LoadStatus::SAVE_OK;
	while (!target.empty()) {
		info("Loading " + target);
		if (engine::files::exists(target)) {
			any_file = true;
			if (_read_file(target)) {
				load_status = status;
				return;
			}
		} else {
			info(target + " not found, trying the next file");
		}
		// Path and status must advance together, since the status is only stored once the file it
		// belongs to has been read. After the stable file the path is empty and the loop ends.
		std::tie(target, status) = _next_after(target);
	}
	if (!any_file) {
		info("No v1 save found");
		load_status = LoadStatus::SAVE_MISSING;
		return;
	}
	load_status = LoadStatus::CORRUPTED_ALL_SAVES;
}

// All required lines are checked before any field is written, so a damaged file leaves nothing
// half-filled for the next one in the chain. Indices 0 to 7 are used below, which means
// REQUIRED_LINES may not drop under 8.
bool ProgressDataLoaderV1::_read_file(const std::string& path) {
	engine::FileError failure;
	const std::optional<std::string> text = engine::files::read_text(path, &failure);
	if (!text) {
		error("Could not open " + path + ". Error code: " + std::to_string(failure.code));
		return false;
	}
	const std::vector<std::string> lines = split_lines(*text);
	engine::VariantList required[REQUIRED_LINES];
	for (int i = 0; i < REQUIRED_LINES; ++i) {
		const std::size_t at = static_cast<std::size_t>(i);
		const std::optional<engine::Variant> value = at < lines.size() ? parse_line(lines[at]) : std::nullopt;
		// Every required line holds a list; anything else is as damaged as a missing line.
		if (!value || !value->is_list()) {
			error(path + " is corrupted");
			return false;
		}
		required[i] = value->as_list();
	}
	zones_unlocked = read_wholes(required[0]);
	characters_unlocked = read_texts(required[1]);
	upgrades_unlocked = read_texts(required[2]);
	consumables_unlocked = read_texts(required[3]);
	weapons_unlocked = read_texts(required[4]);
	items_unlocked = read_texts(required[5]);
	challenges_completed = read_texts(required[6]);
	// Has to be filled before the run is migrated further down, because _stored_difficulty
	// searches this list.
	difficulties_unlocked_serialized = required[7];

	// Lines from index 8 on are optional: a missing, unreadable or wrongly typed one gives an
	// empty map instead of rejecting the whole file.
	const auto optional_map = [&lines](std::size_t at) {
		const std::optional<engine::Variant> value = at < lines.size() ? parse_line(lines[at]) : std::nullopt;
		return value && value->is_map() ? value->as_map() : engine::VariantMap();
	};
	settings = optional_map(8);
	data = optional_map(9);
	run_state_deserialized = {{"has_run_state", false}};
	if (lines.size() > 10) {
		if (const engine::VariantMap old_run = optional_map(10); !old_run.empty()) {
			run_state_deserialized = deserialize_run_state(old_run);
		}
	}
	inactive_mods.clear();
	if (lines.size() > 11) {
		if (const std::optional<engine::Variant> mods = parse_line(lines[11]); mods && mods->is_list()) {
			inactive_mods = mods->as_list();
		}
	}
	return true;
}

// Finds the difficulty last selected for a character in zone 0, for runs that were saved without a
// usable one. A character without a record, or without a zone 0 entry, gives 0.
int ProgressDataLoaderV1::_stored_difficulty(const engine::Variant& character_id) const {
	for (const engine::Variant& stored : difficulties_unlocked_serialized) {
		if (!stored.is_map() || stored.as_map().get("character_id") != character_id) {
			continue;
		}
		for (const engine::Variant& zone : get_list(stored.as_map(), "zones_difficulty_info")) {
			// The number check keeps a record with a missing or unreadable zone id from passing
			// for zone 0.
			if (zone.is_map() && zone.as_map().get("zone_id").is_number() &&
					read_whole(zone.as_map(), "zone_id", -1) == 0) {
				return static_cast<int>(read_whole(zone.as_map(), "difficulty_selected_value", 0));
			}
		}
		return 0; // the first record of the character decides
	}
	return 0;
}

// The old format kept the last reroll price but no count, so the count is found by raising it
// until the price reaches the stored one, then stepping back by one. If counts 0, 1 and 2 cost 2,
// 3 and 4 and the stored price is 4, the loop stops at 2 and the result is 1. A price that is
// never reached ends the loop at MAX_REROLL_COUNT + 1 and gives MAX_REROLL_COUNT.
int ProgressDataLoaderV1::get_reroll_count(const engine::VariantMap& state) {
	const engine::Variant* wave = state.find("current_wave");
	const engine::Variant* last_price = state.find("last_reroll_price");
	if (!wave || !wave->is_number() || !last_price || !last_price->is_number()) {
		return 0; // no wave, or no price to find the count by
	}
	const int wave_number = static_cast<int>(read_whole(*wave));
	const double target = last_price->as_real();
	int count = 0;
	while (count <= MAX_REROLL_COUNT && ItemService::get().get_reroll_price(wave_number, count, 0).first < target) {
		++count;
	}
	// A price already reached before any reroll means no reroll was paid: a
	// count below 0 would make the next reroll cheaper than a fresh shop's.
	return std::max(0, count - 1);
}

// Old values are read from `state` and new ones written to `migrated`, so erasing the top-level
// player keys does not lose what old_player_record still needs. A record without a run comes back
// unchanged.
engine::VariantMap ProgressDataLoaderV1::deserialize_run_state(const engine::VariantMap& state) const {
	engine::VariantMap migrated = state;
	if (!state.get("has_run_state", false).as_bool()) {
		return migrated;
	}
	for (std::string_view key : OLD_PLAYER_KEYS) {
		migrated.erase(key);
	}
	migrated.set("enabled_dlcs", engine::VariantList());
	migrated.set("players_data", engine::VariantList{old_player_record(state)});
	migrated.set("is_coop_run", false);
	migrated.set("retries", 0);
	migrated.set("elites_killed_this_run", engine::VariantList());
	migrated.set("bosses_killed_this_run", engine::VariantList());
	migrated.set("loot_aliens_killed_this_run", 0);
	migrated.set("total_bonus_gold", 0);
	if (!migrated.has("enemy_scaling")) {
		migrated.set("enemy_scaling", Services::get().settings().to_variant().get("enemy_scaling"));
	}
	// A missing, non-numeric or negative difficulty is replaced by the one stored for the run's
	// character. This comes before the boss choice, which depends on it.
	if (state.has("current_character")) {
		const engine::Variant* difficulty = state.find("current_difficulty");
		if (!difficulty || !difficulty->is_number() || difficulty->as_real() < 0.0) {
			migrated.set("current_difficulty", _stored_difficulty(state.get("current_character")));
		}
	}
	if (!migrated.has("elites_spawn")) {
		migrated.set("elites_spawn", engine::VariantList());
	}
	if (!migrated.has("bosses_spawn") && migrated.has("current_difficulty")) {
		// Difficulty 5, the highest one, asks for two bosses; 4 and below do not.
		const bool two_bosses = read_whole(migrated, "current_difficulty", 0) >= 5;
		engine::VariantList bosses;
		for (const std::string& boss : RunData::get().get_bosses_to_spawn(two_bosses)) {
			bosses.emplace_back(boss);
		}
		migrated.set("bosses_spawn", std::move(bosses));
	}
	if (!migrated.has("shop_effects_checked")) {
		migrated.set("shop_effects_checked", false);
	}
	// Old runs tracked effects in a single map; the new form is a list with one map per player.
	// The old map goes to player 0, keeps its own values and gains only the keys it lacks from a
	// fresh set.
	engine::VariantMap tracked = RunData::get().init_tracked_effects();
	if (const engine::Variant old_tracked = state.get("tracked_item_effects"); old_tracked.is_map()) {
		engine::VariantMap completed = old_tracked.as_map();
		for (const auto& [key, value] : tracked) {
			if (!completed.has(key)) {
				completed.set(key, value);
			}
		}
		migrated.set("tracked_item_effects", engine::VariantList{std::move(completed), engine::VariantMap(),
													 engine::VariantMap(), engine::VariantMap()});
	} else {
		migrated.set("tracked_item_effects", engine::VariantList{std::move(tracked)});
	}
	// The old record yields just one number, so it serves as both the total and the paid count.
	const int rerolls = get_reroll_count(state);
	migrated.set("reroll_count", first_player_only(rerolls));
	migrated.set("paid_reroll_count", first_player_only(rerolls));
	for (const char* key : {"initial_free_rerolls", "free_rerolls"}) {
		if (const engine::Variant* old = state.find(key)) {
			migrated.set(key, first_player_only(*old));
		}
	}
	migrated.set("item_steals", first_player_only(0));

	// From here the record has the current stored shape: the player, the
	// background, the challenges and the numbers are read back as for a
	// version-2 save, which also drops content paths that leave the content
	// folder and refuses a run that still lacks a key.
	engine::VariantMap restored = ProgressDataLoaderV2::deserialize_run_state(migrated);
	if (!restored.get("has_run_state", false).as_bool()) {
		error("The old saved run could not be migrated");
		return restored;
	}
	const engine::VariantList players = restored.get("players_data").as_list();
	// Without a readable player the run cannot be continued, so the whole run is given up and
	// reported as an empty slot.
	auto holder = players.empty() ? nullptr : object_of<PlayerRunDataObject>(players.front());
	if (!holder) {
		error("The old saved run has no readable player");
		return {{"has_run_state", false}};
	}
	// The edit goes through the shared player object, so `restored` sees it without the player
	// list being set again.
	update_old_effects(holder->record.effects);
	// Set after the version-2 reader because these lists hold catalogue objects, not their saved
	// form. They are built from `state` and replace whatever that reader left under the two keys.
	restored.set("locked_shop_items", old_offers(state, "locked_shop_items"));
	restored.set("shop_items", old_offers(state, "shop_items"));
	return restored;
}

} // namespace game
