/*
 * Keeps the player's progress in one JSON file with a set of numbered backups, and turns the
 * current run between live objects and plain stored values. Saving builds one record from the
 * fields, writes it to a temporary file, copies that to backup 00 if the text is new, replaces the
 * main file and then moves the backup numbers up by one. Loading checks a whole file before it
 * fills the fields, and goes through the backups from newest to oldest when the main file fails.
 * Both directions share the paths set in the constructor; while these are empty, saving and
 * loading without a given path are refused.
 */
#include "game/singletons/progress_data_loader_v2.h"

#include "game/effects/record_values.h"
#include "game/items/challenge_data.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/player_run_data.h"
#include "game/singletons/run_data.h"
#include "game/zones/backgrounds/background_data.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resource_loader.h"
#include "engine/core/strings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

using Loader = ProgressDataLoaderV2;

void info(const std::string& message) { engine::log_info(std::string(Loader::LOG_PREFIX) + message); }
void error(const std::string& message) { engine::log_error(std::string(Loader::LOG_PREFIX) + message); }

std::string code_of(const engine::FileError& failure) { return std::to_string(failure.code); }

using engine::strings::to_lower;

// Pads to two digits, so 7 gives "save_v2_07" and 12 gives "save_v2_12"; a number of three digits
// is written in full. The names built here must agree with those `collect_backups` accepts and
// `_rotate_backups` replaces.
std::string numbered(int number) {
	char text[24]; // room for any int
	std::snprintf(text, sizeof(text), "save_v2_%02d", number);
	return text;
}

template <class T>
engine::VariantList to_list(const std::vector<T>& values) {
	engine::VariantList list;
	for (const T& value : values) {
		list.emplace_back(value);
	}
	return list;
}

// Gives null both for a value that is no object and for an object of another type, so callers can
// skip odd elements with one test.
template <class T>
std::shared_ptr<T> object_of(const engine::Variant& value) {
	if (!value.is_object()) {
		return nullptr;
	}
	const engine::ObjectRef ref = value.as_object_ref();
	return std::dynamic_pointer_cast<T>(ref.owned());
}

// Keys of saved records whose text is a content path.
bool is_path_key(std::string_view key) {
	if (key == "sprite" || key == "icon" || key == "scene" || key == "extra_group_data") {
		return true;
	}
	// The key must be longer than the ending: "title_icon" counts as a path key, while a bare
	// "_icon" does not.
	for (std::string_view end : {"_path", "_scene", "_sprite", "_icon"}) {
		if (key.size() > end.size() && key.ends_with(end)) {
			return true;
		}
	}
	return false;
}

// An empty text passes, so a blank path field in a record is kept and not reported.
bool is_content_path(const std::string& path) { return path.empty() || engine::ResourceLoader::normalize(path); }

// Content paths read back from a save stay inside the content folder: any
// other is dropped with a message (a bait group entry loses its whole entry).
void drop_unsafe_paths(engine::Variant& value) {
	// Walks maps and lists to any depth and changes the value in place. Only texts under a path
	// key, or at the front of an "extra_enemies_next_wave" entry, are judged; other texts stay as
	// they are.
	if (value.is_map()) {
		engine::VariantMap& map = value.as_map();
		// Bad keys are gathered first and erased after the loop, because erasing an element while
		// the loop walks the map would upset the walk.
		std::vector<std::string> unsafe;
		for (auto& [key, element] : map) {
			if (is_path_key(key) && element.is_string() && !is_content_path(element.as_string())) {
				unsafe.push_back(key);
				continue;
			}
			if (key == "extra_enemies_next_wave" && element.is_list()) {
				std::erase_if(element.as_list(), [](const engine::Variant& entry) {
					const bool bad = entry.is_list() && !entry.as_list().empty() && entry.as_list()[0].is_string() &&
							!is_content_path(entry.as_list()[0].as_string());
					if (bad) {
						error("dropped the group path \"" + entry.as_list()[0].as_string() +
								"\": it leaves the content folder");
					}
					return bad;
				});
			}
			drop_unsafe_paths(element);
		}
		for (const std::string& key : unsafe) {
			error("dropped the path \"" + map.get(key).as_string() + "\" under \"" + key +
					"\": it leaves the content folder");
			map.erase(key);
		}
	} else if (value.is_list()) {
		for (engine::Variant& element : value.as_list()) {
			drop_unsafe_paths(element);
		}
	}
}

