#pragma once

#include "game/singletons/mod_loader.h"
#include "game/singletons/progress_data_loader_v2.h"
#include "game/singletons/progress_store.h"

#include "engine/core/signal.h"
#include "engine/core/variant.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DLCData;
class ProgressDataLoaderV1;
class SettingsTarget;
struct Settings;

// The best result of a character in a zone: difficulty -1 and wave -1 when there is none.
struct DifficultyScore {
	int difficulty_value = -1;
	int wave_number = -1;
	double enemy_health = 1.0;
	double enemy_damage = 1.0;
	double enemy_speed = 1.0;
	int retries = 0;
	bool is_coop = false;

	engine::VariantMap serialize() const;
	// Missing keys keep their values ("retries" and "is_coop" were added later).
	void deserialize_and_merge(const engine::VariantMap& record);
	// Keeps the result only when it ranks above the stored one (true then).
	// Normal results: a higher difficulty; at the same difficulty a higher sum
	// of the three scaling factors (in whole hundredths); with both equal,
	// fewer retries or a solo result over a co-op one. Endless results rank
	// by wave first, or by difficulty first when the setting
	// "endless_score_storing" is 1.
	bool set_info(int difficulty, int wave, double health, double damage, double speed, int retries_count,
			bool coop, bool is_endless);
};

// A character's difficulty record for one zone.
struct ZoneDifficultyInfo {
	int zone_id = 0;
	int difficulty_selected_value = 0;
	int max_selectable_difficulty = 0;
	DifficultyScore max_difficulty_beaten;
	DifficultyScore max_endless_wave_beaten;

	engine::VariantMap serialize() const;
	void deserialize_and_merge(const engine::VariantMap& record);
};

// A character's difficulty records, one per zone.
struct CharacterDifficultyInfo {
	std::string character_id;
	std::vector<ZoneDifficultyInfo> zones_difficulty_info;

	engine::VariantMap serialize() const;
	// Only zone records that exist here take the stored values, matched by zone id.
	void deserialize_and_merge(const engine::VariantMap& record);
};

// Everything that outlives a run: unlocks, completed challenges, the best
// results per character and zone, the settings (the record of Services),
// five lifetime counters and one saved run the main menu can continue. It
// writes the save file ("save_v2.json" in the save folder) through `save`
// only, at the moments the game asks, and switches content packs on and
// off. A global service owned by Services (`ProgressData::get()`); it
// touches no file until `set_save_dir` has given it a folder.
class ProgressData final : public ProgressStore {
public:
	static constexpr std::string_view VERSION = "1.1.5.1 HF2";
	static constexpr int MAX_DIFFICULTY = 5;
	static constexpr std::string_view SAVE_FILE_NAME = "save_v2.json";
	static constexpr std::array<std::string_view, 5> COUNTER_KEYS = {
			"enemies_killed", "materials_collected", "trees_killed", "steps_taken", "enemies_killed_far_away"};

	// The installed store, or null when the services hold another kind.
	static ProgressData* find();
	static ProgressData& get();

	ProgressData();

	engine::Signal<std::string> dlc_activated;
	engine::Signal<std::string> dlc_deactivated;
	engine::Signal<> recreate_savegame_finished;
	engine::Signal<> set_up_finished;

	// Paths; empty until `set_save_dir`.
	std::filesystem::path SAVE_DIR;
	std::filesystem::path SAVE_PATH;
	std::filesystem::path LOG_PATH;

	LoadStatus load_status = LoadStatus::SAVE_OK;
	std::vector<int> zones_unlocked;
	std::vector<std::string> characters_unlocked;
	std::vector<std::string> upgrades_unlocked;
	std::vector<std::string> consumables_unlocked;
	std::vector<std::string> weapons_unlocked;
	std::vector<std::string> items_unlocked;
	std::vector<std::string> challenges_completed; // in order of completion
	std::vector<CharacterDifficultyInfo> difficulties_unlocked;
	engine::VariantList inactive_mods; // written back as read
	// The saved-run slot, in memory form ("has_run_state" false: none).
	engine::VariantMap saved_run_state;
	// The latest shop save, never written; empty until the first one.
	engine::VariantMap last_saved_run_state;
	// The lifetime counters, whole numbers in COUNTER_KEYS order.
	engine::VariantMap data;
	bool stats_dirty = false;

	// The mod-loading layer: the install folder and the loaded content packs.
	ModLoader& mod_loader() { return _mod_loader; }
	// The settings record (the one of Services).
	Settings& settings_record();

	// Creates the folder when needed and sets the three paths; false (with a
	// message, paths left empty) when it cannot be created.
	bool set_save_dir(const std::filesystem::path& folder);

