#pragma once

#include "game/effects/effect_ledger.h"
#include "game/singletons/player_run_data.h"
#include "game/singletons/progress_store.h"

#include "engine/core/signal.h"
#include "engine/core/variant.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

	// How a player's hits slow enemies: `value` percent of the maximum speed
	// per hit while the enemy is above (100 - `max_value`) percent of it.
	struct RemoveSpeedData {
		double value = 0.0;
		double max_value = 0.0;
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

	// Tracked values: the base keys with their initial values (0, or [0, 0]
	// for the two pair keys); content packs add theirs. Each slot of
	// `tracked_item_effects` is a fresh copy from every run reset on.
	engine::VariantMap init_tracked_items;
	std::array<engine::VariantMap, MAX_PLAYERS> tracked_item_effects;

	// Per-wave snapshots of the effects, rebuilt by reset_cache().
	std::array<RemoveSpeedData, MAX_PLAYERS> remove_speed_effect_cache;
	RemoveSpeedData dummy_player_remove_speed_data; // from the dummy dictionary at set-up: value 0, max_value 0
	// Copies of each player's "consumable_stats_while_max" entries with the
	// third element (the per-wave maximum), where there is one, replaced by
	// 0 and then counting what was gained this wave.
	std::array<engine::VariantList, MAX_PLAYERS> max_consumable_stats_gained_this_wave;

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
	PlayerRunData::AppearanceList get_player_appearances(int player_index) const; // drawing order; dummy: empty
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

	// Experience and levels. Each level gained emits `levelled_up`; the wave
	// scene queues one upgrade choice per emission.
	// Adds `value` (nothing for 0 or less) scaled by 1 + "xp_gain" / 100 (never
	// below 0), then gains every level the experience reaches. A requirement
	// of 0 or below allows one level per call, never an endless loop.
	void add_xp(int value, int player_index);
	// get_xp_needed(level + 1) × (1 + "next_level_xp_needed" / 100).
	double get_next_level_xp_needed(int player_index) const;
	static double get_xp_needed(int level) { return (3.0 + level) * (3.0 + level); }
	void level_up(int player_index);

	// Gold.
	void add_gold(int value, int player_index);    // may be negative (no floor); nothing for 0
	void remove_gold(int value, int player_index); // never below 0
	// The multiplier of a material pick-up: 2 on a "chance_double_gold" roll
	// (credited to the metal detector's tracked value), otherwise 1.
	int apply_common_gold_pickup_effects(int value, int player_index);
	// Adds to the shared bonus pool; a player with "convert_bonus_gold"
	// effects converts their share instead, and the pool then does not grow.
	void add_bonus_gold(int value);
	void remove_bonus_gold(int value);
	void set_bonus_gold(int value); // floored at 0; emits `bonus_gold_changed`
	// The shop currency: gold, or with "hp_shop" the whole part of the
	// permanent maximum health with its gain factor.
	int get_player_currency(int player_index) const;
	// Pays `value` of the currency. In maximum health the permanent value
	// drops by `value` / gain factor, so the currency shown drops by exactly `value`.
	void remove_currency(int value, int player_index);

	// Entries owned. None of these marks stats dirty or emits `stats_updated`;
	// a caller that changes a player during a wave calls emit_stats_updated.
	void add_character(std::shared_ptr<RunEntry> character, int player_index);
	void add_item(std::shared_ptr<RunEntry> item, int player_index);
	// Removes the first owned entry that is the same item (same saved record)
	// or, with `by_id`, the first with the same id, takes its effects and
	// appearances away and adds its `replaced_by` entry. Nothing at all when
	// no owned entry matches.
	void remove_item(const std::shared_ptr<RunEntry>& item, int player_index, bool by_id = false);
	// Adds the player's own copy and applies its effects; returns the copy.
	std::shared_ptr<RunEntry> add_weapon(const std::shared_ptr<RunEntry>& weapon, int player_index, bool is_selection = false);
	// Removes the first owned weapon that is the same weapon and returns its
	// tracked value; 0 and nothing changed when none matches.
	int remove_weapon(const RunEntry& weapon, int player_index);
	// Removes the weapon of slot `index` (0 and nothing for a slot not held).
	int remove_weapon_by_index(int index, int player_index);
	void after_weapon_removed(const RunEntry& weapon, int player_index);
	// Takes every weapon away; the selected weapon stays recorded.
	void remove_all_weapons(int player_index);
	void apply_item_effects(const RunEntry& item_data, int player_index);
	void unapply_item_effects(const RunEntry& item_data, int player_index);
	// Every player's appearances in ascending depth.
	void sort_appearances();
	void add_recycled(int player_index);
	// Set bonuses: unapplied, recounted from the weapons, applied again.
	void update_sets(int player_index);
	// The four per-weapon bonus lists (unique, additional, tier IV, tier I).
	void update_item_related_effects(int player_index);
	void update_unique_bonuses(int player_index);
	void update_additional_weapon_bonuses(int player_index);
	void update_tier_iv_weapon_bonuses(int player_index);
	void update_tier_i_weapon_bonuses(int player_index);
	void check_scavenger_chal();
	void check_bourgeoisie_chal();
	void check_experimentation_chal();

	// Gives every player the starting items and weapons of their effects
	// ("starting_item", "starting_weapon": [id, count] pairs, looked up in the
	// item catalogue). A restart calls it once the characters and the
	// selected weapons are back. The cursed lists need the content pack that
	// curses entries and are left alone here. A test may put its own adder
	// in place of this with the setter.
	void add_starting_items_and_weapons();
	void set_starting_items_and_weapons_adder(std::function<void()> adder) { _starting_items_adder = std::move(adder); }

	// Inventory.
	int get_free_weapon_slots(int player_index) const; // may be negative
	bool player_has_weapon_slots(int player_index) const;
	bool some_player_has_weapon_slots() const;
	bool has_weapon_slot_available(const RunEntry& shop_weapon, int player_index) const;
	bool can_combine(const RunEntry& weapon_data, int player_index) const;
	// Distinct weapon ids owned, each with the last weapon of that id in slot order.
	std::map<std::string, std::shared_ptr<RunEntry>> get_unique_weapon_ids(int player_index) const;
	bool existing_weapon_has_effect(std::string_view effect_key) const;
	// Counted afresh each call; `use_cache` changes nothing.
	int get_nb_item(std::string_view item_id, int player_index, bool use_cache = true) const;
	// LARGE_NUMBER for an entry without a limit (`max_nb` -1), else what may still be bought.
	long long get_remaining_max_nb_item(const RunEntry& item_data, int player_index, bool use_cache = true) const;
	// Distinct item ids of that tier (any tier for -1), characters left out.
	int get_nb_different_items_of_tier(int tier, int player_index) const;
	// Items (by id) then weapons (by family) whose id was already met, in one tally.
	int get_duplicate_items_count(int player_index) const;
	int get_nb_structures(int player_index) const;
	// Adds to the damage counter of the weapon in slot `pos`; nothing beyond the last slot.
	void add_weapon_dmg_dealt(int pos, int dmg_dealt, int player_index);
	// With a recycling machine owned: adds the whole part of the entry's price
	// × "recycling_gains" / 100 to its tracked value.
	void update_recycling_tracking_value(const RunEntry& item_data, int player_index);
	// The price of an entry at a wave for a player, as the shop computes it
	// treating the entry as a weapon. Services plugs the shop's price rule in;
	// without a source, the entry's base `value`.
	using PriceSource = std::function<int(const RunEntry& entry, int wave, int player_index)>;
	void set_recycling_price_source(PriceSource source) { _price_source = std::move(source); }

	// Tracked values. `value` is cut toward zero and added to the player's
	// value under `tracking_key` (element `index` of a pair key; a single key
	// ignores `index`). A key missing from the table is ignored.
	void add_tracked_value(int player_index, std::string_view tracking_key, double value, int index = 0);
	// The player's tracked value under `tracking_key`, or null.
	const engine::Variant* get_tracked_value(std::string_view tracking_key, int player_index) const;

	// Stat links: what a link's source amounts to for a player now. Nothing
	// for a source that is neither a known source nor a key of the effects
	// dictionary. `refresh` tells which refresh flag of the linked layer the
	// source calls for.
	enum class LinkRefresh { NONE, EVERY_HALF_SEC, ON_GOLD_CHANGE, ON_ENEMY_CHANGE, ON_NEUTRAL_CHANGE };
	struct LinkSource {
		double amount = 0.0;
		bool whole = true;
		LinkRefresh refresh = LinkRefresh::NONE;
	};
	std::optional<LinkSource> get_link_source(std::string_view source, bool perm_stats_only, int player_index) const;
	// floor(value × source / nb_stat_scaled) in real numbers; 0 for an unknown
	// source or a step of 0.
	int get_scaling_bonus(int value, std::string_view stat_scaled, int nb_stat_scaled, bool perm_stats_only,
			int player_index) const;

	// Per-weapon counters: every weapon of every player back to 0.
	void reset_weapons_dmg_dealt();
	void reset_weapons_tracked_value_this_wave();

	// A deep copy of `init_tracked_items`.
	engine::VariantMap init_tracked_effects() const;

	// Speed removal and consumable counters: for each slot below the player
	// count, rebuilt from the player's effects; slots beyond it emptied.
	void reset_cache();
	// From the player's "remove_speed" pairs [percent per hit, largest
	// percent]: the sum of the first elements and the largest second one.
	// Malformed entries are skipped. Dummy: value 0, max_value 0.
	RemoveSpeedData init_remove_speed_data(int player_index) const;
	// The cached record. Dummy: the dummy record.
	const RemoveSpeedData& get_remove_speed_data(int player_index) const;

	// Elite and boss schedules. `elites_spawn` holds [wave, EliteType, elite
	// id] triples (the id empty for a horde), `bosses_spawn` boss ids.
	// Draws a new elite schedule for the run's zone and difficulty: none
	// below difficulty 2, one event from difficulty 2, three from 4. An
	// elite the zone cannot supply (too few elites) leaves its event out.
	void init_elites_spawn(int base_wave = 10, double horde_chance = 0.4);
	// One boss, two different ones when some player's "double_boss" is set.
	void init_bosses_spawn();
	// Boss ids drawn without repeats from the run's zone; fewer when the
	// zone has fewer bosses than wanted (a warning when it has some).
	std::vector<std::string> get_bosses_to_spawn(bool double_boss);

	// Run lifecycle.
	void reset(bool restart = false);
	void on_wave_start();
	void on_wave_end();
	// Saved run state (run_data_state.cpp). The record of the whole run: 23
	// keys, players as PlayerRunDataObject copies with weapon copies of their
	// own, entries as objects; it shares no list, map or weapon with the live
	// run. The start-of-wave snapshot and the progress store's saved run are such records.
	engine::VariantMap get_state() const;
	static const std::vector<std::string>& effect_keys_full_serialization();
	static const std::vector<std::string>& effect_keys_with_weapon_stats();
	// The keys a record must hold to be resumed ("total_bonus_gold" may be absent).
	static const std::vector<std::string>& required_state_keys();
	// Rebuilds the run from a record; false (reported, nothing changed) for a record lacking a key.
	bool resume_from_state(const engine::VariantMap& state);
	// Retry of a lost wave: back to the start-of-wave snapshot, and the
	// progress store's saved run back to the last shop save.
	void reset_to_start_wave_state();
	// Resumes the progress store's saved run and marks the shop to restore its lists.
	bool continue_current_run_in_shop();
	void cancel_resume() { resumed_from_state_in_shop = false; }

	void reset_background();
	std::shared_ptr<RunEntry> get_background() const { return current_background; }

private:
	const PlayerRunData* _player(int player_index) const; // null for the dummy
	PlayerRunData* _player(int player_index);
	PlayerRunData _fresh_player() const;
	// Restart: fresh records with the same characters, selected weapons,
	// starting items and weapons, and the difficulty's effects on player 0.
	void _restart_players();
	void _reset_per_wave_properties();

	std::function<void()> _starting_items_adder;
	PriceSource _price_source;

	// Inventory helpers (run_data_items.cpp).
	void _apply_gain_stat_for_equipped_item_with_stat_effects(const std::string& stat_key, int player_index);
	void _add_item_displayed(const RunEntry& item, int player_index);
	void _remove_item_displayed(const RunEntry& item, int player_index);
	void _check_bait_chal(int player_index);
	void _after_inventory_change(int player_index);
	void _default_starting_items_and_weapons();
	// Completes a challenge of the catalogue through the challenge service
	// when `reached` is at least its threshold.
	void _try_complete_challenge(std::string_view chal_id, long long reached) const;
	engine::VariantMap _dummy_player_effects;
	EffectLedger _dummy_ledger;
	std::array<bool, MAX_PLAYERS> _are_player_stats_dirty{};
};

} // namespace game