// Four lists of [entry, wave] pairs in stored form.
engine::VariantList serialize_offers(const engine::Variant& lists) {
	// A value that is not a list gives an empty result. `deserialize_offers` later fills the
	// absent players with empty lists.
	engine::VariantList stored;
	if (!lists.is_list()) {
		return stored;
	}
	for (const engine::Variant& list : lists.as_list()) {
		engine::VariantList pairs;
		if (list.is_list()) {
			for (const engine::Variant& pair : list.as_list()) {
				if (!pair.is_list() || pair.as_list().size() < 2) {
					continue;
				}
				// Only entries that are live `ItemParentData` objects are stored; other pairs are
				// left out. The wave is passed on unchanged as the second element.
				if (auto entry = object_of<ItemParentData>(pair.as_list()[0])) {
					pairs.emplace_back(engine::VariantList{entry->serialize(), pair.as_list()[1]});
				}
			}
		}
		// Added even when it holds no pairs, because the position in the outer list is the
		// player's number when the offers are read back.
		stored.emplace_back(std::move(pairs));
	}
	return stored;
}

// Rebuilds the offers from stored maps by looking up each "my_id" in the catalogue. The result has
// exactly `RunData::MAX_PLAYERS` lists: with two stored lists and four players, the last two are
// empty, and stored lists beyond that number are ignored.
engine::VariantList deserialize_offers(const engine::Variant& lists, bool skip_text_entries) {
	engine::VariantList restored;
	ItemService& catalogue = ItemService::get();
	const engine::VariantList empty;
	const engine::VariantList& stored = lists.is_list() ? lists.as_list() : empty;
	for (std::size_t player = 0; player < RunData::MAX_PLAYERS; ++player) {
		engine::VariantList pairs;
		if (player < stored.size() && stored[player].is_list()) {
			for (const engine::Variant& pair : stored[player].as_list()) {
				if (!pair.is_list() || pair.as_list().size() < 2) {
					continue;
				}
				const engine::Variant& saved = pair.as_list()[0];
				if (!saved.is_map()) {
					(void)skip_text_entries; // a text or other value names no entry either way
					continue;
				}
				const std::string id = saved.as_map().get("my_id").as_string();
				// JSON numbers come back as reals, so the wave is rounded to the nearest whole
				// number: 5.0 becomes 5.
				const auto wave = static_cast<int>(std::llround(pair.as_list()[1].as_real()));
				// The stored map does not say which kind of entry it is, so the id is looked up
				// among both items and weapons. An id found in neither adds no offer.
				std::shared_ptr<ItemParentData> found[] = {ItemService::get_element(catalogue.items, id),
						ItemService::get_element(catalogue.weapons, id)};
				for (const auto& entry : found) {
					if (entry && !id.empty()) {
						// The saved values are merged into a duplicate, since the entry found
						// belongs to the catalogue and serves every later lookup too.
						auto copy = entry->duplicate_entry();
						copy->deserialize_and_merge(saved.as_map(), &catalogue);
						pairs.emplace_back(engine::VariantList{engine::Variant(std::move(copy)), wave});
					}
				}
			}
		}
		restored.emplace_back(std::move(pairs));
	}
	return restored;
}

// The number of a name shaped "save_v2_<digits>.json.bak", or -1.
int backup_number_of(std::string_view name) {
	constexpr std::string_view PREFIX = "save_v2_";
	constexpr std::string_view SUFFIX = ".json.bak";
	if (!name.starts_with(PREFIX) || !name.ends_with(SUFFIX)) {
		return -1;
	}
	// The subtraction cannot go below zero: the prefix holds no dot and the suffix starts with
	// one, so the two can never overlap in a short name. "save_v2_.json.bak" gives empty digits
	// and is refused below.
	const std::string_view digits = name.substr(PREFIX.size(), name.size() - PREFIX.size() - SUFFIX.size());
	// At most nine digits are taken, so the largest value, 999999999, fits an int and `std::stoi`
	// cannot throw for range.
	if (digits.empty() || digits.size() > 9 ||
			!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
		return -1;
	}
	return std::stoi(std::string(digits));
}

