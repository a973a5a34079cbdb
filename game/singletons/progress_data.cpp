/*
 * Holds the player's lasting progress (unlocked ids, difficulty records, lifetime counters,
 * settings and the last saved run) and moves it between memory, the save files and the platform's
 * achievements. start_up sets the folder, registers the content packs and adds the default unlocks
 * before it loads, because loading merges into those records and does not create them. Both save
 * formats pass through _load_with, whose load_status decides whether an older format, a fallback
 * folder or a rebuild from achievements is tried, and whether save() may write at all. The content
 * pack methods keep the registered resources in step with the settings' list of switched-off packs
 * or with the packs a saved run needs.
 */
#include "game/singletons/progress_data.h"

#include "game/dlcs/dlc_data.h"
#include "game/effects/record_values.h"
#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/item_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/platforms/platform.h"
#include "game/singletons/progress_data_loader_v1.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/settings_target.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/zone_data.h"

#include "engine/core/files.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/json_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <tuple>

namespace game {

namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
	return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps the order of the target and also drops repeats within the source: [a] with [b, b, a]
// becomes [a, b].
template <class T>
void append_new(std::vector<T>& into, const std::vector<T>& from) {
	for (const T& value : from) {
		if (!contains(into, value)) {
			into.push_back(value);
		}
	}
}

bool is_counter(std::string_view key) {
	return std::find(ProgressData::COUNTER_KEYS.begin(), ProgressData::COUNTER_KEYS.end(), key) !=
			ProgressData::COUNTER_KEYS.end();
}

// Keys of the saved run that must be whole numbers; read back from the file they are reals.
constexpr std::string_view WHOLE_RUN_KEYS[] = {"nb_of_waves", "current_wave", "current_difficulty", "bonus_gold", "retries"};
constexpr std::string_view WHOLE_RUN_LISTS[] = {"reroll_count", "paid_reroll_count", "initial_free_rerolls", "free_rerolls"};

// Touches only values that are reals. Absent keys are not created and values of other types stay
// as they are, so it can run on any saved state.
void make_run_numbers_whole(engine::VariantMap& state) {
	for (std::string_view key : WHOLE_RUN_KEYS) {
		if (engine::Variant* value = state.find(key); value && value->is_real()) {
			*value = engine::Variant(static_cast<long long>(read_whole(*value)));
		}
	}
	for (std::string_view key : WHOLE_RUN_LISTS) {
		engine::Variant* list = state.find(key);
		if (!list || !list->is_list()) {
			continue;
		}
		engine::VariantList whole = list->as_list();
		for (engine::Variant& element : whole) {
			if (element.is_real()) {
				element = engine::Variant(static_cast<long long>(read_whole(element)));
			}
		}
		*list = engine::Variant(std::move(whole));
	}
}

// Applying settings with no program attached: the parts without a target still take effect.
class NoSettingsTarget final : public SettingsTarget {
public:
	void set_bus_volume_db(std::string_view, double) override {}
	void set_fullscreen(bool) override {}
	void set_max_fps(int) override {}
};

constexpr std::string_view CHALLENGE_PREFIX = "chal_";
// Ids with this prefix also begin with the shorter one above, so a test for the general prefix
// matches difficulty challenges too.
constexpr std::string_view DIFFICULTY_CHALLENGE_PREFIX = "chal_difficulty_";

// Puts all counter keys in place at 0, so lookups and merges find an entry even for a counter that
// no save has yet.
engine::VariantMap fresh_counters() {
	engine::VariantMap counters;
	for (std::string_view key : ProgressData::COUNTER_KEYS) {
		counters.set(key, 0);
	}
	return counters;
}

} // namespace

// Difficulty records.

engine::VariantMap DifficultyScore::serialize() const {
	return {
			{"difficulty_value", difficulty_value},
			{"wave_number", wave_number},
			{"enemy_health", enemy_health},
			{"enemy_damage", enemy_damage},
			{"enemy_speed", enemy_speed},
			{"retries", retries},
			{"is_coop", is_coop},
	};
}

// A field the record lacks keeps its present value, and is_coop is taken only from a real boolean.
void DifficultyScore::deserialize_and_merge(const engine::VariantMap& record) {
	difficulty_value = static_cast<int>(read_whole(record, "difficulty_value", difficulty_value));
	wave_number = static_cast<int>(read_whole(record, "wave_number", wave_number));
	enemy_health = record.get("enemy_health", enemy_health).as_real();
	enemy_damage = record.get("enemy_damage", enemy_damage).as_real();
	enemy_speed = record.get("enemy_speed", enemy_speed).as_real();
	retries = static_cast<int>(read_whole(record, "retries", retries));
	if (const engine::Variant* flag = record.find("is_coop"); flag && flag->is_bool()) {
		is_coop = flag->as_bool();
	}
}