	// The start-up sequence, once per store: the save folder, fresh defaults
	// (settings in the platform's language, counters, an empty run slot, a
	// clock-seeded global generator), every pack's content and the default
	// unlocks, a reset run, then the load (the version-2 file, its backups,
	// the fallback folder, a new save, or the rebuild from the platform's
	// achievements), then the content of switched-off packs taken out and
	// `set_up_finished` sent. Later calls do nothing.
	void start_up(const std::filesystem::path& save_folder);
	bool is_set_up_finished() const { return _set_up_finished; }
	// Why the save folder could not be used ("Could not create the directory
	// ..."); empty when it could. Progress then lives in memory only, and the
	// main menu tells the player.
	const std::string& save_dir_error() const { return _save_dir_error; }
	// Whether the rebuild from the platform's achievements is waiting for answers.
	bool is_recreating_savegame() const { return _recreating; }

	// Saving.
	void save();
	engine::VariantMap get_run_state(const engine::VariantList& shop_items = {},
			const engine::VariantList& reroll_count = {}, const engine::VariantList& paid_reroll_count = {},
			const engine::VariantList& initial_free_rerolls = {}, const engine::VariantList& free_rerolls = {},
			const engine::VariantList& item_steals = {}) const;
	void save_run_state(const engine::VariantList& shop_items = {}, const engine::VariantList& reroll_count = {},
			const engine::VariantList& paid_reroll_count = {}, const engine::VariantList& initial_free_rerolls = {},
			const engine::VariantList& free_rerolls = {}, const engine::VariantList& item_steals = {});
	void reset_and_save_run_state(const engine::VariantMap& run_state);
	void reset_and_save_new_run_state();
	static engine::VariantMap _get_empty_run_state() { return {{"has_run_state", false}}; }
	engine::VariantMap get_current_save_object() const;

	// Loading (start-up): the version-2 file with its backups; when there is
	// none, the version-1 files (migrated and written as version 2); when
	// there are none either, the files of the fallback folder (once, when
	// `try_fallback`), else a new save. The loader's data is merged over the
	// defaults; when every file is damaged, progress is rebuilt from the
	// platform's achievements.
	void load_game_file(bool try_fallback = true);
	void load_with_generic_loader(ProgressDataLoaderV2& loader);
	void load_with_generic_loader(ProgressDataLoaderV1& loader);
	// The folder whose files are copied in when no save is found: "user" at
	// the root of the save folder's location (the text up to its first "//").
	static std::filesystem::path fallback_save_dir(const std::filesystem::path& save_dir);
	// Copies every plain file of the fallback folder into the save folder,
	// replacing files there; nothing when that folder is missing or is the
	// save folder. False when the folder could not be read.
	bool copy_fallback_save_files();

	// Unlocks.
	void add_unlocked_by_default();
	// Debug switch only: every entry, every difficulty, every challenge.
	void unlock_all();
	ZoneDifficultyInfo* get_character_difficulty_info(std::string_view character_id, int zone_id);

	// Lifetime counters.
	void increment_stat(std::string_view key);
	void sync_stats();

	// Settings: applied through the running program's target (the app's
	// audio, window and interface); with none attached only the parts that
	// need no target are applied.
	void set_settings_target(SettingsTarget* target) { _settings_target = target; }
	SettingsTarget* settings_target() const { return _settings_target; }
	void apply_settings();
	void set_font_size(double value);
	void set_fps_limit(bool enabled);
	// Whether the player's weapons aim where the player points. With
	// "manual_aim_on_mouse_press": while the left mouse button is held (solo
	// runs only) or the player's right stick is pushed. Otherwise the
	// "manual_aim" setting, for a solo player or a co-op player on a gamepad.
	bool is_manual_aim(int player_index) const;

	// Content packs.
	std::vector<std::string> get_all_available_dlc_ids() const;
	std::vector<std::string> get_active_dlc_ids() const;
	std::vector<std::string> get_active_dlc_tracks() const;
	std::shared_ptr<DLCData> get_dlc_data(std::string_view dlc_id) const;
	bool is_dlc_available(std::string_view dlc_id) const;
	bool is_dlc_available_and_active(std::string_view dlc_id) const;
	void activate_dlc(const std::string& dlc_id);
	void deactivate_dlc(const std::string& dlc_id);

	// ProgressStore.
	void add_lifetime_stat(std::string_view name, long long amount) override;
	long long get_lifetime_stat(std::string_view name) const override;
	void reset_dlc_resources_to_active_dlcs() override;
	void update_dlc_resources_based_on_run_state(const engine::VariantMap& state) override;
	engine::VariantMap get_saved_run_state() const override { return saved_run_state; }
	void restore_last_saved_run_state() override;

private:
	// Both readers hand over the same fields.
	template <class Loader>
	void _load_with(Loader& loader);
	void _fill_loader(ProgressDataLoaderV2& loader) const;
	void _add_pack_resources(DLCData& pack);
	void _remove_pack_resources(DLCData& pack);
	void _recreate_from_achievements();
	void _ask_next_achievement(std::size_t index);
	void _finish_recreating();

	ModLoader _mod_loader;
	SettingsTarget* _settings_target = nullptr; // not owned
	bool _started = false;
	bool _set_up_finished = false;
	std::string _save_dir_error;
	// The rebuild from achievements, while it waits for the platform.
	bool _recreating = false;
	int _rebuilt_difficulty = 0;
	std::vector<std::string> _winning_characters;
	// Dropped with the store, so a platform answer that comes later finds it gone.
	std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