// Makes a single number under `key` whole and leaves an absent key or a value of another kind
// alone.
void make_whole(engine::VariantMap& state, std::string_view key) {
	if (engine::Variant* value = state.find(key); value && value->is_number()) {
		*value = ProgressDataLoaderV2::whole_numbers(*value);
		// Still a real here means it had a fraction or was too large for the exact conversion; it
		// is then rounded, so 2.6 becomes 3.
		if (value->is_real()) {
			*value = static_cast<long long>(std::llround(value->as_real()));
		}
	}
}

} // namespace

// Returns a copy in which reals without a fraction are integers, through nested lists and maps:
// 3.0 becomes 3, while 2.5 stays a real. Texts, booleans and other kinds pass through unchanged.
engine::Variant ProgressDataLoaderV2::whole_numbers(const engine::Variant& value) {
	if (value.is_real()) {
		const double real = value.as_real();
		// The limit lies just below 2^53 (about 9.007e15), up to which a double holds every whole
		// number exactly. Infinities and NaN fail the first test and are returned as they are,
		// because casting them to an integer is undefined.
		if (std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 9.0e15) {
			return engine::Variant(static_cast<long long>(real));
		}
		return value;
	}
	if (value.is_list()) {
		engine::VariantList list;
		list.reserve(value.as_list().size());
		for (const engine::Variant& element : value.as_list()) {
			list.push_back(whole_numbers(element));
		}
		return list;
	}
	if (value.is_map()) {
		engine::VariantMap map;
		for (const auto& [key, element] : value.as_map()) {
			map.set(key, whole_numbers(element));
		}
		return map;
	}
	return value;
}

// Backup names.

int ProgressDataLoaderV2::BackupFilenameSorter::parse_backup_number(const std::string& path) {
	const std::string name = std::filesystem::path(path).filename().string();
	// The name less its last two extensions: "save_v2_01.json.bak" -> "save_v2_01".
	std::string stem = name;
	for (int i = 0; i < 2; ++i) {
		if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) {
			stem.erase(dot);
		}
	}
	// Splits the stem at each underscore: "save_v2_01" gives "save", "v2" and "01", so the number
	// is the third part.
	std::vector<std::string> parts;
	std::size_t start = 0;
	while (true) {
		const std::size_t split = stem.find('_', start);
		parts.push_back(stem.substr(start, split == std::string::npos ? std::string::npos : split - start));
		if (split == std::string::npos) {
			break;
		}
		start = split + 1;
	}
	const auto refuse = [&name] {
		engine::log_error("Could not parse number from backup filename: " + name);
		return -1;
	};
	// The digits are checked before the conversion because `std::stoi` throws on text without a
	// number or on one too large for an int. A refused name gives -1 and a message.
	if (parts.size() < 3 || parts[2].empty() || parts[2].size() > 9 ||
			!std::all_of(parts[2].begin(), parts[2].end(), [](unsigned char c) { return std::isdigit(c); })) {
		return refuse();
	}
	return std::stoi(parts[2]);
}

// A name without a readable number counts as -1 and so comes before the numbered ones.
bool ProgressDataLoaderV2::BackupFilenameSorter::sort_ascending(const std::string& a, const std::string& b) {
	return parse_backup_number(a) < parse_backup_number(b);
}

// The object.

ProgressDataLoaderV2::ProgressDataLoaderV2(const std::filesystem::path& save_dir) {
	// Set before the folder is checked, so the record has its "has_run_state" key even when the
	// paths stay empty or no file is ever loaded.
	run_state_deserialized = {{"has_run_state", false}};
	if (save_dir.empty() || !engine::files::is_dir(save_dir)) {
		return;
	}
	_save_path = (save_dir / "save_v2.json").string();
	_tmp_path = (save_dir / "save_v2.json.tmp").string();
	info("Save path: " + _save_path);
}

std::string ProgressDataLoaderV2::backup_path(int number) const {
	const std::filesystem::path main(_save_path);
	std::string name = main.filename().string();
	// Only the file name is searched, so a folder that has "save_v2" in its own name is not
	// altered. For number 1, "save_v2.json" becomes "save_v2_01.json" and then gets ".bak" at its
	// end.
	if (const std::size_t at = name.find("save_v2"); at != std::string::npos) {
		name.replace(at, 7, numbered(number));
	}
	return (main.parent_path() / (name + ".bak")).string();
}