// Replaces the record only if the new run ranks higher, and returns whether it did. A normal run
// ranks by difficulty, then enemy scaling; its wave is stored but not compared. In endless mode
// the setting picks whether difficulty or wave comes first. With difficulty 3, wave 25 stored, a
// run at difficulty 4, wave 22 wins under setting 1 and loses under the others, as 22 is below 25.
bool DifficultyScore::set_info(int difficulty, int wave, double health, double damage, double speed, int retries_count,
		bool coop, bool is_endless) {
	// Only the sum of the three factors counts, rounded to hundredths so that tiny floating-point
	// differences do not decide a rank: 1.0, 1.0 and 1.25 give 325, and so do 1.25, 1.0 and 1.0.
	const auto hundredths = [](double a, double b, double c) { return std::lround((a + b + c) * 100.0); };
	const long scaling = hundredths(health, damage, speed);
	const long stored_scaling = hundredths(enemy_health, enemy_damage, enemy_speed);
	bool above = false;
	if (!is_endless) {
		above = std::tie(difficulty, scaling) > std::tie(difficulty_value, stored_scaling);
	} else if (Services::get().settings().endless_score_storing == 1) {
		above = std::tie(difficulty, wave, scaling) > std::tie(difficulty_value, wave_number, stored_scaling);
	} else {
		above = std::tie(wave, difficulty, scaling) > std::tie(wave_number, difficulty_value, stored_scaling);
	}
	const bool same_rank = is_endless ? (difficulty == difficulty_value && wave == wave_number && scaling == stored_scaling)
									  : (difficulty == difficulty_value && scaling == stored_scaling);
	// At equal rank either fewer retries or a solo run over a stored co-op run is enough. A solo
	// run with 2 retries therefore replaces a co-op record with 0.
	if (!above && same_rank) {
		above = retries_count < retries || (is_coop && !coop);
	}
	if (!above) {
		return false;
	}
	// All fields change together, so a record describes one single run and not the best parts of
	// several.
	difficulty_value = difficulty;
	wave_number = wave;
	enemy_health = health;
	enemy_damage = damage;
	enemy_speed = speed;
	retries = retries_count;
	is_coop = coop;
	return true;
}

engine::VariantMap ZoneDifficultyInfo::serialize() const {
	return {
			{"zone_id", zone_id},
			{"difficulty_selected_value", difficulty_selected_value},
			{"max_selectable_difficulty", max_selectable_difficulty},
			{"max_difficulty_beaten", max_difficulty_beaten.serialize()},
			{"max_endless_wave_beaten", max_endless_wave_beaten.serialize()},
	};
}

void ZoneDifficultyInfo::deserialize_and_merge(const engine::VariantMap& record) {
	zone_id = static_cast<int>(read_whole(record, "zone_id", zone_id));
	difficulty_selected_value =
			static_cast<int>(read_whole(record, "difficulty_selected_value", difficulty_selected_value));
	// Held between 0 and MAX_DIFFICULTY whatever the file says: a saved -1 becomes 0.
	max_selectable_difficulty = std::clamp(
			static_cast<int>(read_whole(record, "max_selectable_difficulty", max_selectable_difficulty)), 0,
			ProgressData::MAX_DIFFICULTY);
	if (const engine::Variant* score = record.find("max_difficulty_beaten"); score && score->is_map()) {
		max_difficulty_beaten.deserialize_and_merge(score->as_map());
	}
	if (const engine::Variant* score = record.find("max_endless_wave_beaten"); score && score->is_map()) {
		max_endless_wave_beaten.deserialize_and_merge(score->as_map());
	}
}

engine::VariantMap CharacterDifficultyInfo::serialize() const {
	engine::VariantList zones;
	for (const ZoneDifficultyInfo& zone : zones_difficulty_info) {
		zones.emplace_back(zone.serialize());
	}
	return {{"character_id", character_id}, {"zones_difficulty_info", std::move(zones)}};
}

// Merges only into zones this character already has, matched by zone_id; stored zones with another
// id are dropped. The zone records must therefore exist before a load, which
// add_unlocked_by_default sees to. The character id is not read here, since _load_with has matched
// it already.
void CharacterDifficultyInfo::deserialize_and_merge(const engine::VariantMap& record) {
	const engine::Variant* zones = record.find("zones_difficulty_info");
	if (!zones || !zones->is_list()) {
		return;
	}
	for (const engine::Variant& stored : zones->as_list()) {
		if (!stored.is_map()) {
			continue;
		}
		// A record without a zone id reads as -1, so it is not mistaken for zone 0.
		const auto id = static_cast<int>(read_whole(stored.as_map(), "zone_id", -1));
		for (ZoneDifficultyInfo& zone : zones_difficulty_info) {
			if (zone.zone_id == id) {
				zone.deserialize_and_merge(stored.as_map());
			}
		}
	}
}

// The store.

ProgressData* ProgressData::find() { return dynamic_cast<ProgressData*>(&Services::get().progress_store()); }

// Installs a ProgressData when the current store is of another type. Services owns it, so callers
// hold a reference and must not delete it.
ProgressData& ProgressData::get() {
	if (ProgressData* store = find()) {
		return *store;
	}
	Services::get().set_progress_store(std::make_unique<ProgressData>());
	return *find();
}

// The empty run and the zeroed counters are in place from construction, so the getters work even
// before start_up.
ProgressData::ProgressData() : saved_run_state(_get_empty_run_state()), data(fresh_counters()) {}

Settings& ProgressData::settings_record() { return Services::get().settings(); }

// Sets the folder and the paths below it as a unit: if the folder cannot be made, all three are
// cleared and false is returned. A log file that cannot be created is merely reported and the
// result stays true, since saving does not depend on it.
bool ProgressData::set_save_dir(const std::filesystem::path& folder) {
	engine::FileError error;
	if (folder.empty()) {
		// An empty path is reported like a folder that does not exist, without asking the file
		// system.
		error = engine::FileError::from_errno(ENOENT);
	} else {
		error = engine::files::make_dirs(folder);
	}
	if (!error.ok()) {
		_save_dir_error = "Could not create the directory " + folder.string() + ". Error code: " +
				std::to_string(error.code);
		engine::log_error(_save_dir_error);
		SAVE_DIR.clear();
		SAVE_PATH.clear();
		LOG_PATH.clear();
		return false;
	}
	_save_dir_error.clear();
	SAVE_DIR = folder;
	SAVE_PATH = folder / SAVE_FILE_NAME;
	LOG_PATH = folder / DebugService::LOG_FILE_NAME;
	engine::log_info("LOG_PATH: " + LOG_PATH.string());
	DebugService& debug = Services::get().debug_service();
	// The debug service must know the folder before start_log, which creates the log file.
	debug.set_save_folder(folder);
	if (const engine::FileError log_file_error = debug.start_log(); !log_file_error.ok()) {
		engine::log_error("Could not create " + LOG_PATH.string() + ". Error code: " + std::to_string(log_file_error.code));
	}
	return true;
}

