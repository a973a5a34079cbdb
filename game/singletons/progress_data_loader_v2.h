#pragma once

#include "engine/core/variant.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How the start-up load ended (values in this order).
enum class LoadStatus : int {
	SAVE_OK = 0,
	SAVE_MISSING,
	CORRUPTED_SAVE,
	CORRUPTED_SAVE_LATEST,
	CORRUPTED_ALL_SAVES,
	CORRUPTED_ALL_SAVES_STEAM,
	CORRUPTED_ALL_SAVES_NO_STEAM,
	CORRUPTED_ALL_SAVES_EPIC,
	CORRUPTED_ALL_SAVES_NO_EPIC,
};

// Reads and writes "save_v2.json" of one save folder: one JSON object with
// its keys sorted at every level, written to "save_v2.json.tmp" first, then
// kept as numbered backups ("save_v2_01.json.bak" the newest, at most
// MAX_BACKUP_FILES) and put in place atomically. Reading falls back on the
// backups, newest first, when the main file is damaged, and says how it
// went in `load_status`. Make one object per load or save; it keeps nothing
// between uses. Messages start with LOG_PREFIX.
class ProgressDataLoaderV2 {
public:
	static constexpr std::string_view LOG_PREFIX = "ProgressDataLoaderV2: ";
	static constexpr int MAX_BACKUP_FILES = 20;
	static constexpr int SAVE_VERSION = 2;

	// Backup file names: "save_v2_NN.json.bak".
	class BackupFilenameSorter {
	public:
		// The backup's number, or -1 (with a message) for a name that has none.
		static int parse_backup_number(const std::string& path);
		static bool sort_ascending(const std::string& a, const std::string& b);
	};

	// An empty folder, or one that does not exist, leaves both paths empty:
	// loads and saves then refuse with a message.
	explicit ProgressDataLoaderV2(const std::filesystem::path& save_dir);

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
	// The saved run with live objects (the run state's in-memory form); the
	// record with "has_run_state" false when there is none.
	engine::VariantMap run_state_deserialized;
	engine::VariantMap settings;
	engine::VariantMap data;

	const std::string& save_path() const { return _save_path; }
	const std::string& tmp_path() const { return _tmp_path; }

	// Loads the main file when `path` is empty, else that file.
	void load_game_file(const std::string& path = "");
	// Writes the fields as the main save object. False when the save stopped.
	bool save();
	// The main save object built from the fields (run state in stored form).
	engine::VariantMap get_save_object() const;

	// A saved run between its in-memory and its stored form. Reading a
	// record that lacks a key of the run, or whose players cannot be read,
	// gives no run (reported). Numbers come back as whole numbers where the
	// record holds whole numbers, and resource paths that leave the content
	// folder are dropped (reported).
	static engine::VariantMap serialize_run_state(const engine::VariantMap& state);
	static engine::VariantMap deserialize_run_state(const engine::VariantMap& state);

	// The JSON text of a save object: two-space indentation, keys sorted,
	// whole-valued reals written as whole numbers, so the same progress
	// always gives the same text whether it came from memory or a file.
	static std::string to_save_text(const engine::VariantMap& save_object);
	// Reals with a whole value as whole numbers, at every level.
	static engine::Variant whole_numbers(const engine::Variant& value);

	// The backup paths of the folder of the main file, lowest number first.
	// A name whose number cannot be read is reported and skipped.
	std::vector<std::string> collect_backups() const;
	// "<folder>/save_v2_NN.json.bak".
	std::string backup_path(int number) const;

private:
	// False when the file was damaged (the caller tries the backups).
	bool _read_file(const std::string& path);
	void _load_backups(const std::string& failed_path);
	bool _rotate_backups(bool made_new_backup);

	std::string _save_path;
	std::string _tmp_path;
};

} // namespace game