// The list and map keys here are the ones `_read_file` demands, so a key renamed or left out on
// one side makes new saves count as damaged.
engine::VariantMap ProgressDataLoaderV2::get_save_object() const {
	return {
			{"challenges_completed", to_list(challenges_completed)},
			{"characters_unlocked", to_list(characters_unlocked)},
			{"consumables_unlocked", to_list(consumables_unlocked)},
			{"current_run_state", serialize_run_state(run_state_deserialized)},
			{"data", data},
			{"difficulties_unlocked", difficulties_unlocked_serialized},
			{"inactive_mods", inactive_mods},
			{"items_unlocked", to_list(items_unlocked)},
			{"settings", settings},
			{"upgrades_unlocked", to_list(upgrades_unlocked)},
			{"version", SAVE_VERSION},
			{"weapons_unlocked", to_list(weapons_unlocked)},
			{"zones_unlocked", to_list(zones_unlocked)},
	};
}

// Values loaded from JSON may still be reals, so whole ones are turned back into integers before
// writing. `save()` compares this text with the newest backup to decide whether anything has
// changed.
std::string ProgressDataLoaderV2::to_save_text(const engine::VariantMap& save_object) {
	return engine::to_json(whole_numbers(save_object), 2, true);
}

// The steps run in a fixed order: temporary file, backup 00, main file, removal of the temporary
// file, rotation. A failure before the main file is replaced leaves the old save in place. False
// from the last two steps comes after the new main file has been written.
bool ProgressDataLoaderV2::save() {
	if (_save_path.empty() || _tmp_path.empty()) {
		error("Saving failed - missing save path");
		return false;
	}
	const std::string text = to_save_text(get_save_object());
	if (const engine::FileError failure = engine::files::write_text(_tmp_path, text); !failure.ok()) {
		error("Could not create " + _tmp_path + ". Aborting save operation. Error code: " + code_of(failure));
		return false;
	}

	// Between saves the newest backup has number 01, since rotation moves 00 up. If its text
	// equals the new one, no backup is made, so repeated saves of the same state do not push
	// older, different ones out.
	bool new_backup = true;
	const std::string newest = backup_path(1);
	if (engine::files::exists(newest)) {
		engine::FileError failure;
		const std::optional<std::string> previous = engine::files::read_text(newest, &failure);
		if (!previous) {
			error("Could not open " + newest + ". Error code: " + code_of(failure));
			return false;
		}
		new_backup = *previous != text;
	}
	if (new_backup) {
		// Number 00 is the slot for a backup not yet rotated. If a later step fails and it stays
		// behind, `collect_backups` still finds it and lists it first, as the newest.
		const std::string fresh = backup_path(0);
		info("Writing save to backup path " + fresh);
		if (const engine::FileError failure = engine::files::copy(_tmp_path, fresh); !failure.ok()) {
			error("Could not copy save to " + fresh + ". Error code: " + code_of(failure));
			return false;
		}
	}

	// The main file is replaced in one step (flushed first, then renamed over
	// the old one), so a crash leaves the old save or the new one, never a mix.
	info("Writing save to main save path " + _save_path);
	if (const engine::FileError failure = engine::files::write_atomic(_save_path, text); !failure.ok()) {
		error("Could not copy save to " + _save_path + ". Error code: " + code_of(failure));
		return false;
	}
	if (engine::files::exists(_tmp_path)) {
		if (const engine::FileError failure = engine::files::remove(_tmp_path); !failure.ok()) {
			error("Could not delete " + _tmp_path + ". Error code: " + code_of(failure));
			return false;
		}
	}
	return _rotate_backups(new_backup);
}