// The counterpart of _load_with: what is copied out here is what is merged back there. A new saved
// field has to be added in both.
void ProgressData::_fill_loader(ProgressDataLoaderV2& loader) const {
	loader.zones_unlocked = zones_unlocked;
	loader.characters_unlocked = characters_unlocked;
	loader.upgrades_unlocked = upgrades_unlocked;
	loader.consumables_unlocked = consumables_unlocked;
	loader.weapons_unlocked = weapons_unlocked;
	loader.items_unlocked = items_unlocked;
	loader.challenges_completed = challenges_completed;
	// Cleared first because the loop appends; a loader that already held records would otherwise
	// carry them twice.
	loader.difficulties_unlocked_serialized.clear();
	for (const CharacterDifficultyInfo& info : difficulties_unlocked) {
		loader.difficulties_unlocked_serialized.emplace_back(info.serialize());
	}
	loader.inactive_mods = inactive_mods;
	loader.run_state_deserialized = saved_run_state;
	loader.settings = Services::get().settings().to_variant();
	loader.data = data;
}

void ProgressData::save() {
	if (Services::get().debug_flags().disable_saving) {
		return;
	}
	// After damage that could not be repaired, memory holds little more than defaults. Writing
	// them would replace the damaged files, so nothing is written for as long as this status
	// lasts.
	if (load_status == LoadStatus::CORRUPTED_ALL_SAVES_NO_STEAM || load_status == LoadStatus::CORRUPTED_ALL_SAVES_NO_EPIC) {
		engine::log_error("Aborting save due to unrecoverable corruption");
		return;
	}
	// The result of the write is ignored, and the counters go to the platform even if the file
	// could not be written. The early returns above skip both.
	ProgressDataLoaderV2 writer(SAVE_DIR);
	_fill_loader(writer);
	(void)writer.save();
	sync_stats();
}

// Joins the live state of the run with the shop lists passed in by the caller. The has_run_state
// flag marks the result as a run that can be resumed, and get_current_save_object tests it.
engine::VariantMap ProgressData::get_run_state(const engine::VariantList& shop_items,
		const engine::VariantList& reroll_count, const engine::VariantList& paid_reroll_count,
		const engine::VariantList& initial_free_rerolls, const engine::VariantList& free_rerolls,
		const engine::VariantList& item_steals) const {
	engine::VariantMap state = RunData::get().get_state();
	state.set("has_run_state", true);
	state.set("shop_items", shop_items); // lists copy deeply; the entries in them are per-run copies
	state.set("reroll_count", reroll_count);
	state.set("paid_reroll_count", paid_reroll_count);
	state.set("initial_free_rerolls", initial_free_rerolls);
	state.set("free_rerolls", free_rerolls);
	state.set("item_steals", item_steals);
	return state;
}

void ProgressData::save_run_state(const engine::VariantList& shop_items, const engine::VariantList& reroll_count,
		const engine::VariantList& paid_reroll_count, const engine::VariantList& initial_free_rerolls,
		const engine::VariantList& free_rerolls, const engine::VariantList& item_steals) {
	saved_run_state =
			get_run_state(shop_items, reroll_count, paid_reroll_count, initial_free_rerolls, free_rerolls, item_steals);
	// A second copy, which stays when saved_run_state is later emptied, so
	// restore_last_saved_run_state can bring the run back.
	last_saved_run_state = saved_run_state;
	save();
}

// Replaces the saved run but leaves last_saved_run_state alone; without that, resetting a run
// would also destroy the copy meant for restoring it.
void ProgressData::reset_and_save_run_state(const engine::VariantMap& run_state) {
	saved_run_state = run_state;
	settings_record().version = std::string(VERSION);
	save();
}

void ProgressData::reset_and_save_new_run_state() { reset_and_save_run_state(_get_empty_run_state()); }

void ProgressData::restore_last_saved_run_state() {
	// If no run has been saved since this store was made, the empty state is used, so the saved
	// run still has its usual keys.
	reset_and_save_run_state(last_saved_run_state.empty() ? _get_empty_run_state() : last_saved_run_state);
}

// Builds what a save would contain without writing a file. Unlike save(), it takes the run from
// its live state and not from saved_run_state.
engine::VariantMap ProgressData::get_current_save_object() const {
	ProgressDataLoaderV2 writer(SAVE_DIR);
	_fill_loader(writer);
	if (saved_run_state.get("has_run_state", false).as_bool()) {
		// The shop lists are not part of what RunData gives, so the ones from the last saved state
		// are used again.
		const auto list = [this](std::string_view key) { return engine::json_object::get_list(saved_run_state, key); };
		writer.run_state_deserialized = get_run_state(list("shop_items"), list("reroll_count"),
				list("paid_reroll_count"), list("initial_free_rerolls"), list("free_rerolls"), list("item_steals"));
	} else {
		writer.run_state_deserialized = get_run_state();
	}
	return writer.get_save_object();
}

