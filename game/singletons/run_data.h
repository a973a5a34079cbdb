#pragma once

#include "game/effects/effect_ledger.h"
#include "game/singletons/player_run_data.h"
#include "game/singletons/progress_store.h"

#include "engine/core/signal.h"
#include "engine/core/variant.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RunEntry;

// The state of the current run: one PlayerRunData per player, the run-wide
// fields (zone, wave, difficulty, modes, counters), the start-of-wave
// snapshot, and the signals through which the game learns of changes in
// gold, experience, levels and stats. A global service (see Services).
//
// Per-player operations take a player index from 0 to the player count - 1.
// Reads marked so also accept DUMMY_PLAYER_INDEX, the index of sources that
// belong to no player: they answer from a dummy record (default effects,
// level 0, gold 0, nothing owned) that is never changed. Any other index is
// the caller's mistake. Per-player tables have MAX_PLAYERS slots whatever
// the player count.
class RunData {
public:
	static constexpr int DUMMY_PLAYER_INDEX = 123;
	static constexpr int MAX_PLAYERS = 4;
	static constexpr int ENDLESS_HARVESTING_DECREASE = 20;

	struct LockedOffer {
		std::shared_ptr<RunEntry> entry;
		int wave_value = 0;
	};

	static RunData& get();

	RunData();
	RunData(const RunData&) = delete;
	RunData& operator=(const RunData&) = delete;

	// Signals (see the header of each emitter for when).
	engine::Signal<int> levelled_up;                          // player_index
	engine::Signal<double, double, int> xp_added;             // current_xp, max_xp, player_index
	engine::Signal<int, int> gold_changed;                    // new_value, player_index
	engine::Signal<int> bonus_gold_changed;                   // new_value
	engine::Signal<int, int, int> bonus_gold_converted;       // total, materials per conversion, stats per conversion
	engine::Signal<std::string, int, double, int> stat_added; // stat_name, value, db_mod, player_index
	engine::Signal<std::string, int, double, int> stat_removed;
	engine::Signal<int> stats_updated;                         // player_index
	engine::Signal<engine::ObjectRef> enemy_charmed;           // enemy
	engine::Signal<int, int, bool, bool> damage_effect;        // value, player_index, armor_applied, dodgeable
	engine::Signal<int, int> lifesteal_effect;                 // value, player_index
	engine::Signal<int, int, std::string> healing_effect;      // value, player_index, tracking_key
	engine::Signal<int, int, int> heal_over_time_effect;       // total_healing, duration, player_index

	// Players.
	std::vector<PlayerRunData> players_data;
	const int nb_of_waves = 20;

	// Run-wide fields.
	EnemyScaling current_run_accessibility_settings;
	int current_zone = 0;
	int current_wave = 0;
	int current_difficulty = 0;
	bool is_endless_run = false;
	bool is_coop_run = false;
	std::vector<std::string> enabled_dlcs;
	int bonus_gold = 0;
	int total_bonus_gold = 0;
	int retries = 0;
	engine::VariantList elites_spawn;
	engine::VariantList bosses_spawn;
	std::vector<std::string> elites_killed_this_run;
	std::vector<std::string> bosses_killed_this_run;
	int loot_aliens_killed_this_run = 0;
	std::vector<std::shared_ptr<RunEntry>> challenges_completed_this_run;
	bool run_won = false;
	int difficulty_unlocked = -1;
	int max_endless_wave_record_beaten = -1;
	std::array<std::vector<LockedOffer>, MAX_PLAYERS> locked_shop_items;
	std::shared_ptr<RunEntry> current_background;
	bool shop_effects_checked = false;
	bool resumed_from_state_in_shop = false;
	bool wave_in_progress = false;
	engine::VariantMap start_wave_state;
	int current_living_enemies = 0;
	int current_living_trees = 0;
	int current_burning_enemies = 0;
	std::array<int, MAX_PLAYERS> current_charmed_enemies{};
	std::array<double, MAX_PLAYERS> steps_taken_this_wave{};
	bool reload_music = true;
	bool instant_waves = false;
	bool invulnerable = false;