bool ProgressDataLoaderV2::_rotate_backups(bool made_new_backup) {
	std::vector<std::string> backups = collect_backups();
	// `save()` has just made 00 or found 01 by now, so an empty list means that the folder could
	// not be listed or the files have gone.
	if (backups.empty()) {
		error("Could not find backup files");
		return false;
	}
	// The list runs from the lowest number to the highest, so the last element is the oldest. The
	// fresh 00 is counted too, which keeps the total within `MAX_BACKUP_FILES` once the numbers
	// have moved.
	while (backups.size() > static_cast<std::size_t>(MAX_BACKUP_FILES)) {
		const std::string oldest = backups.back();
		if (const engine::FileError failure = engine::files::remove(oldest); !failure.ok()) {
			error("Could not remove " + oldest + ". Error code: " + code_of(failure));
			return false;
		}
		info("Removed old backup file: " + oldest);
		backups.pop_back();
	}
	if (!made_new_backup) {
		return true;
	}
	// Goes from the highest number down so that each target name is already free: with 00, 01 and
	// 02, first 02 becomes 03, then 01 becomes 02, then 00 becomes 01. The other way round, 00
	// would land on the existing 01.
	for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
		const int number = BackupFilenameSorter::parse_backup_number(*it);
		std::string next = *it;
		const std::string from = numbered(number);
		// Searches from the end, because a folder earlier in the path could contain the same text.
		const std::size_t at = next.rfind(from);
		if (at != std::string::npos) {
			next.replace(at, from.size(), numbered(number + 1));
		}
		if (next == *it) {
			error("Could not increment backup file number: " + *it);
			return false;
		}
		if (const engine::FileError failure = engine::files::rename(*it, next); !failure.ok()) {
			error("Could not rename " + *it + " to " + next + ". Error code: " + code_of(failure));
			return false;
		}
	}
	return true;
}

// Gives the full paths of the backups from newest to oldest. Both the rotation and the loading of
// backups depend on this order. A folder that cannot be listed is reported and gives an empty
// list.
std::vector<std::string> ProgressDataLoaderV2::collect_backups() const {
	const std::filesystem::path folder = std::filesystem::path(_save_path).parent_path();
	engine::FileError failure;
	const std::vector<std::string> names = engine::files::list_dir(folder, &failure);
	if (!failure.ok()) {
		error("Could not list directory " + folder.string() + ". Error code: " + code_of(failure));
		return {};
	}
	std::vector<std::pair<int, std::string>> numbered_paths;
	for (const std::string& name : names) {
		// Only the names the rotation gives ("save_v2_07.json.bak", never
		// "save_v2_7.json.bak" or "save_v2_0.json.bak"): any other file is
		// left alone and never stops the rotation.
		const int number = backup_number_of(name);
		if (number >= 0 && std::filesystem::path(backup_path(number)).filename().string() == name) {
			numbered_paths.emplace_back(number, (folder / name).string());
		}
	}
	// Pairs are compared by number first, so 100 comes after 99, where sorting by name would put
	// "save_v2_100" before "save_v2_99".
	std::sort(numbered_paths.begin(), numbered_paths.end());
	std::vector<std::string> paths;
	for (auto& [number, path] : numbered_paths) {
		paths.push_back(std::move(path));
	}
	return paths;
}

// Reading.

void ProgressDataLoaderV2::load_game_file(const std::string& path) {
	// A successful read of this file does not touch `load_status`; it changes only when the file
	// is missing or has to be replaced by a backup.
	const std::string target = path.empty() ? _save_path : path;
	if (target.empty()) {
		error("Loading failed - missing save path");
		return;
	}
	info("Loading " + target);
	if (!engine::files::exists(target)) {
		// A lost main file with backups beside it is a damaged save, not a
		// new player: the newest good backup is used, as for a damaged file.
		if (path.empty() && !collect_backups().empty()) {
			error("Main save file " + target + " is missing, trying the backups");
			_load_backups(target);
			return;
		}
		info("No v2 save found");
		load_status = LoadStatus::SAVE_MISSING;
		return;
	}
	if (!_read_file(target)) {
		_load_backups(target);
	}
}