// The order matters: folder, default settings, packs, default unlocks, and only then the load.
// Later calls return at once, because the flag is set before the work begins.
void ProgressData::start_up(const std::filesystem::path& save_folder) {
	if (_started) {
		return;
	}
	_started = true;
	Services& all = Services::get();

	(void)set_save_dir(save_folder);

	Settings& record = settings_record();
	record = Settings::defaults(all.platform().get_language());
	// The run settings are a second record derived from the full one, so they must be renewed
	// whenever the full record is replaced; _load_with does the same.
	ProgressStore::settings() = record.run_settings();
	data = fresh_counters();
	stats_dirty = false;
	all.utils().seed_chance_generator_at_start_up();
	saved_run_state = _get_empty_run_state();

	for (const auto& pack : _mod_loader.packs) {
		if (pack) {
			_add_pack_resources(*pack);
		}
	}
	// Has to follow the packs, whose characters and zones need records too, and come before the
	// load, which merges difficulty data only into records that exist.
	add_unlocked_by_default();
	RunData::get().reset();

	if (all.debug_flags().generate_full_unlocked_save_file) {
		unlock_all();
		save();
	} else {
		load_game_file(true);
	}

	// Which packs are switched off is known only once the settings are loaded. All packs are
	// registered until then, so saved difficulty data for their characters still finds a record to
	// merge into.
	for (const std::string& id : settings_record().deactivated_dlcs) {
		if (auto pack = get_dlc_data(id)) {
			_remove_pack_resources(*pack);
		}
	}

	// Set before the signal, so a listener that checks the flag already sees the set-up as
	// finished.
	_set_up_finished = true;
	set_up_finished.emit();
}

// Tries the current format first, then the older one, then the files of the fallback folder, and
// finally starts a new save. Reaching the end means the data came from an old file or is new, and
// it is written in the current format so that the next start finds it directly.
void ProgressData::load_game_file(bool try_fallback) {
	// With this flag the files are not read; what is in memory, at start-up the defaults, is
	// written in their place.
	if (Services::get().debug_flags().reinitialize_save) {
		save();
		return;
	}
	ProgressDataLoaderV2 loader(SAVE_DIR);
	load_with_generic_loader(loader);
	if (load_status != LoadStatus::SAVE_MISSING) {
		return; // a good load writes nothing; a backup's data is in use; a rebuild writes for itself
	}
	// Reached only if no file of the current format exists, so an old save cannot override a newer
	// one.
	ProgressDataLoaderV1 legacy(SAVE_DIR);
	load_with_generic_loader(legacy);
	if (load_status == LoadStatus::SAVE_OK) {
		engine::log_info("Migrating v1 save to v2");
	} else if (static_cast<int>(load_status) >= static_cast<int>(LoadStatus::CORRUPTED_ALL_SAVES)) {
		return; // no old file could be read: they stay as they are, and a rebuild writes for itself
	} else if (load_status != LoadStatus::SAVE_MISSING) {
		engine::log_info("Migrating corrupted v1 save to v2");
	} else if (try_fallback) {
		engine::log_info("No save found, trying to copy from fallback");
		(void)copy_fallback_save_files();
		// The copied files may be of either format, so the whole search runs again. Passing false
		// limits this to one repeat, even when nothing was copied.
		load_game_file(false);
		return;
	} else {
		engine::log_info("No save found, creating new save");
		// The status would otherwise stay at SAVE_MISSING although a new save is about to be
		// written.
		load_status = LoadStatus::SAVE_OK;
	}
	save();
}

std::filesystem::path ProgressData::fallback_save_dir(const std::filesystem::path& save_dir) {
	const std::string text = save_dir.string();
	const std::size_t root_end = text.find("//");
	const std::string root = root_end == std::string::npos ? text : text.substr(0, root_end);
	return std::filesystem::path(root + "//" + ModLoader::SAVE_FOLDER_NAME);
}

// Returns false only if there is no save folder or the fallback folder cannot be listed. Having
// nothing to copy counts as success, and a single file that fails is logged while the others are
// still copied.
bool ProgressData::copy_fallback_save_files() {
	if (SAVE_DIR.empty()) {
		return false;
	}
	const std::filesystem::path fallback = fallback_save_dir(SAVE_DIR);
	if (!engine::files::is_dir(fallback)) {
		return true;
	}
	// Two tests for the same folder: the file system's answer also sees through links, and the
	// comparison of the path text still works if that call fails. Without them the files would be
	// copied onto themselves.
	std::error_code same_error;
	if (std::filesystem::equivalent(fallback, SAVE_DIR, same_error) ||
			fallback.lexically_normal() == SAVE_DIR.lexically_normal()) {
		return true;
	}
	engine::log_info("fallback save dir found at " + fallback.string() + ". Copying files into " + SAVE_DIR.string());

	std::error_code error;
	std::filesystem::directory_iterator entries(fallback, error);
	if (error) {
		engine::log_error("Could not change directory to " + fallback.string() + ". Error code: " +
				std::to_string(error.value()));
		return false;
	}
	// Names come from the folder listing itself and are joined as paths: no
	// shell, no text of the file names is interpreted.
	for (const std::filesystem::directory_entry& entry : entries) {
		std::error_code kind_error;
		// Plain files only: no sub-folders, and no links that could point anywhere.
		if (!entry.is_regular_file(kind_error) || entry.is_symlink(kind_error)) {
			continue;
		}
		const std::filesystem::path from = entry.path();
		const std::filesystem::path to = SAVE_DIR / from.filename();
		if (const engine::FileError copy_error = engine::files::copy(from, to); !copy_error.ok()) {
			engine::log_error("Could not copy file " + from.string() + ". Error code: " + std::to_string(copy_error.code));
		}
	}
	return true;
}

