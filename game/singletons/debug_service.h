#pragma once

#include "game/singletons/debug_flags.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RunEntry;

// The development switches and the text log, one object owned by Services
// (`DebugService::get()`).
//
// The text log is "log.txt" in the save folder: the wave scene and the
// progress store trace a run there through `log_data`. The file is created
// empty once per program start (`start_log`, the progress store's job at
// start-up); the log operations only append, and refuse with an error line
// when the file is missing, so a log deleted while the game runs costs a
// message, never the game. Optionally every engine log line is copied there
// too (`install_log_sink`).
class DebugService {
public:
	// What the debug equipment needs of the catalogue, the run state and the
	// content pack. The catalogue and the pack's curse set it up; the default
	// knows no entry, so the equipment flags give nothing.
	class Equipment {
	public:
		virtual ~Equipment() = default;
		virtual std::vector<std::shared_ptr<RunEntry>> all_weapons() const { return {}; }
		virtual std::vector<std::shared_ptr<RunEntry>> all_items() const { return {}; }
		virtual std::vector<std::shared_ptr<RunEntry>> all_upgrades() const { return {}; }
		// Null for an id the catalogue does not know.
		virtual std::shared_ptr<RunEntry> find_weapon(std::string_view id) const {
			(void)id;
			return nullptr;
		}
		virtual std::shared_ptr<RunEntry> find_item(std::string_view id) const {
			(void)id;
			return nullptr;
		}
		// The content pack's cursed copy; the entry itself by default.
		virtual std::shared_ptr<RunEntry> curse(std::shared_ptr<RunEntry> entry, int player_index) const {
			(void)player_index;
			return entry;
		}
		virtual void add_weapon(std::shared_ptr<RunEntry> weapon, int player_index);
		virtual void add_item(std::shared_ptr<RunEntry> item, int player_index) {
			(void)item;
			(void)player_index;
		}
		virtual void remove_all_weapons(int player_index) { (void)player_index; }
	};

	static constexpr std::string_view LOG_FILE_NAME = "log.txt";
	// Folder name under the per-user data folder when no save folder is given.
	static constexpr std::string_view APP_FOLDER = "arena";

	static DebugService& get();
	// The per-user data folder of the game (not created here).
	static std::filesystem::path default_save_folder();

	explicit DebugService(std::filesystem::path save_folder = default_save_folder());
	~DebugService();
	DebugService(const DebugService&) = delete;
	DebugService& operator=(const DebugService&) = delete;

	DebugFlags flags;

	// Replaces every flag, bringing the ranged ones into their range
	// (starting_wave 1..1000, nb_enemies_mult 0..10).
	void set_flags(DebugFlags new_flags);
	// A new run: the per-player equipment guards back to false.
	void reset_for_new_run() { flags.reset_for_new_run(); }

	void set_equipment(std::unique_ptr<Equipment> equipment);
	// Gives one player its debug equipment; the spawner calls it at every
	// spawn (every wave). Weapons are removed and the lists given once per
	// run; random equipment comes at every spawn.
	void handle_player_spawn_debug_options(int player_index);

	const std::filesystem::path& save_folder() const { return _save_folder; }
	// Where the log goes from now on; the file itself is not touched.
	void set_save_folder(std::filesystem::path folder);
	const std::filesystem::path& log_path() const { return _log_path; }

	// Creates the save folder when needed and the log empty, replacing an old one.
	engine::FileError start_log();
	// Appends `text` and a line break. False (with an error line) when the log can't be opened or written.
	bool log_data(std::string_view text);
	// Appends the block that describes the run for every player: the "--Run
	// Data--" header, ten lines per player, and "--Run Data end--".
	// `upgrades` and `consumables` hold, per player, the level-ups and the
	// consumables still to process; only their counts are written, and a
	// missing list counts 0.
	bool log_run_info(const std::vector<engine::VariantList>& upgrades = {},
			const std::vector<engine::VariantList>& consumables = {});

	// Copies every engine log line ("WARNING: ...") to the text log while installed.
	void install_log_sink();
	void remove_log_sink();
	bool has_log_sink() const { return _sink != 0; }

private:
	bool _append(std::string_view text, bool report_errors);
	std::shared_ptr<RunEntry> _cursed(std::shared_ptr<RunEntry> entry, int player_index) const;

	std::unique_ptr<Equipment> _equipment = std::make_unique<Equipment>();

	std::filesystem::path _save_folder;
	std::filesystem::path _log_path;
	engine::Log::SinkId _sink = 0;
	bool _writing_from_sink = false; // a failure inside the sink must not log into the sink again
};

} // namespace game