// Every key and its kind is checked before the first field is assigned. A file that fails
// therefore leaves the fields as they were, and the next backup does not mix with half of a
// damaged one.
bool ProgressDataLoaderV2::_read_file(const std::string& path) {
	engine::FileError failure;
	const std::optional<std::string> text = engine::files::read_text(path, &failure);
	if (!text) {
		error("Could not open " + path + ". Error code: " + code_of(failure));
		return false;
	}
	const engine::JsonParseResult parsed = engine::parse_json(*text);
	if (!parsed.ok) {
		error("Error parsing save file (" + std::to_string(parsed.column) + "): " + parsed.error + " at line " +
				std::to_string(parsed.line));
		return false;
	}
	if (!parsed.value.is_map()) {
		error("Save file is not a dictionary");
		return false;
	}
	const engine::VariantMap& save = parsed.value.as_map();
	for (const char* key : {"zones_unlocked", "characters_unlocked", "upgrades_unlocked", "consumables_unlocked",
				 "weapons_unlocked", "items_unlocked", "challenges_completed", "difficulties_unlocked",
				 "inactive_mods"}) {
		const engine::Variant* value = save.find(key);
		if (!value) {
			error(std::string("Save file is missing property: ") + key);
			return false;
		}
		if (!value->is_list()) {
			error(std::string("Property ") + key + " is not an array");
			return false;
		}
	}
	for (const char* key : {"current_run_state", "settings", "data"}) {
		const engine::Variant* value = save.find(key);
		if (!value) {
			error(std::string("Save file is missing property: ") + key);
			return false;
		}
		if (!value->is_map()) {
			error(std::string("Property ") + key + " is not a dictionary");
			return false;
		}
	}
	// The pointer needs no test, as the loops above have returned for any absent key or wrong
	// kind. The reference points into `parsed`, which lives until the end of this method.
	const auto list = [&save](std::string_view key) -> const engine::VariantList& { return save.find(key)->as_list(); };
	zones_unlocked = read_wholes(list("zones_unlocked"));
	characters_unlocked = read_texts(list("characters_unlocked"));
	upgrades_unlocked = read_texts(list("upgrades_unlocked"));
	consumables_unlocked = read_texts(list("consumables_unlocked"));
	weapons_unlocked = read_texts(list("weapons_unlocked"));
	items_unlocked = read_texts(list("items_unlocked"));
	challenges_completed = read_texts(list("challenges_completed"));
	difficulties_unlocked_serialized = list("difficulties_unlocked");
	inactive_mods = list("inactive_mods");
	settings = save.find("settings")->as_map();
	data = save.find("data")->as_map();
	// A run that cannot be restored comes back with "has_run_state" false and does not fail the
	// file, so the unlocked content and settings are kept without turning to a backup.
	run_state_deserialized = deserialize_run_state(save.find("current_run_state")->as_map());
	return true;
}

void ProgressDataLoaderV2::_load_backups(const std::string& failed_path) {
	(void)failed_path;
	// Set before the loop, so it stands when a backup reads well; only when none does is it
	// replaced by CORRUPTED_ALL_SAVES.
	load_status = LoadStatus::CORRUPTED_SAVE;
	for (const std::string& backup : collect_backups()) {
		info("Loading " + backup);
		if (_read_file(backup)) {
			return; // CORRUPTED_SAVE: a backup's data is in use
		}
	}
	load_status = LoadStatus::CORRUPTED_ALL_SAVES;
}

// The saved run.

engine::VariantMap ProgressDataLoaderV2::serialize_run_state(const engine::VariantMap& state) {
	// Starts from a copy, so keys without live objects are stored as they are and only the parts
	// holding objects are replaced below. The live record is not changed.
	engine::VariantMap stored = state;
	if (!state.get("has_run_state", false).as_bool()) {
		return stored;
	}
	if (!state.has("current_background")) {
		stored.set("has_run_state", false);
		return stored;
	}
	engine::VariantList players;
	if (const engine::Variant* list = state.find("players_data"); list && list->is_list()) {
		for (const engine::Variant& element : list->as_list()) {
			if (auto holder = object_of<PlayerRunDataObject>(element)) {
				players.emplace_back(holder->record.serialize());
			}
		}
	}
	stored.set("players_data", std::move(players));
	if (auto background = object_of<BackgroundData>(state.get("current_background"))) {
		// Stored as the name in lower case, the form that `deserialize_run_state` compares with
		// the names in the catalogue.
		stored.set("current_background", to_lower(background->name));
	} else if (state.get("current_background").is_object()) {
		// An object of any other type has no stored form here, so a null takes its place.
		stored.set("current_background", engine::Variant());
	}
	engine::VariantList challenges;
	if (const engine::Variant* list = state.find("challenges_completed_this_run"); list && list->is_list()) {
		for (const engine::Variant& element : list->as_list()) {
			if (auto challenge = object_of<RunEntry>(element)) {
				challenges.emplace_back(challenge->my_id);
			}
		}
	}
	stored.set("challenges_completed_this_run", std::move(challenges));
	stored.set("locked_shop_items", serialize_offers(state.get("locked_shop_items")));
	stored.set("shop_items", serialize_offers(state.get("shop_items")));
	return stored;
}