// One body for both formats, which works because the two loaders have fields of the same names.
// Unlocks and difficulty records are added to what is in memory, while settings and inactive mods
// are replaced. With no save found, memory stays as it was.
template <class Loader>
void ProgressData::_load_with(Loader& loader) {
	loader.load_game_file();
	load_status = loader.load_status;
	// Only the loss of all files leads to the rebuild. Any other damaged status means a backup was
	// readable, and its data is merged below like a good save.
	if (load_status == LoadStatus::CORRUPTED_ALL_SAVES) {
		// Nothing of the damaged files is taken.
		_recreate_from_achievements();
		return;
	}
	if (load_status == LoadStatus::SAVE_MISSING) {
		return;
	}

	// Ids are only added, so default unlocks that are newer than the save remain.
	append_new(zones_unlocked, loader.zones_unlocked);
	append_new(characters_unlocked, loader.characters_unlocked);
	append_new(upgrades_unlocked, loader.upgrades_unlocked);
	append_new(consumables_unlocked, loader.consumables_unlocked);
	append_new(weapons_unlocked, loader.weapons_unlocked);
	append_new(items_unlocked, loader.items_unlocked);
	append_new(challenges_completed, loader.challenges_completed);

	std::vector<std::string> merged_characters;
	for (const engine::Variant& stored : loader.difficulties_unlocked_serialized) {
		if (!stored.is_map()) {
			continue;
		}
		const engine::Variant id = stored.as_map().get("character_id");
		for (CharacterDifficultyInfo& info : difficulties_unlocked) {
			if (id.is_string() && info.character_id == id.as_string()) {
				info.deserialize_and_merge(stored.as_map());
				merged_characters.push_back(info.character_id);
			}
		}
	}
	// The highest difficulty that any character from the save may select is given to all
	// characters and zones. With saved values of 2 and 4, everyone gets at least 4, including a
	// character added since that save. Characters not in the save do not count towards the
	// maximum.
	int highest = 0;
	for (const CharacterDifficultyInfo& info : difficulties_unlocked) {
		if (contains(merged_characters, info.character_id)) {
			for (const ZoneDifficultyInfo& zone : info.zones_difficulty_info) {
				highest = std::max(highest, zone.max_selectable_difficulty);
			}
		}
	}
	for (CharacterDifficultyInfo& info : difficulties_unlocked) {
		for (ZoneDifficultyInfo& zone : info.zones_difficulty_info) {
			zone.max_selectable_difficulty = std::max(zone.max_selectable_difficulty, highest);
		}
	}

	inactive_mods = loader.inactive_mods;
	// Starts from an empty state, so a key that an older save does not have still gets a value.
	// The numbers are made whole after the merge, when the file's reals are in place.
	saved_run_state = Utils::merge_dictionaries(_get_empty_run_state(), loader.run_state_deserialized);
	make_run_numbers_whole(saved_run_state);

	Settings& record = settings_record();
	// Replaced and not merged, with the platform's language passed along as at start-up. The
	// derived run settings must be renewed right after.
	record = Settings::from_variant(loader.settings, Services::get().platform().get_language());
	ProgressStore::settings() = record.run_settings();

	data = Utils::merge_dictionaries(data, loader.data);
	// A counter only ever grows from 0: a negative saved count is read as 0.
	for (std::string_view key : COUNTER_KEYS) {
		if (engine::Variant* value = data.find(key)) {
			*value = std::max<std::int64_t>(0, read_whole(*value));
		}
	}

	// Rewards of packs that were switched off when their challenge was completed.
	ChallengeService::get().unlock_rewards_of_completed_challenges();
}

// These overloads give callers a plain entry for each format; the template body they use is
// defined only in this source file.
void ProgressData::load_with_generic_loader(ProgressDataLoaderV2& loader) { _load_with(loader); }

void ProgressData::load_with_generic_loader(ProgressDataLoaderV1& loader) { _load_with(loader); }

// Starts the rebuild and may return before it is done, since the platform can answer later;
// recreate_savegame_finished tells when it ends. On Steam or Epic a user id of "0" stops it here,
// with a status that also blocks save(). On other platforms the status stays CORRUPTED_ALL_SAVES
// and the rebuild goes on.
void ProgressData::_recreate_from_achievements() {
	Platform& platform = Services::get().platform();
	const PlatformType type = platform.get_type();
	if (type == PlatformType::STEAM || type == PlatformType::EPIC) {
		const bool steam = type == PlatformType::STEAM;
		if (platform.get_user_id() == "0") {
			load_status = steam ? LoadStatus::CORRUPTED_ALL_SAVES_NO_STEAM : LoadStatus::CORRUPTED_ALL_SAVES_NO_EPIC;
			engine::log_error(steam ? "All saves corrupted and not on steam" : "All saves corrupted and not on epic");
			return;
		}
		load_status = steam ? LoadStatus::CORRUPTED_ALL_SAVES_STEAM : LoadStatus::CORRUPTED_ALL_SAVES_EPIC;
	}
	engine::log_info("Recreating progress data from achievements");
	// Stays true until _finish_recreating, across all the answers still to come. The collected
	// results are cleared so that an earlier rebuild cannot mix into this one.
	_recreating = true;
	_rebuilt_difficulty = 0;
	_winning_characters.clear();
	_ask_next_achievement(0);
}

void ProgressData::_ask_next_achievement(std::size_t index) {
	// One question at a time: each answer asks the next (now, or when the platform has started).
	const std::vector<std::shared_ptr<ChallengeData>>& table = ChallengeService::get().challenges();
	// Empty places in the table are stepped over, because a question needs an id.
	while (index < table.size() && !table[index]) {
		++index;
	}
	Platform& platform = Services::get().platform();
	// The platform may answer after this store is gone. Each callback tests this pointer before it
	// touches a member, since `this` would be dangling by then.
	std::weak_ptr<bool> alive = _alive;
	if (index >= table.size()) {
		platform.when_ready([this, alive] {
			if (!alive.expired()) {
				_finish_recreating();
			}
		});
		return;
	}
	// The callback holds its own reference to the challenge, so the entry outlives a change to the
	// table while the answer is pending.
	const std::shared_ptr<ChallengeData> challenge = table[index];
	platform.request_challenge_completed(challenge->my_id, [this, alive, challenge, index](bool completed) {
		if (alive.expired()) {
			return;
		}
		if (completed) {
			const std::string& id = challenge->my_id;
			ChallengeService::get().complete_challenge(id);
			// Accepts exactly one digit from 0 to 5 after the prefix. A completed
			// "chal_difficulty_3" whose value is 3 raises the rebuilt difficulty to 4, one step
			// above the one beaten; the max makes the order of the answers irrelevant.
			if (id.starts_with(DIFFICULTY_CHALLENGE_PREFIX) && id.size() == DIFFICULTY_CHALLENGE_PREFIX.size() + 1 &&
					id.back() >= '0' && id.back() <= '5') {
				_rebuilt_difficulty = std::max(_rebuilt_difficulty, challenge->value + 1);
			}
			if (id.starts_with(CHALLENGE_PREFIX)) {
				// "chal_abc" becomes "character_abc". Difficulty challenges get here as well, but
				// names that match no character have no effect, because _finish_recreating goes
				// through the catalogue's characters.
				_winning_characters.push_back("character_" + id.substr(CHALLENGE_PREFIX.size()));
			}
		}
		// Asked whether or not this one was completed, so the chain reaches the end of the table
		// and the finishing step.
		_ask_next_achievement(index + 1);
	});
}

