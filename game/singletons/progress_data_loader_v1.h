#pragma once

#include "game/singletons/progress_data_loader_v2.h"

#include "engine/core/variant.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Reads the saves of the first file format so their progress moves into
// "save_v2.json": three files of one JSON value per line ("save.json",
// then the backups "save_latest.json" and "save_stable.json"), tried in
// that order until one reads well. An old saved run is turned into the
// current run-state record (`deserialize_run_state`). It only reads: the
// old files are never written and stay in the folder. Make one object per
// load; the store takes the fields below, as from a ProgressDataLoaderV2,
// and writes them as version 2. Messages start with LOG_PREFIX.
class ProgressDataLoaderV1 {
public:
	static constexpr std::string_view LOG_PREFIX = "ProgressDataLoaderV1: ";
	static constexpr std::string_view SAVE_FILE_NAME = "save.json";
	static constexpr std::string_view LATEST_FILE_NAME = "save_latest.json";
	static constexpr std::string_view STABLE_FILE_NAME = "save_stable.json";
	// Lines 1 to 8 of a file must be there; 9 to 12 were added later.
	static constexpr int REQUIRED_LINES = 8;
	// The group an old bait count in "extra_enemies_next_wave" stands for.
	static constexpr std::string_view BAIT_GROUP_PATH = "zones/crater/groups/group_bait.json";
	// How far the reroll count of an old run is searched.
	static constexpr int MAX_REROLL_COUNT = 100;

	// An empty folder, or one that does not exist, leaves the paths empty:
	// loading then refuses with a message.
	explicit ProgressDataLoaderV1(const std::filesystem::path& save_dir);

	LoadStatus load_status = LoadStatus::SAVE_OK;
	std::vector<int> zones_unlocked;
	std::vector<std::string> characters_unlocked;
	std::vector<std::string> upgrades_unlocked;
	std::vector<std::string> consumables_unlocked;
	std::vector<std::string> weapons_unlocked;
	std::vector<std::string> items_unlocked;
	std::vector<std::string> challenges_completed;
	engine::VariantList difficulties_unlocked_serialized;
	engine::VariantList inactive_mods;
	// The migrated run with live objects; "has_run_state" false when there is none.
	engine::VariantMap run_state_deserialized;
	engine::VariantMap settings; // empty when the file has none
	engine::VariantMap data;     // the lifetime counters; empty when the file has none

	const std::string& save_path() const { return _save_path; }
	const std::string& latest_path() const { return _latest_path; }
	const std::string& stable_path() const { return _stable_path; }

	// Loads "save.json" when `path` is empty, else that file; a damaged or
	// missing file hands over to the next one (CORRUPTED_SAVE, then
	// CORRUPTED_SAVE_LATEST). SAVE_MISSING only when none of the files is
	// there; CORRUPTED_ALL_SAVES when some are and none reads well.
	void load_game_file(const std::string& path = "");

	// An old saved run in the current record's shape, with live objects:
	// one player (the old top-level player values, its weapons and items
	// rebuilt from the catalogue by id, its effects brought up to date),
	// the shop lists as pairs of catalogue copies and waves, and the keys
	// added since filled in. Uses `difficulties_unlocked_serialized` for a
	// run that lacks its difficulty. A run that still lacks a key the run
	// needs, or whose player cannot be read, gives no run (reported).
	engine::VariantMap deserialize_run_state(const engine::VariantMap& state) const;
	// The paid rerolls of an old run: the count whose price at the old wave
	// reaches the old "last_reroll_price", less one, never below 0 (0 to
	// MAX_REROLL_COUNT).
	static int get_reroll_count(const engine::VariantMap& state);

private:
	// False when the file was damaged or could not be opened.
	bool _read_file(const std::string& path);
	// The file tried after `path` fails, with the status that failure
	// leaves; an empty path when nothing follows.
	std::pair<std::string, LoadStatus> _next_after(const std::string& path) const;
	int _stored_difficulty(const engine::Variant& character_id) const;

	std::string _save_path;
	std::string _latest_path;
	std::string _stable_path;
};

} // namespace game