engine::VariantMap ProgressDataLoaderV2::deserialize_run_state(const engine::VariantMap& saved) {
	// Every part of the record is filtered, the shop's offers as much as the players.
	engine::Variant filtered(saved);
	drop_unsafe_paths(filtered);
	const engine::VariantMap& state = filtered.as_map();
	engine::VariantMap restored = state;
	if (!state.get("has_run_state", false).as_bool()) {
		return {{"has_run_state", false}};
	}
	// Checked after the path filter, so a required key whose path was dropped counts as lacking
	// and voids the run.
	for (const std::string& key : RunData::required_state_keys()) {
		if (!state.has(key)) {
			error("The saved run lacks \"" + key + "\": no run to continue");
			return {{"has_run_state", false}};
		}
	}
	// One bad element voids the whole run, because a list with a player left out would shift the
	// later players to other positions.
	engine::Variant stored_players = state.get("players_data");
	if (!stored_players.is_list() || stored_players.as_list().empty()) {
		error("The saved run has no player records: no run to continue");
		return {{"has_run_state", false}};
	}
	engine::VariantList players;
	for (const engine::Variant& element : stored_players.as_list()) {
		if (!element.is_map()) {
			return {{"has_run_state", false}}; // an older form: the run is void
		}
		PlayerRunData record;
		record.deserialize(element.as_map());
		players.emplace_back(std::make_shared<PlayerRunDataObject>(std::move(record)));
	}
	restored.set("players_data", std::move(players));

	if (const engine::Variant name = state.get("current_background"); name.is_string()) {
		for (const auto& background : ItemService::get().backgrounds) {
			if (background && to_lower(background->name) == name.as_string()) {
				restored.set("current_background", engine::Variant(background));
				break;
			}
		}
	}
	// Ids that are not text or that yield no challenge are left out, and the rest of the run is
	// kept.
	engine::VariantList challenges;
	if (const engine::Variant ids = state.get("challenges_completed_this_run"); ids.is_list()) {
		for (const engine::Variant& id : ids.as_list()) {
			if (id.is_string()) {
				if (auto challenge = ChallengeService::get().get_chal(id.as_string())) {
					challenges.emplace_back(std::move(challenge));
				}
			}
		}
	}
	restored.set("challenges_completed_this_run", std::move(challenges));
	restored.set("locked_shop_items", deserialize_offers(state.get("locked_shop_items"), false));
	restored.set("shop_items", deserialize_offers(state.get("shop_items"), true));

	// Numbers come back as reals: what the record holds as whole numbers is made whole again.
	for (const char* key : {"nb_of_waves", "current_zone", "current_wave", "current_difficulty", "bonus_gold",
				 "total_bonus_gold", "retries", "loot_aliens_killed_this_run", "max_endless_wave_record_beaten"}) {
		make_whole(restored, key);
	}
	for (const char* key : {"elites_spawn", "tracked_item_effects", "reroll_count", "paid_reroll_count",
				 "initial_free_rerolls", "free_rerolls", "item_steals"}) {
		// These values are converted at every depth but, unlike those passed to `make_whole`, not
		// rounded: a fraction inside them stays a real.
		if (engine::Variant* value = restored.find(key)) {
			*value = whole_numbers(*value);
		}
	}
	// A record without these keys still loads and gets empty lists, so code that uses the restored
	// run finds the keys present.
	for (const char* key : {"reroll_count", "paid_reroll_count", "initial_free_rerolls", "free_rerolls", "item_steals"}) {
		if (!restored.has(key)) {
			restored.set(key, engine::VariantList());
		}
	}
	return restored;
}

} // namespace game