void ProgressData::_finish_recreating() {
	for (CharacterDifficultyInfo& info : difficulties_unlocked) {
		for (ZoneDifficultyInfo& zone : info.zones_difficulty_info) {
			// The zone's own value is the lower bound, so a rebuild raises but does not lower it:
			// a rebuilt 2 leaves a zone at 3. The upper bound is MAX_DIFFICULTY.
			zone.max_selectable_difficulty = std::clamp(_rebuilt_difficulty, zone.max_selectable_difficulty, MAX_DIFFICULTY);
		}
	}
	const RunData& run = RunData::get();
	for (const auto& character : ItemService::get().characters) {
		if (!character || !contains(_winning_characters, character->my_id)) {
			continue;
		}
		// Only the record for the run's current zone is filled. A character without that zone
		// gives null and is skipped.
		if (ZoneDifficultyInfo* zone = get_character_difficulty_info(character->my_id, run.current_zone)) {
			const EnemyScaling& scaling = run.current_run_accessibility_settings;
			// An achievement proves a win but not its details, so it is entered as difficulty 0,
			// wave 20. set_info still applies its ranking, so a better record is kept.
			zone->max_difficulty_beaten.set_info(
					0, 20, scaling.health, scaling.damage, scaling.speed, run.retries, false, false);
		}
	}
	Platform& platform = Services::get().platform();
	for (std::string_view key : COUNTER_KEYS) {
		// The platform's numbers replace the counters and are not added to them, so repeating the
		// rebuild does not count anything twice.
		data.set(key, platform.get_stat(key));
	}
	// Written only after records and counters are complete. The flag is cleared before the signal,
	// so listeners find the rebuild finished.
	save();
	_recreating = false;
	recreate_savegame_finished.emit();
}

void ProgressData::unlock_all() {
	for (const auto& zone : ZoneService::get().zones) {
		// Even a full unlock takes only zones that are open by default; the same holds for the
		// consumables below.
		if (zone && zone->unlocked_by_default) {
			zones_unlocked.push_back(zone->my_id);
		}
	}
	ItemService& catalogue = ItemService::get();
	for (const auto& item : catalogue.items) {
		if (item) {
			items_unlocked.push_back(item->my_id);
		}
	}
	for (const auto& character : catalogue.characters) {
		if (character) {
			characters_unlocked.push_back(character->my_id);
		}
	}
	for (const auto& weapon : catalogue.weapons) {
		// Weapons and upgrades are kept by weapon_id and upgrade_id instead of my_id. Several
		// catalogue entries may share such an id, and the check lists it once.
		if (weapon && !contains(weapons_unlocked, weapon->weapon_id)) {
			weapons_unlocked.push_back(weapon->weapon_id);
		}
	}
	for (const auto& upgrade : catalogue.upgrades) {
		if (upgrade && !contains(upgrades_unlocked, upgrade->upgrade_id)) {
			upgrades_unlocked.push_back(upgrade->upgrade_id);
		}
	}
	for (const auto& consumable : catalogue.consumables) {
		if (consumable && consumable->unlocked_by_default && !contains(consumables_unlocked, consumable->my_id)) {
			consumables_unlocked.push_back(consumable->my_id);
		}
	}
	// Built anew and not merged: earlier records, including their best scores, are discarded, and
	// each default zone starts at MAX_DIFFICULTY.
	difficulties_unlocked.clear();
	for (const auto& character : catalogue.characters) {
		if (!character) {
			continue;
		}
		CharacterDifficultyInfo info{character->my_id, {}};
		for (const auto& zone : ZoneService::get().zones) {
			if (zone && zone->unlocked_by_default) {
				ZoneDifficultyInfo zone_info;
				zone_info.zone_id = zone->my_id;
				zone_info.max_selectable_difficulty = MAX_DIFFICULTY;
				info.zones_difficulty_info.push_back(zone_info);
			}
		}
		difficulties_unlocked.push_back(std::move(info));
	}
	ChallengeService::get().complete_all_challenges();
}

void ProgressData::apply_settings() {
	NoSettingsTarget none;
	settings_record().apply(_settings_target ? *_settings_target : none);
}

void ProgressData::set_font_size(double value) {
	NoSettingsTarget none;
	settings_record().set_font_size(value, _settings_target ? *_settings_target : none);
}

void ProgressData::set_fps_limit(bool enabled) {
	NoSettingsTarget none;
	settings_record().set_fps_limit(enabled, _settings_target ? *_settings_target : none);
}