	// Player list.
	int get_player_count() const { return static_cast<int>(players_data.size()); }
	// With `reset` the list is emptied first; then fresh records are appended
	// up to `count` (with the debug starting gold) and records beyond it dropped.
	void set_player_count(int count, bool reset = false);
	void revert_all_selections();
	// Every record gets a fresh default effects dictionary (the stat keys changed).
	void reset_players_data_stats_and_effects();

	// Per-player reads.
	std::shared_ptr<RunEntry> get_player_character(int player_index) const;
	std::shared_ptr<RunEntry> get_player_selected_weapon(int player_index) const;
	// During a wave the record's health; outside a wave the maximum health.
	int get_player_current_health(int player_index) const;
	// The full "stat_max_hp" within 1 and "hp_cap" (at least 1 whatever the cap), cut to a whole number. Dummy: yes.
	int get_player_max_health(int player_index) const;
	int get_player_missing_health(int player_index) const;
	int get_player_level(int player_index) const;  // dummy: 0
	double get_player_xp(int player_index) const;
	int get_player_gold(int player_index) const;   // dummy: 0
	PlayerRunData::EntryList get_player_weapons(int player_index) const; // a copy; dummy: empty
	PlayerRunData::EntryList get_player_items(int player_index) const;   // a copy; dummy: empty
	std::shared_ptr<RunEntry> get_player_item(std::string_view item_id, int player_index) const; // dummy: null
	PlayerRunData::EntryList get_player_appearances(int player_index) const;
	std::vector<std::string> get_player_sets(int player_index) const; // dummy: empty
	// The dictionary itself, changed in place by effects. Dummy: the dummy dictionary.
	engine::VariantMap& get_player_effects(int player_index);
	// The value under `key`, which must exist (null and a warning otherwise). Dummy: yes.
	const engine::Variant& get_player_effect(std::string_view key, int player_index) const;
	bool get_player_effect_bool(std::string_view key, int player_index) const;
	std::vector<LockedOffer> get_player_locked_shop_items(int player_index) const;
	// Bookkeeping of shared list keys and replacements. Dummy: a scratch ledger.
	EffectLedger& get_player_effect_ledger(int player_index);

	long long sum_all_player_effects(std::string_view key) const;
	engine::VariantList concat_all_player_effects(std::string_view key) const;

	void lock_player_shop_item(std::shared_ptr<RunEntry> item_data, int wave_value, int player_index);
	// Removes the first pair whose entry has the same id.
	void unlock_player_shop_item(const RunEntry& item_data, int player_index);

	// Permanent stats.
	void add_stat(std::string_view stat_name, int value, int player_index);
	void remove_stat(std::string_view stat_name, int value, int player_index);
	// The dictionary's value under the lower-cased name times its gain factor. Dummy: yes.
	double get_stat(std::string_view stat_name, int player_index) const;
	// 1 + "gain_<stat>" / 100, or exactly 1 for a stat without a gain key. Dummy: yes.
	double get_stat_gain(std::string_view stat_name, int player_index) const;
	// Emits `stats_updated` for each player marked changed by this service or a stat layer.
	void emit_stats_updated();

	// Gold.
	void add_gold(int value, int player_index);
	void remove_gold(int value, int player_index); // never below 0

	// Entries (the inventory part the run lifecycle needs).
	void add_character(std::shared_ptr<RunEntry> character, int player_index);
	// Adds the player's own copy and applies its effects; returns the copy.
	std::shared_ptr<RunEntry> add_weapon(const std::shared_ptr<RunEntry>& weapon, int player_index, bool is_selection = false);

	// Run lifecycle.
	void reset(bool restart = false);
	void on_wave_start();
	void on_wave_end();
	// A snapshot of the run-wide state (the part of the saved run built so far).
	engine::VariantMap get_state() const;

	void reset_background();
	std::shared_ptr<RunEntry> get_background() const { return current_background; }

private:
	const PlayerRunData* _player(int player_index) const; // null for the dummy
	PlayerRunData* _player(int player_index);
	PlayerRunData _fresh_player() const;
	void _reset_per_wave_properties();

	engine::VariantMap _dummy_player_effects;
	EffectLedger _dummy_ledger;
	std::array<bool, MAX_PLAYERS> _are_player_stats_dirty{};
};

} // namespace game
