#pragma once

#include <array>
#include <string>
#include <vector>

namespace game {

// The development switches, owned by DebugService and read where each one
// acts (mostly once per run or once per wave). With these defaults the game
// plays normally; the only visible trace is the wave scene's frame-rate label.
// Nothing changes them while the program runs, except the per-player guards.
struct DebugFlags {
	static constexpr int MIN_STARTING_WAVE = 1;
	static constexpr int MAX_STARTING_WAVE = 1000;
	static constexpr double MAX_ENEMIES_MULT = 10.0;

	int starting_wave = 1;                // a new run starts here; also the wave of a forced first elite event
	int starting_gold = 30;               // gold of every new player record
	bool invulnerable = false;            // players switch their hurtbox off
	bool invisible = false;               // players are drawn invisible and make no step sounds
	bool one_shot_enemies = false;        // a hit enemy takes LARGE_NUMBER damage; a tree dies at any hit
	bool instant_waves = false;           // the wave timer lasts 1 second
	double custom_wave_duration = -1.0;   // seconds of the wave timer; -1 is off, anything else wins over instant_waves
	bool no_fullscreen_on_launch = false; // applying the settings leaves the full-screen setting alone
	std::vector<std::string> debug_weapons; // catalogue weapon ids given at a player's first spawn of a run
	std::vector<std::string> debug_items;   // catalogue item ids given likewise
	bool remove_starting_weapons = false;
	bool add_all_weapons = false;
	bool add_all_items = false;
	bool curse_debug_items_and_weapons = false; // what the flags above give is cursed first
	bool unlock_all_chars = false;
	bool unlock_all_challenges = false; // completed at the run state's set-up
	bool unlock_all_difficulties = false;
	bool generate_full_unlocked_save_file = false; // the progress store unlocks everything and saves instead of loading
	bool reinitialize_save = false;                // loading writes a fresh save instead
	bool reinitialize_store_data = false;          // the platform's store data is reset at the run state's set-up
	bool disable_saving = false;
	bool randomize_equipment = false; // fresh players get random gold and level, and random equipment at every spawn
	bool randomize_waves = false;     // a new run starts at a random wave from 9 to 20
	bool hide_wave_timer = false;
	bool nullify_enemy_speed = false;
	bool always_drop_crates = false;
	double nb_enemies_mult = 1.0; // multiplies every spawn group's count; 0 to 10
	bool no_enemies = false;      // a wave's own spawn groups are dropped
	bool spawn_debug_enemies = false;
	std::vector<std::string> debug_enemies;     // unit scenes of the first debug group
	std::string spawn_specific_elite;           // an elite id: every wave adds that elite
	std::string spawn_specific_boss;            // a boss id: the final wave's boss
	std::string force_item_in_shop;             // an item id: each drawn shop item becomes it with a chance of 0.5
	bool coop_multiple_keyboard_inputs = false; // four keyboard blocks act as four co-op devices
	bool enable_time_scale_buttons = false;     // keys 1, 2, 3 set the game speed during a wave
	bool always_curse = false;                  // every curse roll succeeds
	bool spawn_horde = false;                   // the run's first elite event is a horde at starting_wave
	bool display_fps = true;                    // the wave scene shows "FPS: "
	bool auto_play_between_waves = false;       // the screens between waves choose by themselves and go on
	bool quit_at_run_end = false;               // with auto_play_between_waves: the end-of-run screen ends the program

	// Per-player guards of the debug equipment, for one run.
	std::array<bool, 4> debug_items_added{};
	std::array<bool, 4> debug_weapons_added{};
	std::array<bool, 4> starting_weapons_removed{};

	// A new run: every per-player guard back to false.
	void reset_for_new_run() {
		debug_items_added.fill(false);
		debug_weapons_added.fill(false);
		starting_weapons_removed.fill(false);
	}
};

} // namespace game