// With aiming on press, a solo player aims while the left button is held, and a gamepad player
// while the right stick is off centre. Otherwise the plain setting decides. In co-op only gamepad
// players can aim by hand, so a co-op player without one gets false in both modes.
bool ProgressData::is_manual_aim(int player_index) const {
	const Settings& settings = Services::get().settings();
	const Utils& utils = Utils::get();
	const bool coop = RunData::get().is_coop_run;
	const bool gamepad = utils.is_player_using_gamepad(player_index);
	if (settings.manual_aim_on_mouse_press) {
		const engine::Input* input = engine::Input::current();
		// With no input object the button counts as not held.
		const bool mouse_held = input && input->is_mouse_button_pressed(engine::MouseButton::LEFT);
		return (!coop && mouse_held) || (gamepad && utils.get_player_rjoy_vector(player_index) != engine::Vector2());
	}
	return settings.manual_aim && (!coop || gamepad);
}

// Only adds what is absent, so it can run again after a pack is switched on without duplicating
// ids or resetting records.
void ProgressData::add_unlocked_by_default() {
	for (const auto& zone : ZoneService::get().zones) {
		if (zone && zone->unlocked_by_default && !contains(zones_unlocked, zone->my_id)) {
			zones_unlocked.push_back(zone->my_id);
		}
	}
	ItemService& catalogue = ItemService::get();
	// The id is read through a function because the lists use different fields: weapon_id for
	// weapons, upgrade_id for upgrades, my_id for the rest.
	const auto add = [](std::vector<std::string>& into, const auto& entries, auto id_of) {
		for (const auto& entry : entries) {
			if (entry && entry->unlocked_by_default && !contains(into, id_of(*entry))) {
				into.push_back(id_of(*entry));
			}
		}
	};
	const auto my_id = [](const auto& entry) { return entry.my_id; };
	add(items_unlocked, catalogue.items, my_id);
	add(weapons_unlocked, catalogue.weapons, [](const WeaponData& entry) { return entry.weapon_id; });
	add(upgrades_unlocked, catalogue.upgrades, [](const UpgradeData& entry) { return entry.upgrade_id; });
	add(characters_unlocked, catalogue.characters, my_id);
	add(consumables_unlocked, catalogue.consumables, my_id);

	for (const auto& character : catalogue.characters) {
		if (!character) {
			continue;
		}
		// Characters get a difficulty record whether they are unlocked or not. If one exists, the
		// zones it has are noted and only the others are added, so their scores and selections
		// stay.
		CharacterDifficultyInfo* record = nullptr;
		std::vector<int> present;
		for (CharacterDifficultyInfo& info : difficulties_unlocked) {
			if (info.character_id == character->my_id) {
				record = &info;
				for (const ZoneDifficultyInfo& zone : info.zones_difficulty_info) {
					present.push_back(zone.zone_id);
				}
			}
		}
		std::vector<ZoneDifficultyInfo> added;
		for (const auto& zone : ZoneService::get().zones) {
			if (zone && zone->unlocked_by_default && !contains(present, zone->my_id)) {
				ZoneDifficultyInfo info;
				info.zone_id = zone->my_id;
				added.push_back(info);
			}
		}
		if (record) {
			// The pointer is still valid here, because difficulties_unlocked has not grown since
			// it was taken; it grows only in the other branch.
			record->zones_difficulty_info.insert(record->zones_difficulty_info.end(), added.begin(), added.end());
		} else {
			difficulties_unlocked.push_back({character->my_id, std::move(added)});
		}
	}
}

// The result points into the stored vectors. It must not be kept across calls that can grow or
// rebuild them, such as add_unlocked_by_default or unlock_all. Null means that the character or
// the zone has no record.
ZoneDifficultyInfo* ProgressData::get_character_difficulty_info(std::string_view character_id, int zone_id) {
	for (CharacterDifficultyInfo& info : difficulties_unlocked) {
		if (info.character_id != character_id) {
			continue;
		}
		for (ZoneDifficultyInfo& zone : info.zones_difficulty_info) {
			if (zone.zone_id == zone_id) {
				return &zone;
			}
		}
	}
	return nullptr;
}

// Accepts only names in COUNTER_KEYS; another name is logged and changes nothing. Marking the
// counters as changed makes the next save send them to the platform, which add_lifetime_stat alone
// does not do.
void ProgressData::increment_stat(std::string_view key) {
	if (!is_counter(key)) {
		engine::log_warning("ProgressData: no lifetime counter '" + std::string(key) + "'");
		return;
	}
	add_lifetime_stat(key, 1);
	stats_dirty = true;
}

// Sends all counters when any was marked as changed, and nothing otherwise, which spares the
// platform calls on most saves of an unchanged record.
void ProgressData::sync_stats() {
	if (!stats_dirty) {
		return;
	}
	Platform& platform = Services::get().platform();
	for (std::string_view key : COUNTER_KEYS) {
		platform.set_stat(key, get_lifetime_stat(key));
	}
	stats_dirty = false;
}

void ProgressData::add_lifetime_stat(std::string_view name, long long amount) {
	// Counters stay from 0 to the largest whole number: never negative, never wrapping.
	engine::Variant& counter = data[name];
	const long long current = std::max<long long>(0, read_whole(counter));
	const long long most = std::numeric_limits<long long>::max();
	// The limit is tested by subtraction before adding, as the sum itself could overflow. With the
	// counter 2 below the maximum, adding 5 gives the maximum. A negative amount cannot underflow
	// because current is at least 0; 3 with -5 gives -2, which the next line turns into 0.
	const long long sum = amount > 0 && current > most - amount ? most : current + amount;
	counter = engine::Variant(std::max<long long>(0, sum));
}

// An unknown name and a negative stored value both read as 0, and nothing is created by asking.
long long ProgressData::get_lifetime_stat(std::string_view name) const {
	const engine::Variant* counter = data.find(name);
	return counter ? std::max<long long>(0, read_whole(*counter)) : 0;
}

// Content packs.

std::vector<std::string> ProgressData::get_all_available_dlc_ids() const {
	std::vector<std::string> ids;
	for (const auto& pack : _mod_loader.packs) {
		if (pack) {
			ids.push_back(pack->my_id);
		}
	}
	return ids;
}

// The switched-off list is subtracted from the packs that are present, so an id in it with no pack
// has no effect.
std::vector<std::string> ProgressData::get_active_dlc_ids() const {
	std::vector<std::string> ids = get_all_available_dlc_ids();
	const std::vector<std::string>& off = Services::get().settings().deactivated_dlcs;
	std::erase_if(ids, [&](const std::string& id) { return contains(off, id); });
	return ids;
}

// Starts from the active packs, so switching a pack off also silences its track, whatever the
// track list says.
std::vector<std::string> ProgressData::get_active_dlc_tracks() const {
	std::vector<std::string> ids = get_active_dlc_ids();
	const std::vector<std::string>& off = Services::get().settings().deactivated_dlc_tracks;
	std::erase_if(ids, [&](const std::string& id) { return contains(off, id); });
	return ids;
}

std::shared_ptr<DLCData> ProgressData::get_dlc_data(std::string_view dlc_id) const {
	for (const auto& pack : _mod_loader.packs) {
		if (pack && pack->my_id == dlc_id) {
			return pack;
		}
	}
	return nullptr;
}

bool ProgressData::is_dlc_available(std::string_view dlc_id) const { return get_dlc_data(dlc_id) != nullptr; }

// Both tests are needed: a pack can be present but switched off, and an id that is not switched
// off may belong to no pack at all.
bool ProgressData::is_dlc_available_and_active(std::string_view dlc_id) const {
	return is_dlc_available(dlc_id) && !contains(Services::get().settings().deactivated_dlcs, std::string(dlc_id));
}

void ProgressData::_add_pack_resources(DLCData& pack) {
	if (!pack.is_registered()) { // never twice: a retried wave resumes the same record again
		pack.add_resources();
	}
	if (ItemService* catalogue = ItemService::find(); catalogue && !catalogue->dlc_data_source) {
		// Installed once and captures nothing. It looks up the store and the settings at each
		// call, so it follows later switches and a replaced store.
		catalogue->dlc_data_source = [](std::string_view id) -> std::shared_ptr<DLCData> {
			ProgressData* store = ProgressData::find();
			return store && store->is_dlc_available_and_active(id) ? store->get_dlc_data(id) : nullptr;
		};
	}
}

void ProgressData::_remove_pack_resources(DLCData& pack) {
	// Mirrors the check when adding, so resources are taken out only if they are in, and repeated
	// calls do no harm.
	if (pack.is_registered()) {
		pack.remove_resources();
	}
}

// The id leaves the switched-off list first, since the catalogue's pack lookup reads that list.
// Resources follow, then the default unlocks and earned rewards that depend on them, then the run
// reset. The signal comes last, so listeners see the finished state.
void ProgressData::activate_dlc(const std::string& dlc_id) {
	engine::log_info("activate dlc " + dlc_id);
	if (is_dlc_available_and_active(dlc_id)) {
		engine::log_info(dlc_id + " already exists");
		return;
	}
	std::erase(settings_record().deactivated_dlcs, dlc_id);
	if (auto pack = get_dlc_data(dlc_id)) {
		_add_pack_resources(*pack);
	}
	add_unlocked_by_default();
	ChallengeService::get().unlock_rewards_of_completed_challenges();
	RunData::get().reset();
	dlc_activated.emit(dlc_id);
}

void ProgressData::deactivate_dlc(const std::string& dlc_id) {
	engine::log_info("deactivate dlc " + dlc_id);
	std::vector<std::string>& off = settings_record().deactivated_dlcs;
	if (contains(off, dlc_id)) {
		engine::log_info(dlc_id + " doesn't exist");
		return;
	}
	// Listed as off before the resources go, so a lookup made during the removal already treats
	// the pack as inactive. Unlocked ids and difficulty records stay, ready for when the pack is
	// switched on again.
	off.push_back(dlc_id);
	if (auto pack = get_dlc_data(dlc_id)) {
		_remove_pack_resources(*pack);
	}
	RunData& run = RunData::get();
	// The current zone may be one that came with the pack, so zone 0 is set before the run is
	// reset.
	run.current_zone = 0;
	run.reset();
	dlc_deactivated.emit(dlc_id);
}

// Brings the registered resources back in line with the settings, for example after a saved run
// changed them. Everything is removed first, so the active packs are then added in the order of
// the pack list.
void ProgressData::reset_dlc_resources_to_active_dlcs() {
	for (const auto& pack : _mod_loader.packs) {
		if (pack) {
			_remove_pack_resources(*pack);
		}
	}
	for (const std::string& id : get_active_dlc_ids()) {
		if (auto pack = get_dlc_data(id)) {
			_add_pack_resources(*pack);
		}
	}
}

// Matches the registered packs to those the run was played with, without changing the settings.
// With A switched off, B active and a run that lists only A, A is added and B removed. A state
// with no enabled_dlcs list counts as a run without packs, so all active ones are removed.
void ProgressData::update_dlc_resources_based_on_run_state(const engine::VariantMap& state) {
	std::vector<std::string> enabled;
	if (const engine::Variant* list = state.find("enabled_dlcs"); list && list->is_list()) {
		for (const engine::Variant& id : list->as_list()) {
			if (id.is_string()) {
				enabled.push_back(id.as_string());
			}
		}
	}
	const std::vector<std::string>& off = settings_record().deactivated_dlcs;
	for (const std::string& id : enabled) {
		// Only switched-off packs need adding, on the assumption that active ones are registered
		// already.
		if (contains(off, id)) {
			if (auto pack = get_dlc_data(id)) {
				_add_pack_resources(*pack);
			}
		}
	}
	for (const std::string& id : get_active_dlc_ids()) {
		if (!contains(enabled, id)) {
			if (auto pack = get_dlc_data(id)) {
				_remove_pack_resources(*pack);
			}
		}
	}
}

} // namespace game
